// The format tables of this folder's kinds (the variable, the array and the
// math image) and of the document around the objects: its sections,
// windows, steps, layout, styles and meta values (see
// problem/QMXKindFormat.h).
#include "problem/QMXKindFormat.h"

#include "problem/QMXLayoutManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXVariable.h"

namespace {

using T = TQMXAttrType;
using K = TQMXObjectKind;

// These wrappers give the tables below plain function addresses for WordList. A table keeps the
// address and not the words, so the accepted words come from the shared lists when asked for, and
// no second copy here can fall out of step.
QStringList variableTypes() { return VariableTypeWords(); }
QStringList limitTypes() { return LimitTypeWords(); }
QStringList constraintValueTypes() { return ConstraintValueWords(); }
QStringList currencies() { return CurrencyWords(); }

// An element whose text is read by another reader (an expression, rich
// text), listed so the check leaves its contents alone.
constexpr TQMXElementFormat openElement(const char *tag, const char *meaning)
{
    // The two empty braces mean that no attributes and no children are listed. The null stands in
    // the place where object elements pass &kNamedObjectFormat, and the final true marks the
    // element as open.
    return TQMXElementFormat{tag, meaning, {}, {}, nullptr, true};
}

// ---- variable ----

const TQMXAttrFormat kLimitAttributes[] = {
    {.Name = "type",
     .Type = T::Word,
     .Meaning = "gt: above, ge: at least, lt: below, le: at most the expression in the element's text",
     .WordList = &limitTypes},
};
// The tables are built from the inside out, because a name must be declared before its address is
// taken: first the element, then the child array pointing to it, then the parent. Keep that order
// when adding an element. Since child arrays hold pointers, one element table can serve several
// parents.
const TQMXElementFormat kLimit{"limit", "a bound of the value; its text is the expression", kLimitAttributes};
const TQMXElementFormat *const kLimitsChildren[] = {&kLimit};
// The limits inside work together to form a range. For example, a "ge" limit with the text 1 and
// an "lt" limit with the text 10 admit 1 and 9.5 but not 10.
const TQMXElementFormat kLimits{"limits", "bounds of the value", {}, kLimitsChildren};
// Open because its text is an expression for the expression reader. This entry is the value form
// of <expr>; the condition form inside step messages has its own entry, kStepMessageExpr, since
// one tag means different things under different parents.
const TQMXElementFormat kConstraintExpr = openElement("expr", "one value: an expression");
// Shared by <incl>, <excl>, <cvalue> and <initvalues>, so a child added here becomes allowed in
// all four.
const TQMXElementFormat *const kListChildren[] = {&kConstraintExpr};
// With the <expr> elements 2, 3 and 5 the value is one of these three numbers. The same list under
// <excl> rules them out instead and leaves the choice to the other constraints.
const TQMXElementFormat kIncl{"incl", "the value is one of its <expr> elements, drawn at random", {}, kListChildren};
const TQMXElementFormat kExcl{"excl", "the value is none of its <expr> elements", {}, kListChildren};
const TQMXElementFormat kCond = openElement("cond", "an expression that must hold for the value");
// The test is on common factors, not on being prime. With the expression 6, the value 9 is refused
// because both divide by 3, while 35 is accepted although it is no prime itself.
const TQMXElementFormat kRPrime = openElement("rprime", "an expression the value must have no common factor with");
const TQMXAttrFormat kCValueAttributes[] = {
    {.Name = "type",
     .Type = T::Word,
     .Meaning = "what its <expr> elements are: a condition, values it equals or not, or bounds (an older form of "
                "the elements above)",
     .WordList = &constraintValueTypes},
};
// One element covers what <cond>, <incl>, <excl> and <limits> say separately, so its type decides
// how the <expr> children are to be understood. It stays listed so that documents using this form
// still match the table.
const TQMXElementFormat kCValue{"cvalue", "a constraint in an older form, read as the elements above",
                                kCValueAttributes, kListChildren};
const TQMXAttrFormat kConstraintAttributes[] = {
    {"prime", T::Bool, "the value must be a prime"},
};
// A child is known to the check through this list. A new constraint element needs its own table
// above and its address here, besides the code that reads it.
const TQMXElementFormat *const kConstraintChildren[] = {&kLimits, &kIncl, &kExcl, &kCond, &kRPrime, &kCValue};
const TQMXElementFormat kConstraint{"constraint", "a rule the drawn value must keep (any number of them)",
                                    kConstraintAttributes, kConstraintChildren};
// It reuses the <expr> children of the constraints, but here they are finished values and not
// rules. The choice among them is made by a <meta> of the document, outside the variable.
const TQMXElementFormat kInitValues{"initvalues", "values used in place of drawn ones, chosen by the useiv meta",
                                    {}, kListChildren};
// Entries that need a WordList name their fields, because the fixed word string comes before
// WordList in the structure and is left out. The plain entries give name, type and meaning by
// position. One entry cannot mix the two styles.
const TQMXAttrFormat kVariableAttributes[] = {
    {.Name = "type",
     .Type = T::Word,
     .Meaning = "what the value is (required: a type that is none of these stops the load)",
     .WordList = &variableTypes},
    {"format", T::Text, "number mask of the shown value (\"#,###.##\", \"$#,###\", \"#.#%\")"},
    {"group", T::Text, "variables of one group take their values together"},
    {"emptyexpr", T::Expr, "the value while another object it depends on is empty"},
    {"usemma", T::Bool, "a math variable is worked out by the math server"},
};
const TQMXElementFormat *const kVariableChildren[] = {&kConstraint, &kInitValues};
// The last field adds the format common to named objects, so attributes shared by objects are not
// repeated in kVariableAttributes. The array and the math image do the same.
const TQMXElementFormat kVariableElement{"var",
                                         "a value of the problem, drawn at random within its constraints when the "
                                         "problem starts; a value that cannot be drawn shows \"!ERROR\" and is "
                                         "named in the problem log",
                                         kVariableAttributes, kVariableChildren, &kNamedObjectFormat};
// Joins the object kind and its readable name to the element table. This record, not the element
// table alone, is what RegisterProblemFormats hands over.
const TQMXKindFormat kVariableFormat{K::Var, "Variable", &kVariableElement};

// ---- array ----

const TQMXAttrFormat kArrayDataAttributes[] = {
    {"expr", T::Expr, "the value: an expression"},
};
// One <data> can yield more than one item: when its expression evaluates to an array,
// TQMXArray::Evaluate puts that array's items into the list in its place. Blank <data> elements at
// the end are dropped on reading.
const TQMXElementFormat kArrayData{"data", "one value of the list", kArrayDataAttributes};
// The mask is applied to numeric items alone. TQMXArray::FormatItem passes text through unchanged,
// and a blank mask leaves numbers as they are too.
const TQMXAttrFormat kArrayAttributes[] = {
    {"format", T::Text, "number mask of the shown values"},
};
const TQMXElementFormat *const kArrayChildren[] = {&kArrayData};
// The children are the items in document order, which matters because items are picked by
// position, counted from 1, as in "~name.1" for the first.
const TQMXElementFormat kArrayElement{"array",
                                      "a list of values: \"~name\" is the whole list; the data grapher and "
                                      "histogram plots read arrays by name",
                                      kArrayAttributes, kArrayChildren, &kNamedObjectFormat};
const TQMXKindFormat kArrayFormat{K::Array, "Array", &kArrayElement};

// ---- math image ----

const TQMXAttrFormat kMathImageAttributes[] = {
    {"expr", T::Text, "what the math server works out or draws"},
    {"eval", T::Bool, "the expression is evaluated"},
    {"plot", T::Bool, "the expression is drawn as a plot"},
    {"forceimage", T::Bool, "shown as a picture even when text would do"},
    {"offset", T::Int, "vertical shift in pixels"},
    {"plotwidth", T::Int, "width of a plot in pixels"},
    {"plotheight", T::Int, "height of a plot in pixels"},
};
// The element has no children, hence the empty braces before the shared format. Its expr attribute
// is typed as Text and not Expr, because it holds the math server's syntax and not an expression
// of the problem.
const TQMXElementFormat kMathImageElement{"mathimage", "an expression shown as the math server renders it",
                                          kMathImageAttributes, {}, &kNamedObjectFormat};
const TQMXKindFormat kMathImageFormat{K::MathImage, "Math image", &kMathImageElement};

// ---- the document ----

const TQMXAttrFormat kMetaAttributes[] = {
    {"name", T::Text,
     "what the fact is: title (the banner and the printout), author, atversion (the authoring version, \"4.1.0\": "
     "from 4.0 on, numbers follow their masks strictly), ProblemType, qtype (comma-separated question types), "
     "useiv (the number of the <initvalues> entry to use), notest (yes: the problem is not shown as a test "
     "item, and a printed test leaves its frames and answers out); other names are kept and written back"},
    {"value", T::Text,
     "the fact; for ProblemType one of exercise (the default), guided (a guided solution), sample (a sample "
     "problem), socratic (hints that cost points). A meta without a value is skipped"},
};
// The name is typed as Text and not as a fixed word list, since names outside the listed ones are
// legal and must survive a load and save.
const TQMXElementFormat kMeta{"meta", "a fact about the problem", kMetaAttributes};

// The button names form one comma-separated attribute, so the table checks it as plain text and
// does not look at the single names.
const TQMXAttrFormat kToolButtonsAttributes[] = {
    {"names", T::Text, "comma-separated equation buttons offered above the answer fields (over, sqrt, super, ...)"},
    {"show", T::Bool, "the buttons are shown"},
};
const TQMXElementFormat kToolButtons{"toolbuttons", "the equation buttons", kToolButtonsAttributes};

// A base must be defined earlier in the document, so the order of <font> elements carries meaning:
// a style based on "normal" has to come after the one named "normal".
const TQMXAttrFormat kFontAttributes[] = {
    {"name", T::Text, "the style's name, for textstyle=\"...\""},
    {"base", T::Text, "a style defined before it that this one starts from"},
    {"fontname", T::Text, "the font family"},
    {"size", T::Int, "size in points"},
    {"color", T::Color, "text colour"},
    {"backcolor", T::Color, "background colour"},
    {"bold", T::Bool, "bold"},
    {"italic", T::Bool, "italic"},
    {"underline", T::Bool, "underlined"},
    {"strikeout", T::Bool, "struck out"},
    {"overline", T::Bool, "a line above"},
    {"allcaps", T::Bool, "in capitals"},
    {"charset", T::Text, "the character set's name"},
    {"charscale", T::Int, "width of the letters in percent"},
    {"charspacing", T::Int, "extra space between letters"},
    {"vshift", T::Int, "raised (or lowered) in percent of the size"},
    {"unicode", T::Bool, "the runs of the style are Unicode text"},
    {"nextstyleno", T::Int, "the style that follows it in the authoring tool"},
};
const TQMXElementFormat kFont{"font", "a text style", kFontAttributes};
// The word "align" has its own list here and another in kParaAttributes: a paragraph can also be
// justified, a tab stop cannot. Short fixed lists like these are written in the table, separated
// by bars, instead of coming from a WordList function.
const TQMXAttrFormat kTabAttributes[] = {
    {"position", T::Int, "where the stop stands"},
    {"align", T::Word, "how text aligns at it", "left|right|center"},
    {"leader", T::Text, "the characters that fill the gap"},
};
const TQMXElementFormat kTab{"tab", "a tab stop", kTabAttributes};
// linespacing has no meaning of its own without linespacingtype: 150 is one and a half times the
// line under "percent", but a fixed distance under "absolute". Keep the two together when changing
// either.
const TQMXAttrFormat kParaAttributes[] = {
    {"name", T::Text, "the style's name, for parastyle=\"...\""},
    {"base", T::Text, "a style defined before it that this one starts from"},
    {"align", T::Word, "the lines' alignment", "left|right|center|justify"},
    {"firstindent", T::Int, "indent of the first line"},
    {"leftindent", T::Int, "left indent"},
    {"rightindent", T::Int, "right indent"},
    {"spacebefore", T::Int, "space above the paragraph"},
    {"spaceafter", T::Int, "space below the paragraph"},
    {"linespacing", T::Int, "line spacing"},
    {"linespacingtype", T::Word, "what linespacing counts in", "percent|absolute"},
    {"keeplinestogether", T::Bool, "the paragraph is not split across pages"},
    {"keepwithnext", T::Bool, "the paragraph stays on the page of the next"},
    {"nowrap", T::Bool, "lines are not wrapped"},
    {"nextparano", T::Int, "the style that follows it in the authoring tool"},
    {"backcolor", T::Color, "background colour"},
    {"backleftoffset", T::Int, "background reach left of the text"},
    {"backrightoffset", T::Int, "background reach right of the text"},
    {"backtopoffset", T::Int, "background reach above the text"},
    {"backbottomoffset", T::Int, "background reach below the text"},
    {"borderstyle", T::Word, "the border", "none|single|double|triple|thickinside|thickoutside"},
    {"bordercolor", T::Color, "border colour"},
    {"borderwidth", T::Int, "border width"},
    {"borderintwidth", T::Int, "width between the lines of a double border"},
    {"borderleftoffset", T::Int, "border distance left of the text"},
    {"borderrightoffset", T::Int, "border distance right of the text"},
    {"bordertopoffset", T::Int, "border distance above the text"},
    {"borderbottomoffset", T::Int, "border distance below the text"},
    {"borderleftvisible", T::Bool, "the left border is drawn"},
    {"borderrightvisible", T::Bool, "the right border is drawn"},
    {"bordertopvisible", T::Bool, "the top border is drawn"},
    {"borderbottomvisible", T::Bool, "the bottom border is drawn"},
};
const TQMXElementFormat *const kParaChildren[] = {&kTab};
const TQMXElementFormat kPara{"para", "a paragraph style", kParaAttributes, kParaChildren};
// Text and paragraph styles are separate elements because rich text names them through separate
// attributes, textstyle and parastyle.
const TQMXElementFormat *const kStylesChildren[] = {&kFont, &kPara};
const TQMXElementFormat kStyles{"styles", "the text and paragraph styles the rich text names", {}, kStylesChildren};

// Open because the elements inside differ by object kind. Their formats are registered kind by
// kind, as at the end of this file, so a new kind needs no change to the document's tables.
const TQMXElementFormat kObjects = openElement("objects", "the problem's objects, one element each (see \"The objects\")");

// The condition form of <expr>. It has the same tag as kConstraintExpr but its own meaning, so the
// description shown for a step message does not speak of a value.
const TQMXElementFormat kStepMessageExpr = openElement("expr", "the condition: an expression");
const TQMXAttrFormat kDisplayAttributes[] = {{"step", T::Text, "the name of a step"}};
// Used both in step messages and in the controller. It refers to a step by name and holds no text,
// so renaming a step means changing the <display> elements that name it.
const TQMXElementFormat kDisplay{"display", "shows one step", kDisplayAttributes};
// The three message elements below share these children and the size attributes. They differ in
// their tags and in when they are tested or shown, so a change here reaches all three.
const TQMXElementFormat *const kStepMessageChildren[] = {&kStepMessageExpr, &kDisplay};
const TQMXAttrFormat kStepMessageAttributes[] = {
    {"cw", T::Int, "width of the feedback popup in characters (default 70)"},
    {"ch", T::Int, "height of the feedback popup in lines (0: as tall as its text)"},
};
const TQMXElementFormat kStepMsgWrong{"msgwrong",
                                      "tested when any answer of the step is wrong: its <expr> condition and the "
                                      "steps it shows",
                                      kStepMessageAttributes, kStepMessageChildren};
const TQMXElementFormat kStepMsgCorrect{"msgcorrect", "shown when the step's answers are right",
                                        kStepMessageAttributes, kStepMessageChildren};
const TQMXElementFormat kStepMsgFinal{"msgfinal", "shown after the last try", kStepMessageAttributes,
                                      kStepMessageChildren};
// solnpts is what remains, not what is taken away: with 40, a problem worth 10 points keeps 4 once
// the solution is shown, and the default of 100 costs nothing.
const TQMXAttrFormat kSocraticAttributes[] = {
    {"navto", T::Text, "the step shown next"},
    {"solnpts", T::Int, "percent of the points kept when the solution is shown (default 100)"},
    {"solnstep", T::Text, "the step that shows the solution"},
    {"solntext", T::Text, "the link text of the solution"},
};
// Both hint elements use this table, which is why the meaning of cond has to say where it applies.
// In a group the first choice sets the cost: with hints of 2 and 3 points in one group, choosing
// the 2-point hint first costs 2 in total, even if the other follows.
const TQMXAttrFormat kHintAttributes[] = {
    {"text", T::Text, "what the hint offers, as the hint menu lists it"},
    {"summary", T::Text, "the short form shown in the step's header once chosen (default the text)"},
    {"cond", T::Expr, "<hintinc> only: offered once the step was checked while the expression holds"},
    {"nav", T::Text, "the step (or \"<restart>\") the hint goes to when chosen"},
    {"points", T::Int, "the hint's cost in points (default 0)"},
    {"link", T::Bool, "the chosen hint is shown as a header with a link to its step, and the problem stays"},
    {"group", T::Text, "hints of one group share their cost: the first one chosen counts"},
};
const TQMXElementFormat kHint{"hint", "a hint offered from the start of the step", kHintAttributes};
const TQMXElementFormat kHintInc{"hintinc", "a hint offered after the step's answers were checked",
                                 kHintAttributes};
const TQMXElementFormat *const kSocraticChildren[] = {&kHint, &kHintInc};
const TQMXElementFormat kSocratic{"socratic", "the hints of a socratic problem", kSocraticAttributes,
                                  kSocraticChildren};
const TQMXAttrFormat kDetourStepAttributes[] = {{"name", T::Text, "the name of a step"}};
// This <step> is a reference with nothing but a name, unlike the <step> of a window, which holds
// the content. The tag is the same, so the parent decides which table applies.
const TQMXElementFormat kDetourStep{"step", "one step of the detour", kDetourStepAttributes};
const TQMXElementFormat *const kDetourChildren[] = {&kDetourStep};
const TQMXElementFormat kDetour{"detour", "in a guided solution: the steps a <detourlink> in the step opens", {},
                                kDetourChildren};
const TQMXAttrFormat kStepAttributes[] = {
    {"name", T::Text, "the step's name, for <display step>"},
    {"pause", T::Bool, "the problem waits for Continue after the step"},
    {"clear", T::Bool, "the frame is cleared before the step is shown"},
    {"import", T::Bool, "the step comes from the exercise of a guided or socratic package"},
    {"newline", T::Word, "how the step joins the text before it", "addblank|nextline|sameline"},
};
// kRichTextFormat is defined outside this file. Taking its address is enough here, so the table
// does not depend on which of the two is initialized first.
const TQMXElementFormat *const kStepChildren[] = {&kRichTextFormat,   &kStepMsgWrong, &kStepMsgCorrect,
                                                  &kStepMsgFinal, &kSocratic, &kDetour};
const TQMXElementFormat kStep{"step", "a section of the problem's text with its messages", kStepAttributes,
                              kStepChildren};
// This name is the link between content and placement: the window attribute of a <frame> repeats
// it to say where the window's steps appear.
const TQMXAttrFormat kWindowAttributes[] = {{"name", T::Text, "the window's name, for a layout's <frame>"}};
const TQMXElementFormat *const kWindowChildren[] = {&kStep};
const TQMXElementFormat kWindow{"window", "a window of steps", kWindowAttributes, kWindowChildren};
const TQMXElementFormat *const kWindowsChildren[] = {&kWindow};
const TQMXElementFormat kWindows{"windows", "the problem's windows", {}, kWindowsChildren};

// width and height are Text because they carry a percent sign, while x and y are whole column and
// row positions. A value such as "50%" would not fit the Int type.
const TQMXAttrFormat kFrameAttributes[] = {
    {"window", T::Text, "the window shown in the frame"},
    {"x", T::Int, "the frame's column in the layout"},
    {"y", T::Int, "the frame's row in the layout"},
    {"width", T::Text, "its share of the page's width (\"50%\")"},
    {"height", T::Text, "its share of the page's height (\"50%\")"},
    {"minlines", T::Int, "lines it keeps at least"},
};
const TQMXElementFormat kFrame{"frame", "a frame of the page", kFrameAttributes};
// The type is one of a fixed set of arrangements. The single windows are then tied to places by
// the <frame> children, so both parts are needed to describe the page.
const TQMXAttrFormat kLayoutAttributes[] = {
    {"type", T::Word, "how the windows' frames share the page",
     "topbottom|full|leftright|splittop|splitleft|splitright|splitbottom"},
};
const TQMXElementFormat *const kLayoutChildren[] = {&kFrame};
const TQMXElementFormat kLayout{"layout", "how the windows share the page", kLayoutAttributes, kLayoutChildren};
// The order of the <display> elements is the order of the steps, which can differ from the order
// in which the windows hold them.
const TQMXElementFormat *const kControllerChildren[] = {&kDisplay};
// The controller names an element other than <display> itself.
const TQMXElementFormat kController{.Tag = "controller",
                                    .Meaning = "the steps in the order they are shown: <display step> elements",
                                    .Children = kControllerChildren,
                                    .ChildrenNamedByReader = true};

// The currency words come through a WordList function like the variable types. The chosen sign
// affects masks throughout the document: a "$#,###" mask keeps its "$" in the text and shows the
// chosen sign.
const TQMXAttrFormat kRootAttributes[] = {
    {"version", T::Text, "the format's version (write 4.1)"},
    {.Name = "currency",
     .Type = T::Word,
     .Meaning = "the sign \"$\" stands for in number masks",
     .WordList = &currencies},
    {"unroll", T::Bool, "every step of the controller is shown at once, one under the other"},
};
// The top sections of a document. The tables for single object kinds are missing on purpose, since
// they are reached through kObjects and the kind registry.
const TQMXElementFormat *const kRootChildren[] = {&kMeta,    &kToolButtons, &kStyles,    &kObjects,
                                                  &kWindows, &kLayout,      &kController};

} // namespace

// The root: an unknown section is named by the reader itself ("[Unknown
// Element]"), so the table leaves unlisted elements to it.
const TQMXElementFormat kDocumentFormat{.Tag = "qmx",
                                        .Meaning = "the problem document",
                                        .Attributes = kRootAttributes,
                                        .Children = kRootChildren,
                                        .ChildrenNamedByReader = true};

// Hands the three object kinds of this folder to the registry. A new kind here needs a table above
// and a line in this function. The records have static storage, so they stay valid after the call.
// kDocumentFormat is not among them because it describes the document and no object kind.
void RegisterProblemFormats()
{
    RegisterKindFormat(kVariableFormat);
    RegisterKindFormat(kArrayFormat);
    RegisterKindFormat(kMathImageFormat);
}
