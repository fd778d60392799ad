// The format table of rich text as a step holds it: `<rvxml>`, its
// `<document>` and the items the rich-text reader makes of the document's
// elements (text runs, controls, pictures, lists, tables, breaks), with the
// symbol runs (`<qmxsym>`, `<symbol>`) that the problem's own handler reads.
// The step's reader reads no background, margins or view options of the
// document (the frame keeps its own), so they are not listed.
#include "problem/QMXKindFormat.h"

namespace {

using T = TQMXAttrType;

// Every item: its paragraph, its place in the line and the author's tags.
constexpr TQMXAttrFormat kItemAttributes[] = {
    {"br", T::Bool, "0: the item stays on the line of the item before; 1 (the default): it starts a new paragraph"},
    {"newpara", T::Bool, "0: the item starts a new line within the paragraph"},
    {"parastyle", T::Text, "the name of a paragraph style of `<styles>`"},
    {"parastyleno", T::Int, "the number of a paragraph style (in place of parastyle)"},
    {"hint", T::Text, "a tip shown when the pointer rests on the item"},
    {"tag", T::Text, "a text kept with the item for the authoring tool"},
    {"tagnumber", T::Int, "a number kept with the item for the authoring tool"},
};
constexpr TQMXElementFormat kItem{"item", "what every item of the text reads", kItemAttributes};

// Items that are no run of words: where they sit on the line.
constexpr TQMXAttrFormat kBoxAttributes[] = {
    {"valign", T::Word, "where the item sits on the line: on the baseline or centred on it", "baseline|middle"},
    {"vshift", T::Int, "raised (or lowered) by this much: percent of its height, or pixels with vshiftabs"},
    {"vshiftabs", T::Bool, "vshift counts in pixels"},
    {"spacing", T::Int, "space around the item in pixels (default 1)"},
    {"deleteprotect", T::Bool, "the authoring tool keeps the item from being deleted"},
};
constexpr TQMXElementFormat kBox{"box", "what every item other than a run of words reads", kBoxAttributes, {},
                                 &kItem};

constexpr TQMXAttrFormat kTextStyleAttributes[] = {
    {"textstyle", T::Text, "the name of a text style of `<styles>`"},
    {"textstyleno", T::Int, "the number of a text style (in place of textstyle)"},
};

constexpr TQMXElementFormat kText{"text", "a run of words in a text style", kTextStyleAttributes, {}, &kItem};
constexpr TQMXElementFormat kUText{"utext", "a run of words given as Unicode text", kTextStyleAttributes, {},
                                   &kItem};

constexpr TQMXAttrFormat kSymbolAttributes[] = {
    {"textstyle", T::Text, "the name of the text style whose font draws it (default style 0)"},
};
constexpr TQMXElementFormat kQmxSym{"qmxsym",
                                    "a piece of mathematics in the line: its text is equation markup (\"&alpha;\", "
                                    "\"@MNUM{2;3;4}\"), drawn in the font of its text style",
                                    kSymbolAttributes, {}, &kItem};
constexpr TQMXElementFormat kSymbol{"symbol",
                                    "an older form of a symbol: its first character, in the Symbol font's code, "
                                    "is shown as that symbol",
                                    kSymbolAttributes, {}, &kItem};

constexpr TQMXAttrFormat kControlAttributes[] = {
    {"data", T::Text, "name='NAME' (the object shown), then width=... and height=... lines when it is sized"},
    {"class", T::Text, "the control's class; kept, not read"},
    {"textstyle", T::Text, "the text style whose font the control takes (default: the text's own)"},
    {"textstyleno", T::Int, "the number of that text style"},
};
constexpr TQMXElementFormat kControl{"control", "an object of the problem in the text", kControlAttributes, {},
                                     &kBox};

constexpr TQMXAttrFormat kPictureAttributes[] = {
    {"class", T::Text, "the picture's kind: TBitmap, TPNGObject, TPngImage, TJPEGImage, TGIFImage or TIcon"},
    {"img", T::Text, "the picture's bytes in hexadecimal"},
    {"imgsource", T::Text, "a picture file; a problem keeps its pictures in the text itself (img)"},
    {"width", T::Int, "shown width in pixels (default: the picture's own)"},
    {"height", T::Int, "shown height in pixels"},
    {"transparent", T::Bool, "one colour of the picture is transparent"},
    {"transparentmode", T::Word, "which colour: the corner's (auto) or transparentcolor (fixed)", "auto|fixed"},
    {"transparentcolor", T::Color, "the transparent colour (transparentmode=\"fixed\")"},
    {"alt", T::Text, "a text in place of the picture"},
    {"imagefilename", T::Text, "the file the picture came from; kept, not read"},
    {"minheighonpage", T::Int, "printing: the least height of the picture's part on a page"},
    {"htmlimagesize", T::Bool, "the size is written when the text is saved as a web page"},
};
constexpr TQMXElementFormat kImage{"image", "a picture kept in the text itself", kPictureAttributes, {}, &kBox};
constexpr TQMXElementFormat kHotImage{"hotimage", "a picture that is a link", kPictureAttributes, {}, &kBox};

constexpr TQMXAttrFormat kHotspotAttributes[] = {
    {"img", T::Text, "the picture's bytes (a bitmap) in hexadecimal"},
    {"hotimg", T::Text, "the picture shown under the pointer"},
    {"imgsource", T::Text, "a picture file in place of img"},
    {"hotimgsource", T::Text, "a picture file in place of hotimg"},
    {"htmlimagesize", T::Bool, "kept, not read"},
};
constexpr TQMXElementFormat kHotspot{"hotspot", "a clickable picture that changes under the pointer",
                                     kHotspotAttributes, {}, &kBox};

constexpr TQMXAttrFormat kBulletAttributes[] = {
    {"img", T::Int, "the number of a picture of the rich text's `<bullets>`"},
};
constexpr TQMXElementFormat kBullet{"bullet", "a bullet picture", kBulletAttributes, {}, &kBox};

constexpr TQMXAttrFormat kMarkerAttributes[] = {
    {"style", T::Text, "the name of the list style"},
    {"styleno", T::Int, "the number of the list style (in place of style)"},
    {"level", T::Int, "the list level, 0 to 8"},
    {"start", T::Int, "the number the list starts from"},
    {"usestart", T::Bool, "the numbering starts again from start"},
    {"htmlimagesize", T::Bool, "the size is written when the text is saved as a web page"},
};
constexpr TQMXElementFormat kMarker{"marker", "a list marker (a number or bullet before a paragraph)",
                                    kMarkerAttributes, {}, &kBox};

constexpr TQMXElementFormat kTab{"tab", "a tab stop's gap", kTextStyleAttributes, {}, &kBox};

constexpr TQMXAttrFormat kBreakAttributes[] = {
    {"width", T::Int, "the line's thickness in pixels (0 to 1000)"},
    {"color", T::Color, "the line's colour"},
    {"deleteprotect", T::Bool, "the authoring tool keeps the line from being deleted"},
};
constexpr TQMXElementFormat kBreak{"break", "a horizontal line", kBreakAttributes, {}, &kItem};

constexpr TQMXAttrFormat kCheckAttributes[] = {
    {"tag", T::Text, "a text kept for the authoring tool"},
    {"tagnumber", T::Int, "a number kept for the authoring tool"},
    {"vis", T::Bool, "the mark is shown in the authoring tool"},
};
constexpr TQMXElementFormat kCheck{"check", "a named mark on the item before it, kept for the authoring tool",
                                   kCheckAttributes};

constexpr TQMXAttrFormat kDefaultAttributes[] = {
    {"textstyle", T::Text, "the text style of runs that name none"},
    {"textstyleno", T::Int, "its number (in place of textstyle)"},
    {"parastyle", T::Text, "the paragraph style of items that name none"},
    {"parastyleno", T::Int, "its number (in place of parastyle)"},
    {"valign", T::Word, "where controls and pictures sit on the line", "baseline|middle"},
    {"breakwidth", T::Int, "the thickness of `<break>` lines"},
    {"breakcolor", T::Color, "the colour of `<break>` lines"},
};
constexpr TQMXElementFormat kDefault{"default", "the defaults of the items after it", kDefaultAttributes};

constexpr TQMXElementFormat kPageBreak{"pagebreak", "printing: the next item starts a new page"};

// ---- tables ----

// The cells of a table hold the same items as the document.
extern const TQMXElementFormat kTable;
const TQMXElementFormat *const kItemElements[] = {
    &kText, &kUText,  &kControl, &kQmxSym, &kSymbol, &kImage,   &kHotImage, &kHotspot,
    &kBullet, &kMarker, &kTab, &kBreak, &kTable,  &kCheck, &kDefault, &kPageBreak,
};

constexpr TQMXAttrFormat kCellAttributes[] = {
    {"colspan", T::Int, "the cell spans this many columns"},
    {"rowspan", T::Int, "the cell spans this many rows"},
    {"width", T::Int, "the cell's preferred width in pixels"},
    {"height", T::Int, "the cell's least height in pixels"},
    {"color", T::Color, "background colour"},
    {"bordercolor", T::Color, "border colour"},
    {"borderlightcolor", T::Color, "the light border colour of raised and lowered borders"},
    {"valign", T::Word, "where the text stands in the cell", "top|middle|bottom|default"},
    {"leftbordervisible", T::Bool, "the left border is drawn (default 1)"},
    {"rightbordervisible", T::Bool, "the right border is drawn (default 1)"},
    {"topbordervisible", T::Bool, "the top border is drawn (default 1)"},
    {"bottombordervisible", T::Bool, "the bottom border is drawn (default 1)"},
    {"backstyle", T::Word, "how the background picture fills the cell", "color|stretch|tile|center"},
    {"backimgclass", T::Text, "the background picture's kind (as an `<image>`'s class)"},
    {"backimg", T::Text, "the background picture's bytes in hexadecimal"},
    {"backimgsource", T::Text, "a background picture file"},
    {"imagefilename", T::Text, "the file the background came from; kept, not read"},
};
const TQMXElementFormat kCell{"cell", "one cell: its items, as in `<document>`", kCellAttributes, kItemElements};
const TQMXElementFormat *const kRowChildren[] = {&kCell};
constexpr TQMXAttrFormat kRowAttributes[] = {
    {"valign", T::Word, "where the text stands in the row's cells", "top|middle|bottom|default"},
};
const TQMXElementFormat kRow{"row", "one row: its `<cell>` elements, one a column", kRowAttributes, kRowChildren};
const TQMXElementFormat *const kTableChildren[] = {&kRow};

constexpr TQMXAttrFormat kTableAttributes[] = {
    {"rows", T::Int, "the number of rows (required)"},
    {"cols", T::Int, "the number of columns (required)"},
    {"width", T::Int, "the table's preferred width in pixels"},
    {"color", T::Color, "background colour"},
    {"headerrowcount", T::Int, "rows repeated at the top of each printed page"},
    {"borderwidth", T::Int, "width of the outer border"},
    {"bordercolor", T::Color, "colour of the outer border"},
    {"borderlightcolor", T::Color, "light colour of a raised or lowered outer border"},
    {"borderstyle", T::Word, "the outer border", "raised|lowered|color|raisedcolor|loweredcolor"},
    {"borderhspacing", T::Int, "space between the outer border and the cells, left and right"},
    {"bordervspacing", T::Int, "space between the outer border and the cells, top and bottom"},
    {"cellborderwidth", T::Int, "width of the cells' borders"},
    {"cellbordercolor", T::Color, "colour of the cells' borders"},
    {"cellborderlightcolor", T::Color, "light colour of raised or lowered cell borders"},
    {"cellborderstyle", T::Word, "the cells' borders", "raised|lowered|color|raisedcolor|loweredcolor"},
    {"cellhspacing", T::Int, "space between cells, across"},
    {"cellvspacing", T::Int, "space between cells, down"},
    {"cellpadding", T::Int, "space between a cell's border and its text"},
    {"hrulewidth", T::Int, "width of the lines between rows"},
    {"hrulecolor", T::Color, "colour of the lines between rows"},
    {"houtermostrule", T::Bool, "the lines between rows also run at the top and bottom"},
    {"vrulewidth", T::Int, "width of the lines between columns"},
    {"vrulecolor", T::Color, "colour of the lines between columns"},
    {"voutermostrule", T::Bool, "the lines between columns also run at the left and right"},
    {"backstyle", T::Word, "how the background picture fills the table", "color|stretch|tile|center"},
    {"backimgclass", T::Text, "the background picture's kind (as an `<image>`'s class)"},
    {"backimg", T::Text, "the background picture's bytes in hexadecimal"},
    {"backimgsource", T::Text, "a background picture file"},
    {"imagefilename", T::Text, "the file the background came from; kept, not read"},
    {"textsavecolsep", T::Text, "what separates columns when the text is saved as plain text"},
    {"textsaverowsep", T::Text, "what separates rows when the text is saved as plain text"},
    {"hidegridlines", T::Bool, "the grid of borderless cells is not drawn in the authoring tool"},
    {"overlappingcorners", T::Bool, "cell borders meet at overlapping corners"},
    {"cellbelowborder", T::Bool, "cells are drawn below the border"},
    {"ignorecontentwidth", T::Bool, "columns do not grow to their contents' width"},
    {"ignorecontentheight", T::Bool, "rows do not grow to their contents' height"},
    {"editing", T::Bool, "the authoring tool: cells may be edited"},
    {"rowsizing", T::Bool, "the authoring tool: rows may be resized"},
    {"colsizing", T::Bool, "the authoring tool: columns may be resized"},
    {"rowselect", T::Bool, "the authoring tool: whole rows may be selected"},
    {"colselect", T::Bool, "the authoring tool: whole columns may be selected"},
    {"rtfsavecellwidth", T::Bool, "saving as RTF keeps the cells' widths"},
    {"rtfallowautofit", T::Bool, "saving as RTF lets the table fit its contents"},
    {"printhalftoneborders", T::Bool, "printing: borders in half tones"},
    {"printsplitrows", T::Bool, "printing: a row may be split across pages"},
    {"printwhiteback", T::Bool, "printing: a white background"},
    {"deleteprotect", T::Bool, "the authoring tool keeps the table from being deleted"},
};
const TQMXElementFormat kTable{"table", "a table of `<row>` elements of `<cell>` elements", kTableAttributes,
                               kTableChildren, &kItem};

// ---- the document ----

constexpr TQMXAttrFormat kDocumentAttributes[] = {
    {"stringtags", T::Bool, "the items' tags are texts (tag), not numbers (tagnumber)"},
};
const TQMXElementFormat kDocument{"document", "the text: the items in order", kDocumentAttributes, kItemElements};
constexpr TQMXElementFormat kRichStyle{"style", "text, paragraph and list styles in the rich text's own form, added "
                                                "to those of `<styles>`",
                                       {}, {}, nullptr, true};
constexpr TQMXElementFormat kBullets{"bullets", "the pictures `<bullet>` elements name", {}, {}, nullptr, true};
constexpr TQMXElementFormat kRichMeta{"meta", "facts about the text; kept, not read", {}, {}, nullptr, true};
const TQMXElementFormat *const kRichTextChildren[] = {&kDocument, &kRichStyle, &kBullets, &kRichMeta};

} // namespace

const TQMXElementFormat kRichTextFormat{"rvxml",
                                        "the step's text: `<rvxml><document>...</document></rvxml>` (see \"Rich "
                                        "text\")",
                                        {},
                                        kRichTextChildren};
