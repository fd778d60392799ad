#include "answers/AnswerFormats.h"

#include "problem/QMXKindFormat.h"
#include "problem/QMXTolerance.h"

const char *const kFieldRuleWords = "anyform|similarform|exact|text|reducednum|numeric|numericfrac|numericmult|"
                                    "noevalfrac|noreducefrac|nodecimalequiv";
const char *const kFieldCommaWords = "allowed|notallowed|required";

namespace {

using T = TQMXAttrType;
using K = TQMXObjectKind;

// ---- field ----

const TQMXAttrFormat kFieldAttributes[] = {
    {"format", T::Text, "number mask of the shown answer (\"#,###.##\", \"$#,###\", \"#.#%\")"},
    {"tol", T::Expr, "tolerance of a numeric answer: a number, or a percentage such as \"1%\"", nullptr,
     nullptr, false, &CheckToleranceAttribute},
    {"rule", T::Word, "how an answer is compared with the solutions", kFieldRuleWords},
    {"commanumber", T::Word, "whether a number may, may not or must be typed with thousands commas",
     kFieldCommaWords},
    {"allsolutions", T::Bool, "every solution must be given (a list answer)"},
    {"enforceformatting", T::Bool, "the answer must be typed in the field's format"},
    {"orderedpairs", T::Bool, "the answer is an ordered pair (x, y)"},
    {"nofunc", T::Bool, "functions may not be typed in the answer"},
    {"dispans", T::Text, "the answer shown to the student in place of the first solution"},
    {"ignorespaces", T::Bool, "a text answer is compared without spaces (default 1)"},
    {"ignorecase", T::Bool, "a text answer is compared without regard to case (default 1)"},
    {"width", T::Int, "width of the field in characters"},
};
const TQMXElementFormat kFieldElement{"field", "an answer typed into an equation field, graded by its rule",
                                      kFieldAttributes, {}, &kAnswerObjectFormat};
const TQMXKindFormat kFieldFormat{K::Field, "Field", &kFieldElement};

// ---- essay ----

const TQMXElementFormat kSampleAnswerMsg{"sampleanswermsg",
                                         "the sample answer: the steps shown as the essay's correct answer "
                                         "(\"ES1.output\" shows it in text)",
                                         kMessageFormat.Attributes, kMessageFormat.Children};
const TQMXElementFormat *const kEssayChildren[] = {&kSampleAnswerMsg};
const TQMXElementFormat kEssayElement{"essay",
                                      "a written answer in a small rich-text editor with the symbol palette; it is "
                                      "saved for the instructor and counts as answered once not empty",
                                      {}, kEssayChildren, &kAnswerObjectFormat};
const TQMXKindFormat kEssayFormat{K::Essay, "Essay", &kEssayElement};

// ---- multiple choice ----

const TQMXElementFormat kChoiceMsg{"msg", "the choice's own message: the steps shown when it is picked",
                                   kMessageFormat.Attributes, kMessageFormat.Children};
const TQMXElementFormat kRvxml{"rvxml", "the choice's text as rich text (`<rvxml><document>...`, as a step's)",
                               kRichTextFormat.Attributes, kRichTextFormat.Children};
const TQMXAttrFormat kMCAnswerAttributes[] = {
    {"correct", T::Bool, "this choice is a correct one"},
    {"fixed", T::Bool, "the choice keeps its place when the choices are shuffled"},
};
const TQMXElementFormat *const kMCAnswerChildren[] = {&kRvxml, &kChoiceMsg};
const TQMXElementFormat kMCAnswer{"answer", "one choice", kMCAnswerAttributes, kMCAnswerChildren};
const TQMXElementFormat kMCRight{"msgright", "shown when the right choice is picked", kMessageFormat.Attributes,
                                 kMessageFormat.Children};
const TQMXElementFormat kMCDefault{"defmsg", "shown when a wrong choice without a message of its own is picked",
                                   kMessageFormat.Attributes, kMessageFormat.Children};
const TQMXAttrFormat kMultChoiceAttributes[] = {
    {"columns", T::Int, "choices side by side (default 1)"},
    {"distractor", T::Word, "what stands before each choice", "letter|none|number"},
    {"distpos", T::Text, "top: the buttons stand above the choices' text"},
    {"distalignment", T::Text, "centerleft: the buttons are centred"},
    {"multianswers", T::Bool, "several choices may be picked (check boxes)"},
    {"maxtries", T::Int, "tries (0: one less than the choices, at most the problem's)"},
};
const TQMXElementFormat *const kMultChoiceChildren[] = {&kMCAnswer, &kMCRight, &kMCDefault};
const TQMXElementFormat kMultChoiceElement{"multchoice",
                                           "a question answered by picking one choice (or several); without "
                                           "choices it cannot be answered and is left out of grading",
                                           kMultChoiceAttributes, kMultChoiceChildren, &kNamedObjectFormat};
const TQMXKindFormat kMultChoiceFormat{K::MultChoice, "Multiple choice", &kMultChoiceElement};

// ---- fill-in ----

const TQMXAttrFormat kFillInChoiceAttributes[] = {
    {"value", T::Text, "the choice's text (\"~name\" shows a value)"},
};
const TQMXElementFormat *const kFillInChoiceChildren[] = {&kChoiceMsg};
const TQMXElementFormat kFillInChoice{"choice", "one choice of the drop-down list", kFillInChoiceAttributes,
                                      kFillInChoiceChildren};
const TQMXAttrFormat kFillInAttributes[] = {
    {"correct", T::Int, "the correct choice, counted from 0 (default 0)"},
    {"shuffle", T::Bool, "the choices are shuffled per student"},
    {"useformulas", T::Bool, "the choices are equations"},
    {"interpretfunctions", T::Bool, "functions in equation choices are evaluated"},
    {"align", T::Word, "the choice's place in the box", "Left|Right|Center"},
    {"choicesource", T::Text, "the name of a fill-in defined before it whose choices it copies"},
};
const TQMXElementFormat *const kFillInChildren[] = {&kFillInChoice};
const TQMXElementFormat kFillInElement{"fillin",
                                       "a drop-down list in the text; a typed letter picks the first choice that "
                                       "starts with it. Without choices it cannot be answered and is left out of "
                                       "grading",
                                       kFillInAttributes, kFillInChildren, &kAnswerObjectFormat};
const TQMXKindFormat kFillInFormat{K::FillIn, "Fill-in", &kFillInElement};

// ---- formula ----

const TQMXAttrFormat kFormulaAttributes[] = {
    {"dofunc", T::Bool, "functions in the equation are evaluated"},
    {"commanumbers", T::Bool, "numbers are written with thousands commas"},
};
const TQMXElementFormat kFormulaExpr{"expr", "the equation, in the equation markup", {}, {}, nullptr, true};
const TQMXElementFormat *const kFormulaChildren[] = {&kFormulaExpr};
const TQMXElementFormat kFormulaElement{"formula", "an equation shown in the text", kFormulaAttributes,
                                        kFormulaChildren, &kNamedObjectFormat};
const TQMXKindFormat kFormulaFormat{K::Formula, "Formula", &kFormulaElement};

// ---- accounting table ----

const TQMXAttrFormat kColumnAttributes[] = {
    {"widthm", T::Real, "width in \"m\" units (default 15)"},
    {"width", T::Int, "width in pixels, in place of widthm"},
    {"format", T::Text, "number mask of the column's cells"},
};
const TQMXElementFormat kColumn{"col", "one column", kColumnAttributes};
const TQMXElementFormat *const kColumnsChildren[] = {&kColumn};
const TQMXElementFormat kColumns{"columns", "the table's columns, left to right", {}, kColumnsChildren};
const TQMXAttrFormat kCellAttributes[] = {
    {"type", T::Word, "what the cell holds", "text|lookup|inputfield|inputlist"},
    {"text", T::Text, "its text; of an input cell, the correct answer (\"~name\" shows a value)"},
    {"list", T::Text, "a drop-down cell's list (a <list> of the table)"},
    {"listitem", T::Int, "a drop-down cell's correct item, counted from 1 (0: the blank)"},
    {"group", T::Text, "drop-downs of one group are graded in any order"},
    {"links", T::Text, "the amount cells that follow the account of a group (\"B2,C2\")"},
    {"indent", T::Int, "indent in levels of 10 pixels"},
    {"conditionalindent", T::Bool, "a drop-down cell is indented only once an item is chosen (a credit line)"},
    {"align", T::Word, "the text's place in the cell", "Left|Right|Center"},
    {"bold", T::Bool, "bold"},
    {"italic", T::Bool, "italic"},
    {"underline", T::Word, "a line under the cell", "none|single|double"},
    {"showell", T::Bool, "leader dots after the text"},
    {"isnumber", T::Bool, "the cell is a number"},
    {"format", T::Text, "number mask of the cell"},
    {"ignorenegative", T::Bool, "an input cell grades a typed amount without its sign"},
    {"fill", T::Color, "background colour"},
    {"bordercolor", T::Color, "border colour"},
    {"border", T::Text, "border widths \"top,left,bottom,right\""},
    {"colspan", T::Int, "columns the cell spans"},
};
const TQMXElementFormat kCell{"cell", "one cell (a cell without attributes is an empty slot)", kCellAttributes};
const TQMXElementFormat *const kRowChildren[] = {&kCell};
const TQMXElementFormat kRow{"row", "one row of cells", {}, kRowChildren};
const TQMXElementFormat *const kRowsChildren[] = {&kRow};
const TQMXElementFormat kRows{"rows", "the table's rows, top to bottom", {}, kRowsChildren};
const TQMXAttrFormat kItemAttributes[] = {{"text", T::Text, "the item's text"}};
const TQMXElementFormat kItem{"item", "one item of the list", kItemAttributes};
const TQMXAttrFormat kListAttributes[] = {{"name", T::Text, "the name cells give in list"}};
const TQMXElementFormat *const kListChildren[] = {&kItem};
const TQMXElementFormat kList{"list", "a drop-down list", kListAttributes, kListChildren};
const TQMXElementFormat *const kListsChildren[] = {&kList};
const TQMXElementFormat kLists{"lists", "the drop-down lists of the table's cells", {}, kListsChildren};
const TQMXAttrFormat kAccTableAttributes[] = {
    {"format", T::Text, "number mask of the cells (a cell or column may have its own)"},
    {"allowdollar", T::Bool, "a typed \"$\" is accepted"},
    {"allownegparen", T::Bool, "a negative may be typed in parentheses"},
    {"backcolor", T::Color, "the table's background"},
    {"bordercolor", T::Color, "the table's border"},
    {"borderwidth", T::Int, "the border's width"},
    {"dlgw", T::Int, "width of the enlarged table's window"},
    {"dlgh", T::Int, "height of the enlarged table's window"},
};
const TQMXElementFormat *const kAccTableChildren[] = {&kColumns, &kRows, &kLists};
const TQMXElementFormat kAccTableElement{"acctable",
                                         "an accounting table of text, amounts and drop-downs; a <msgwrong> "
                                         "condition may test cells (\"@B3.iswrong\")",
                                         kAccTableAttributes, kAccTableChildren, &kAnswerObjectFormat};
const TQMXKindFormat kAccTableFormat{K::AccTable, "Accounting table", &kAccTableElement};

// ---- collection ----

const TQMXAttrFormat kCollectionItemAttributes[] = {
    {"name", T::Text, "the object shown"},
    {"cond", T::Expr, "the condition under which it is shown"},
};
const TQMXElementFormat kCollectionItem{"object", "one object it may show", kCollectionItemAttributes};
const TQMXAttrFormat kCollectionAttributes[] = {
    {"defobj", T::Text, "the object shown when no condition holds"},
    {"enumvar", T::Text, "a variable whose value counts the object to show, from 1"},
    {"conditional", T::Bool, "the objects' conditions choose the one shown"},
};
const TQMXElementFormat *const kCollectionChildren[] = {&kCollectionItem};
const TQMXElementFormat kCollectionElement{"collection",
                                           "shows one of several objects: the first whose condition holds",
                                           kCollectionAttributes, kCollectionChildren, &kNamedObjectFormat};
const TQMXKindFormat kCollectionFormat{K::Collection, "Collection", &kCollectionElement};

// ---- time line ----

const TQMXAttrFormat kTimelineCellAttributes[] = {
    {"value", T::Text, "the cell's text (\"~name\" shows a value, an array fills several cells)"},
};
const TQMXElementFormat kTimelineCell{"data", "one cell", kTimelineCellAttributes};
const TQMXAttrFormat kTimelineRowAttributes[] = {{"label", T::Text, "the row's label"}};
const TQMXElementFormat *const kTimelineRowChildren[] = {&kTimelineCell};
const TQMXElementFormat kPeriods{"periods", "the row of periods", kTimelineRowAttributes, kTimelineRowChildren};
const TQMXElementFormat kDataSeries{"dataseries", "a row of data under the periods", kTimelineRowAttributes,
                                    kTimelineRowChildren};
const TQMXAttrFormat kTimelineAttributes[] = {
    {"basewidth", T::Int, "width of a period in pixels (default 60)"},
    {"gap", T::Int, "gap between periods in pixels (default 4)"},
    {"datarows", T::Int, "rows of data (default 3)"},
    {"datacols", T::Int, "periods (default 5)"},
};
const TQMXElementFormat *const kTimelineChildren[] = {&kPeriods, &kDataSeries};
const TQMXElementFormat kTimelineElement{"timeline", "a time line of periods with rows of data under them",
                                         kTimelineAttributes, kTimelineChildren, &kNamedObjectFormat};
const TQMXKindFormat kTimelineFormat{K::Timeline, "Time line", &kTimelineElement};

} // namespace

void RegisterAnswerFormats()
{
    RegisterKindFormat(kFieldFormat);
    RegisterKindFormat(kEssayFormat);
    RegisterKindFormat(kMultChoiceFormat);
    RegisterKindFormat(kFillInFormat);
    RegisterKindFormat(kFormulaFormat);
    RegisterKindFormat(kAccTableFormat);
    RegisterKindFormat(kCollectionFormat);
    RegisterKindFormat(kTimelineFormat);
}
