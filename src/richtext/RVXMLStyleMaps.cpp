/*
 * Converts text, paragraph and list styles between a style sheet and XML attributes, and applies a
 * loaded section to an existing sheet. Readers change fields only for attributes they recognise,
 * while writers leave out values equal to a default, so both sides depend on the same defaults.
 * ReadStyleSection first parses the children into temporary vectors, then replaces, merges or
 * matches styles according to the mode. Style numbers are plain positions in the sheet's vectors,
 * so each mode also fills number maps that translate the section's positions into sheet positions.
 */
#include "richtext/RVXMLStyleMaps.h"

#include "richtext/RVXMLValues.h"

using namespace rv;
using namespace rvxml;

namespace {

// Indexed by the numeric value of BiDiMode when writing, so the words must stay in the order of
// the enum's values.
const char *const kBiDi[] = {"none", "ltr", "rtl"};

// An unrecognised word gives a negative index and leaves the mode as it was.
void readBiDi(const QString &v, BiDiMode &m)
{
    // The word's position is cast straight to BiDiMode, so this list needs the same order as kBiDi
    // or saved modes would load as different ones.
    const int i = wordIndex(v, {"none", "ltr", "rtl"});
    if (i >= 0)
        m = BiDiMode(i);
}

// A name that charsetFromName does not know leaves the charset at its earlier value.
void readCharset(const QString &v, int &charset)
{
    if (auto c = charsetFromName(v))
        charset = *c;
}

// Adds attributes to one tag and drops those equal to the given default. An omitted attribute is
// never assigned on loading, so the default passed here has to match the one the style struct
// starts with. It holds a reference, so the tag must outlive the writer.
struct AttrWriter {
    TXMLTag &node;
    void add(const char *name, const QString &v) { node.Attr.Add(QLatin1String(name), v); }
    void num(const char *name, int v, int def)
    {
        if (v != def)
            add(name, QString::number(v));
    }
    void color(const char *name, Color v, Color def)
    {
        if (v != def)
            add(name, colorText(v));
    }
    // A switch written only when it differs from its default.
    void sw(const char *name, bool v, bool def)
    {
        if (v != def)
            add(name, switchText(v));
    }
    // An empty string is still passed on when the default is not empty, since only equality with
    // the default suppresses the attribute.
    void text(const char *name, const QString &v, const QString &def)
    {
        if (v != def)
            add(name, v);
    }
};

} // namespace

// ---------------------------------------------------------------- text styles

void ReadTextStyle(const TXMLTag &node, TextStyle &s)
{
    // Attributes are applied in document order with names compared in lower case. Unknown names
    // are skipped, and a field whose attribute is absent keeps the value the caller passed in.
    for (const auto &a : node.Attr) {
        const QString n = a->Name.toLower();
        const QString &v = a->Value;
        // The protection attributes share one set of bits, so each is read through its own mask
        // instead of into a field of its own.
        auto prot = [&](unsigned m) { readFlag(v, s.protection, m); };
        if (n == QLatin1String("backcolor")) s.backColor = readColor(v);
        else if (n == QLatin1String("charscale")) readInt(v, s.charScale);
        else if (n == QLatin1String("charspacing")) readInt(v, s.charSpacing);
        else if (n == QLatin1String("charset")) readCharset(v, s.charset);
        else if (n == QLatin1String("color")) s.color = readColor(v);
        else if (n == QLatin1String("fontname")) s.fontName = v;
        else if (n == QLatin1String("jump")) readSwitch(v, s.jump);
        else if (n == QLatin1String("hoverbackcolor")) s.hoverBackColor = readColor(v);
        else if (n == QLatin1String("hovercolor")) s.hoverColor = readColor(v);
        else if (n == QLatin1String("nextstyleno")) readInt(v, s.nextStyleNo);
        else if (n == QLatin1String("stylechangeprotect")) prot(ProtectStyle);
        else if (n == QLatin1String("texteditingprotect")) prot(ProtectModify);
        else if (n == QLatin1String("textdeleteprotect")) prot(ProtectDelete);
        else if (n == QLatin1String("textconcateprotect")) prot(ProtectConcate);
        else if (n == QLatin1String("styleautoswitchprotect")) prot(ProtectDoNotAutoSwitch);
        else if (n == QLatin1String("parastartprotect")) prot(ProtectParaStart);
        else if (n == QLatin1String("sticking")) prot(ProtectSticking);
        else if (n == QLatin1String("sticktotop")) prot(ProtectStickToTop);
        else if (n == QLatin1String("sticktobottom")) prot(ProtectStickToBottom);
        else if (n == QLatin1String("size")) readInt(v, s.size);
        else if (n == QLatin1String("standard")) readSwitch(v, s.standard);
        else if (n == QLatin1String("bold")) readSwitch(v, s.bold);
        else if (n == QLatin1String("italic")) readSwitch(v, s.italic);
        else if (n == QLatin1String("underline")) readSwitch(v, s.underline);
        else if (n == QLatin1String("strikeout")) readSwitch(v, s.strikeOut);
        else if (n == QLatin1String("overline")) readSwitch(v, s.overline);
        else if (n == QLatin1String("allcaps")) readSwitch(v, s.allCaps);
        else if (n == QLatin1String("name")) s.styleName = v;
        else if (n == QLatin1String("unicode")) readSwitch(v, s.unicode);
        else if (n == QLatin1String("vshift")) readInt(v, s.vShift);
        else if (n == QLatin1String("bidimode")) readBiDi(v, s.biDiMode);
        else if (n == QLatin1String("rtfcode")) readSwitch(v, s.rtfCode);
        else if (n == QLatin1String("htmlcode")) readSwitch(v, s.htmlCode);
    }
    // Applied after the loop so that it covers a size from the file as well as one already in the
    // style: 0 becomes 1 and 5000 becomes 1638.
    s.size = std::clamp(s.size, 1, 1638);
}

void WriteTextStyle(TXMLTag &node, const TextStyle &s, bool saveStyleNames)
{
    // A default-constructed style is the reference for what may be omitted. Changing a default in
    // TextStyle therefore changes the meaning of files in which that attribute was left out.
    const TextStyle d;
    AttrWriter w{node};
    w.color("backcolor", s.backColor, d.backColor);
    w.num("charscale", s.charScale, d.charScale);
    w.num("charspacing", s.charSpacing, d.charSpacing);
    // A charset without a name has no text form here, so it is left out and a newly loaded style
    // keeps its default charset.
    if (s.charset != d.charset && !charsetName(s.charset).isEmpty())
        w.add("charset", charsetName(s.charset));
    w.color("color", s.color, d.color);
    w.text("fontname", s.fontName, d.fontName);
    w.sw("jump", s.jump, false);
    // Hover colours are saved for jump styles only. A style with jump off loses any hover colours
    // it holds when it is written and loaded again.
    if (s.jump) {
        w.color("hoverbackcolor", s.hoverBackColor, d.hoverBackColor);
        w.color("hovercolor", s.hoverColor, d.hoverColor);
    }
    w.num("nextstyleno", s.nextStyleNo, d.nextStyleNo);
    // The masked bits convert to bool, so any non-zero result counts as on. A protection that is
    // off is not written.
    auto prot = [&](const char *name, unsigned m) { w.sw(name, s.protection & m, false); };
    prot("stylechangeprotect", ProtectStyle);
    prot("texteditingprotect", ProtectModify);
    prot("textdeleteprotect", ProtectDelete);
    prot("textconcateprotect", ProtectConcate);
    prot("styleautoswitchprotect", ProtectDoNotAutoSwitch);
    prot("parastartprotect", ProtectParaStart);
    prot("sticking", ProtectSticking);
    prot("sticktotop", ProtectStickToTop);
    prot("sticktobottom", ProtectStickToBottom);
    w.num("size", s.size, d.size);
    w.sw("standard", s.standard, true);
    w.sw("bold", s.bold, false);
    w.sw("italic", s.italic, false);
    w.sw("underline", s.underline, false);
    w.sw("strikeout", s.strikeOut, false);
    w.sw("overline", s.overline, false);
    w.sw("allcaps", s.allCaps, false);
    // Without this option the name is dropped, and a style read back from the tag has the default
    // name.
    if (saveStyleNames)
        w.text("name", s.styleName, d.styleName);
    w.sw("unicode", s.unicode, false);
    w.num("vshift", s.vShift, d.vShift);
    if (s.biDiMode != d.biDiMode)
        w.add("bidimode", QLatin1String(kBiDi[int(s.biDiMode)]));
    w.sw("rtfcode", s.rtfCode, false);
    w.sw("htmlcode", s.htmlCode, false);
}

// ---------------------------------------------------------------- paragraph styles

void ReadParaStyle(const TXMLTag &node, ParaStyle &s)
{
    // Tab stops are child elements, unlike the other properties, which are attributes of the node
    // itself. They are appended, so tabs already in the style stay in front of those read.
    for (const auto &c : node.Items) {
        if (!c->HasName("tab"))
            continue;
        // A fresh stop for each element keeps the alignment or leader of one tab from carrying
        // over to the next.
        TabStop t;
        for (const auto &a : c->Attr) {
            const QString n = a->Name.toLower();
            if (n == QLatin1String("position"))
                t.position = strictInt(a->Value);
            else if (n == QLatin1String("align")) {
                // The index is cast to TabAlign, so the word order must follow that enum. An
                // unknown word leaves the default alignment.
                const int i = wordIndex(a->Value, {"left", "right", "center"});
                if (i >= 0)
                    t.align = TabAlign(i);
            } else if (n == QLatin1String("leader"))
                t.leader = a->Value;
        }
        // Bounds what a file can add: from the 257th stop on, tabs are parsed but dropped.
        if (s.tabs.size() < 256)
            s.tabs.push_back(t);
    }
    for (const auto &a : node.Attr) {
        const QString n = a->Name.toLower();
        const QString &v = a->Value;
        if (n == QLatin1String("align")) {
            // The position of the word becomes the Alignment value, for example "center" gives 2.
            // This list and the align array in WriteParaStyle must change together.
            const int i = wordIndex(v, {"left", "right", "center", "justify"});
            if (i >= 0)
                s.alignment = Alignment(i);
        } else if (n == QLatin1String("bidimode")) readBiDi(v, s.biDiMode);
        else if (n == QLatin1String("backleftoffset")) readInt(v, s.background.borderOffsets.left);
        else if (n == QLatin1String("backrightoffset")) readInt(v, s.background.borderOffsets.right);
        else if (n == QLatin1String("backtopoffset")) readInt(v, s.background.borderOffsets.top);
        else if (n == QLatin1String("backbottomoffset")) readInt(v, s.background.borderOffsets.bottom);
        else if (n == QLatin1String("backcolor")) s.background.color = readColor(v);
        else if (n == QLatin1String("borderleftoffset")) readInt(v, s.border.borderOffsets.left);
        else if (n == QLatin1String("borderrightoffset")) readInt(v, s.border.borderOffsets.right);
        else if (n == QLatin1String("bordertopoffset")) readInt(v, s.border.borderOffsets.top);
        else if (n == QLatin1String("borderbottomoffset")) readInt(v, s.border.borderOffsets.bottom);
        else if (n == QLatin1String("bordercolor")) s.border.color = readColor(v);
        else if (n == QLatin1String("borderintwidth")) readInt(v, s.border.internalWidth);
        else if (n == QLatin1String("borderstyle")) {
            // Same rule as for alignment: the order here, the bs array in WriteParaStyle and the
            // BorderStyle enum have to agree.
            const int i = wordIndex(v, {"none", "single", "double", "triple", "thickinside", "thickoutside"});
            if (i >= 0)
                s.border.style = BorderStyle(i);
        } else if (n == QLatin1String("borderleftvisible")) readSwitch(v, s.border.visibleBorders.left);
        else if (n == QLatin1String("borderrightvisible")) readSwitch(v, s.border.visibleBorders.right);
        else if (n == QLatin1String("bordertopvisible")) readSwitch(v, s.border.visibleBorders.top);
        else if (n == QLatin1String("borderbottomvisible")) readSwitch(v, s.border.visibleBorders.bottom);
        else if (n == QLatin1String("borderwidth")) readInt(v, s.border.width);
        else if (n == QLatin1String("firstindent")) readInt(v, s.firstIndent);
        else if (n == QLatin1String("linespacing")) readInt(v, s.lineSpacing);
        else if (n == QLatin1String("linespacingtype")) {
            // The percent sign is matched exactly and the other word in any letter case. Any other
            // text leaves the spacing type unchanged.
            if (v == QLatin1String("%"))
                s.lineSpacingType = LineSpacingType::Percent;
            else if (v.toLower() == QLatin1String("spacebetween"))
                s.lineSpacingType = LineSpacingType::SpaceBetween;
        } else if (n == QLatin1String("leftindent")) readInt(v, s.leftIndent);
        else if (n == QLatin1String("nextparano")) readInt(v, s.nextParaNo);
        else if (n == QLatin1String("wrap")) {
            // The file stores the opposite of the field: wrap off means noWrap is true. The
            // temporary starts from the current state, and the result is stored only when
            // readSwitch reports that it understood the value.
            bool wrap = !s.noWrap;
            if (readSwitch(v, wrap))
                s.noWrap = !wrap;
        } else if (n == QLatin1String("readonly")) readSwitch(v, s.readOnly);
        else if (n == QLatin1String("styleprotect")) readSwitch(v, s.styleProtect);
        else if (n == QLatin1String("ignoreenter")) readSwitch(v, s.doNotWantReturns);
        else if (n == QLatin1String("keeplinestogether")) readSwitch(v, s.keepLinesTogether);
        else if (n == QLatin1String("keepwithnext")) readSwitch(v, s.keepWithNext);
        else if (n == QLatin1String("rightindent")) readInt(v, s.rightIndent);
        else if (n == QLatin1String("spaceafter")) readInt(v, s.spaceAfter);
        else if (n == QLatin1String("spacebefore")) readInt(v, s.spaceBefore);
        else if (n == QLatin1String("standard")) readSwitch(v, s.standard);
        else if (n == QLatin1String("name")) s.styleName = v;
    }
}

void WriteParaStyle(TXMLTag &node, const ParaStyle &s, bool saveStyleNames)
{
    // As with text styles, the default-constructed object decides what is omitted. Lines that pass
    // a literal such as 0 or true instead rely on ParaStyle starting with that same value.
    const ParaStyle d;
    AttrWriter w{node};
    // Indexed by the enum value without a range check, so a new Alignment value needs a word here
    // and in the reader's list.
    static const char *align[] = {"left", "right", "center", "justify"};
    if (s.alignment != d.alignment)
        w.add("align", QLatin1String(align[int(s.alignment)]));
    if (s.biDiMode != d.biDiMode)
        w.add("bidimode", QLatin1String(kBiDi[int(s.biDiMode)]));
    w.num("backleftoffset", s.background.borderOffsets.left, 0);
    w.num("backrightoffset", s.background.borderOffsets.right, 0);
    w.num("backtopoffset", s.background.borderOffsets.top, 0);
    w.num("backbottomoffset", s.background.borderOffsets.bottom, 0);
    w.color("backcolor", s.background.color, d.background.color);
    w.num("borderleftoffset", s.border.borderOffsets.left, 0);
    w.num("borderrightoffset", s.border.borderOffsets.right, 0);
    w.num("bordertopoffset", s.border.borderOffsets.top, 0);
    w.num("borderbottomoffset", s.border.borderOffsets.bottom, 0);
    w.color("bordercolor", s.border.color, d.border.color);
    w.num("borderintwidth", s.border.internalWidth, d.border.internalWidth);
    // Also indexed directly by the enum, in the order ReadParaStyle expects.
    static const char *bs[] = {"none", "single", "double", "triple", "thickinside", "thickoutside"};
    if (s.border.style != d.border.style)
        w.add("borderstyle", QLatin1String(bs[int(s.border.style)]));
    w.sw("borderleftvisible", s.border.visibleBorders.left, true);
    w.sw("borderrightvisible", s.border.visibleBorders.right, true);
    w.sw("bordertopvisible", s.border.visibleBorders.top, true);
    w.sw("borderbottomvisible", s.border.visibleBorders.bottom, true);
    w.num("borderwidth", s.border.width, d.border.width);
    w.num("firstindent", s.firstIndent, 0);
    w.num("linespacing", s.lineSpacing, d.lineSpacing);
    if (s.lineSpacingType != d.lineSpacingType)
        w.add("linespacingtype", QStringLiteral("spacebetween"));
    w.num("leftindent", s.leftIndent, 0);
    w.num("nextparano", s.nextParaNo, d.nextParaNo);
    // Inverted to match the reader, so the attribute appears only for a style that does not wrap.
    w.sw("wrap", !s.noWrap, true);
    w.sw("readonly", s.readOnly, false);
    w.sw("styleprotect", s.styleProtect, false);
    w.sw("ignoreenter", s.doNotWantReturns, false);
    w.sw("keeplinestogether", s.keepLinesTogether, false);
    w.sw("keepwithnext", s.keepWithNext, false);
    w.num("rightindent", s.rightIndent, 0);
    w.num("spaceafter", s.spaceAfter, 0);
    w.num("spacebefore", s.spaceBefore, 0);
    w.sw("standard", s.standard, true);
    if (saveStyleNames)
        w.text("name", s.styleName, d.styleName);
    static const char *ta[] = {"left", "right", "center"};
    // Stops are written in vector order, and the reader appends them in document order, so their
    // sequence survives a round trip.
    for (const TabStop &t : s.tabs) {
        TXMLTag *tab = node.Items.Add(QStringLiteral("tab"), &node, node.Tree);
        // Position is written for every stop, even when it is 0, while alignment and leader appear
        // only when they differ from left and empty.
        tab->Attr.Add(QStringLiteral("position"), QString::number(t.position));
        if (t.align != TabAlign::Left)
            tab->Attr.Add(QStringLiteral("align"), QLatin1String(ta[int(t.align)]));
        if (!t.leader.isEmpty())
            tab->Attr.Add(QStringLiteral("leader"), t.leader);
    }
}

// ---------------------------------------------------------------- list styles

namespace {
// Ten words in the order of ListType, used in both directions: the writer indexes by the enum and
// the reader searches for the index. A new type needs a word here and a higher loop limit in
// ReadListLevel.
const char *const kListTypes[] = {"bullet", "picture", "imglist", "decimal", "loweralpha",
                                  "upperalpha", "lowerroman", "upperroman", "imglistcounter", "unibullet"};
// Tells which markers are drawn as text. WriteListLevel saves font attributes only for these
// types.
bool isTextType(ListType t) { return t != ListType::Picture && t != ListType::ImageList && t != ListType::ImageListCounter; }
} // namespace

void ReadListLevel(const TXMLTag &node, ListLevel &l, const TRVXMLFiles &files)
{
    // The class name and the inline picture data are separate attributes that may come in either
    // order, so both are collected here and combined after the loop.
    QString cls;
    std::optional<QByteArray> data;
    for (const auto &a : node.Attr) {
        const QString n = a->Name.toLower();
        const QString &v = a->Value;
        if (n == QLatin1String("type")) {
            // The limit is the number of entries in kListTypes. An unknown type name matches none
            // of them and leaves the level's type alone.
            for (int i = 0; i < 10; ++i)
                if (v.toLower() == QLatin1String(kListTypes[i]))
                    l.listType = ListType(i);
        } else if (n == QLatin1String("formatstr")) l.formatString = v;
        else if (n == QLatin1String("formatstrw")) {
            // The text is stored as hex of UTF-16 code units, low byte first: 41003104 gives
            // U+0041 and then U+0431. Text that is not valid hex leaves the field untouched.
            if (auto bytes = fromHex(v)) {
                QString s;
                // The test on i + 1 ignores an odd last byte instead of reading past the end. The
                // quint8 casts stop a byte of 0x80 or more from being sign-extended into the high
                // half of the character.
                for (qsizetype i = 0; i + 1 < bytes->size(); i += 2)
                    s += QChar(char16_t(quint8(bytes->at(i)) | (quint8(bytes->at(i + 1)) << 8)));
                l.formatStringW = s;
            }
        } else if (n == QLatin1String("leftindent")) readInt(v, l.leftIndent);
        else if (n == QLatin1String("firstindent")) readInt(v, l.firstIndent);
        else if (n == QLatin1String("markerindent")) readInt(v, l.markerIndent);
        else if (n == QLatin1String("markeralign")) {
            const int i = wordIndex(v, {"left", "right", "center"});
            if (i >= 0)
                l.markerAlignment = MarkerAlign(i);
        } else if (n == QLatin1String("continuous")) readSwitch(v, l.continuous);
        else if (n == QLatin1String("levelreset")) readSwitch(v, l.levelReset);
        else if (n == QLatin1String("legalstylenumbering")) readSwitch(v, l.legalStyleNumbering);
        else if (n == QLatin1String("fontcharset")) readCharset(v, l.font.charset);
        else if (n == QLatin1String("fontcolor")) l.font.color = readColor(v);
        else if (n == QLatin1String("fontname")) l.font.name = v;
        else if (n == QLatin1String("fontsize")) readInt(v, l.font.size);
        else if (n == QLatin1String("fontbold")) readSwitch(v, l.font.bold);
        else if (n == QLatin1String("fontitalic")) readSwitch(v, l.font.italic);
        else if (n == QLatin1String("fontunderline")) readSwitch(v, l.font.underline);
        else if (n == QLatin1String("fontstrikeout")) readSwitch(v, l.font.strikeOut);
        else if (n == QLatin1String("imgsource")) {
            Picture p;
            // A file that loads becomes the picture, and a class name seen earlier is forgotten so
            // that inline data cannot replace it through that class. If loading fails, both stay
            // as they were.
            if (loadPictureFile(files, v, p)) {
                l.picture = p;
                cls.clear();
            }
        } else if (n == QLatin1String("img")) data = fromHex(v);
        else if (n == QLatin1String("class")) {
            // An unknown class aborts the load with an exception, unlike other unrecognised words,
            // which are ignored. Attributes handled before it have already changed the level.
            if (!isPictureClass(v))
                throw ERichViewXMLError(QStringLiteral("Class %1 not found").arg(v));
            cls = v;
        }
    }
    // The same limits as for the size of a text style, applied whether or not the tag gave a font
    // size.
    l.font.size = std::clamp(l.font.size, 1, 1638);
    // Inline data needs a class name to be decoded, so data without a class, or a class without
    // data, is ignored. Data that cannot be decoded as its class is an error.
    if (data && !cls.isEmpty()) {
        Picture p;
        if (!pictureFromHex(toHex(*data), cls, p))
            throw ERichViewXMLError(QStringLiteral("Picture data of class %1 cannot be read").arg(cls));
        l.picture = p;
    }
    // Child images are read only for the two image list types, so the type must be known first.
    // That is why this step follows the attribute loop.
    if (l.listType == ListType::ImageList || l.listType == ListType::ImageListCounter) {
        // The writer leaves out the images before the current index, so the first image read is
        // the one the level showed when it was saved.
        l.imageIndex = 0;
        for (const auto &c : node.Items) {
            if (!c->HasName("img"))
                continue;
            Picture p;
            bool ok = false;
            // Embedded hex text takes precedence over the source attribute, which is consulted
            // only when the element has no text.
            if (!c->Text.isEmpty())
                ok = pictureFromHex(c->Text, QStringLiteral("TBitmap"), p);
            else
                ok = loadPictureFile(files, c->Attr.Value(QStringLiteral("source")), p);
            // An image that cannot be read is skipped without an error, and the images after it
            // move down by one index.
            if (!ok)
                continue;
            // Created on the first readable image, whose dimensions become those of the whole
            // list. If no image can be read, a level without a list stays without one.
            if (!l.imageList) {
                l.imageList = std::make_shared<ImageList>();
                l.imageList->width = p.image.width();
                l.imageList->height = p.image.height();
            }
            l.imageList->add(p.image);
        }
    }
}

void WriteListLevel(TXMLTag &node, const ListLevel &l, bool saveImgToFiles, const QString &baseFilePath)
{
    const ListLevel d;
    AttrWriter w{node};
    // The type is written unconditionally, even when it is the default.
    w.add("type", QLatin1String(kListTypes[int(l.listType)]));
    if (!l.formatString.isEmpty())
        w.add("formatstr", l.formatString);
    if (!l.formatStringW.isEmpty()) {
        QByteArray bytes;
        // Splits each UTF-16 unit into low and high byte, the order ReadListLevel puts back
        // together: U+0431 becomes the bytes 31 04. Hex keeps any character intact as plain ASCII
        // in the attribute.
        for (QChar c : l.formatStringW) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
        w.add("formatstrw", toHex(bytes));
    }
    w.num("leftindent", l.leftIndent, 0);
    // The omitted value here is 10, not 0, so a first indent of 0 is written explicitly.
    w.num("firstindent", l.firstIndent, 10);
    w.num("markerindent", l.markerIndent, 0);
    // Must list the words in MarkerAlign order, as the reader does.
    static const char *ma[] = {"left", "right", "center"};
    if (l.markerAlignment != MarkerAlign::Left)
        w.add("markeralign", QLatin1String(ma[int(l.markerAlignment)]));
    w.sw("continuous", l.continuous, true);
    w.sw("levelreset", l.levelReset, true);
    w.sw("legalstylenumbering", l.legalStyleNumbering, false);
    // Font settings are dropped for picture and image list markers, so switching such a level back
    // to text after a reload starts from the default font.
    if (isTextType(l.listType)) {
        if (l.font.charset != d.font.charset && !charsetName(l.font.charset).isEmpty())
            w.add("fontcharset", charsetName(l.font.charset));
        w.color("fontcolor", l.font.color, d.font.color);
        w.text("fontname", l.font.name, d.font.name);
        w.num("fontsize", l.font.size, d.font.size);
        w.sw("fontbold", l.font.bold, false);
        w.sw("fontitalic", l.font.italic, false);
        w.sw("fontunderline", l.font.underline, false);
        w.sw("fontstrikeout", l.font.strikeOut, false);
    } else if (l.listType == ListType::Picture && !l.picture.isEmpty()) {
        Picture p = l.picture;
        // The reader decodes inline data only when a class is given, so a picture without one is
        // labelled as a bitmap. The change is made on a copy, and the level itself stays as it is.
        if (p.className.isEmpty())
            p.className = QStringLiteral("TBitmap");
        // Either a reference to a saved file or the class with inline hex is written, never both.
        // The file's extension is derived from the class name.
        if (saveImgToFiles)
            w.add("imgsource", savePictureFile(baseFilePath, QStringLiteral("marker"), pictureExtension(p.className),
                                               pictureBytes(p)));
        else {
            w.add("class", p.className);
            w.add("img", toHex(pictureBytes(p)));
        }
    } else if (l.imageList) {
        // Starts at the current image, with a negative index counted as 0. With index 2 in a list
        // of five, images 2, 3 and 4 are written, and on reading the former image 2 becomes image
        // 0.
        for (int i = std::max(0, l.imageIndex); i < l.imageList->count(); ++i) {
            TXMLTag *img = node.Items.Add(QStringLiteral("img"), &node, node.Tree);
            const QByteArray bmp = bitmapBytes(l.imageList->images[size_t(i)]);
            if (saveImgToFiles)
                img->Attr.Add(QStringLiteral("source"), savePictureFile(baseFilePath, QStringLiteral("markeril"), QStringLiteral("bmp"), bmp));
            else
                img->Text = toHex(bmp);
        }
    }
}

void ReadListStyle(const TXMLTag &node, ListStyle &s, const TRVXMLFiles &files)
{
    for (const auto &a : node.Attr) {
        const QString n = a->Name.toLower();
        if (n == QLatin1String("standard"))
            readSwitch(a->Value, s.standard);
        else if (n == QLatin1String("name"))
            s.styleName = a->Value;
    }
    // Each marker element becomes the next level, so document order sets the level numbers.
    // Markers after the 32nd level are ignored.
    for (const auto &c : node.Items)
        if (c->HasName("marker") && s.levels.size() < 32) {
            // The level is added first and filled in place. If ReadListLevel throws, the partly
            // read level remains in the style.
            s.levels.emplace_back();
            ReadListLevel(*c, s.levels.back(), files);
        }
}

void WriteListStyle(TXMLTag &node, const ListStyle &s, bool saveStyleNames, bool saveImgToFiles, const QString &baseFilePath)
{
    // Only the non-standard case is written, which relies on ListStyle being standard by default.
    if (!s.standard)
        node.Attr.Add(QStringLiteral("standard"), QStringLiteral("0"));
    // A temporary default style supplies the name to compare with, so an unchanged name is left
    // out even when names are saved.
    if (saveStyleNames && s.styleName != ListStyle().styleName)
        node.Attr.Add(QStringLiteral("name"), s.styleName);
    // One marker element per level, in level order. The level numbers are not stored, and the
    // reader rebuilds them from the sequence.
    for (const ListLevel &l : s.levels)
        WriteListLevel(*node.Items.Add(QStringLiteral("marker"), &node, node.Tree), l, saveImgToFiles, baseFilePath);
}

// ---------------------------------------------------------------- section

namespace {

// The map for cases where section numbers and sheet numbers are the same: n = 3 gives 0, 1, 2.
std::vector<int> identity(size_t n)
{
    std::vector<int> m(n);
    for (size_t i = 0; i < n; ++i)
        m[i] = int(i);
    return m;
}

// Numbers outside the map are returned unchanged, so a reference of -1 stays -1. With the map 4,
// 0, number 1 becomes 0 and number 7 stays 7.
int remap(int no, const std::vector<int> &map)
{
    return no >= 0 && no < int(map.size()) ? map[size_t(no)] : no;
}

// Merge: an equal style of the sheet (the same number preferred) or a new one.
template <typename Style, typename Norm>
void mergeInto(std::vector<Style> &sheet, std::vector<Style> &read, std::vector<int> &map, Norm normalise,
               bool lists = false)
{
    // Filled with -1 up front because normalise may look up entries of this same map. During the
    // pass, a reference to the style itself or to a later one therefore becomes -1, while earlier
    // ones already have their final number.
    map.assign(read.size(), -1);
    // One flag per sheet style, set once a numbered list from the section has been matched to it
    // or added as it.
    std::vector<bool> takenByNumbered(sheet.size(), false);
    for (size_t i = 0; i < read.size(); ++i) {
        Style s = read[i];
        normalise(s);
        // Applies to lists only. A sheet list already taken by a numbered list is refused, so two
        // equal numbered lists in the section remain two separate styles. Bullet lists may share
        // one.
        auto usable = [&](size_t k) { return !(lists && k < takenByNumbered.size() && takenByNumbered[k]); };
        int found = -1;
        // The style at the same position is tried before the search, which keeps numbers unchanged
        // when the sheet contains equal styles more than once.
        if (i < sheet.size() && sheet[i] == s && usable(i))
            found = int(i);
        for (size_t k = 0; found < 0 && k < sheet.size(); ++k)
            if (sheet[k] == s && usable(k))
                found = int(k);
        // A style with no equal is appended, so existing sheet numbers stay valid. It is marked
        // non-standard, whatever the file said.
        if (found < 0) {
            s.standard = false;
            sheet.push_back(s);
            found = int(sheet.size()) - 1;
            // Keeps the flags as long as the sheet. Without it, the write to takenByNumbered below
            // would go past the end for an added list.
            takenByNumbered.push_back(false);
        }
        map[i] = found;
        // The check is made at compile time because this template is also used for text and
        // paragraph styles, and the loop needs the levels of a ListStyle.
        if constexpr (std::is_same_v<Style, ListStyle>) {
            for (const ListLevel &l : s.levels)
                if (l.isNumbered() || l.listType == ListType::ImageListCounter)
                    takenByNumbered[size_t(found)] = true;
        }
    }
}

} // namespace

void ReadStyleSection(const TXMLTag *style, StyleSheet &sheet, TStyleLoadingMode mode, TRVXMLStyleMaps &maps,
                      const TRVXMLFiles &files, QStringList *warnings)
{
    // Cleared first because the mapping mode appends to them, so a reused struct would otherwise
    // keep entries from an earlier load.
    maps.Text.clear();
    maps.Para.clear();
    maps.List.clear();
    // With nothing to apply, the sheet is not changed and content numbers are taken as sheet
    // numbers.
    if (mode == slmIgnore || !style) {
        maps.Text = identity(sheet.textStyles.size());
        maps.Para = identity(sheet.paraStyles.size());
        maps.List = identity(sheet.listStyles.size());
        return;
    }
    // The two selection colours are applied in every mode that gets this far, even when styles are
    // only mapped. An absent attribute keeps the sheet's colour.
    if (const TXMLAttr *a = style->Attr.Find(QStringLiteral("inactiveselcolor")))
        sheet.inactiveSelColor = readColor(a->Value);
    if (const TXMLAttr *a = style->Attr.Find(QStringLiteral("inactiveseltextcolor")))
        sheet.inactiveSelTextColor = readColor(a->Value);

    // Limit for each kind separately. Further elements are skipped, so the maps have no entries
    // for them.
    constexpr size_t kMaxStyles = 4096;
    // Parsing goes into local vectors, so an exception from a list picture leaves the sheet's
    // style vectors as they were.
    std::vector<TextStyle> texts;
    std::vector<ParaStyle> paras;
    std::vector<ListStyle> lists;
    for (const auto &c : style->Items) {
        if (c->HasName("font") && texts.size() < kMaxStyles) {
            texts.emplace_back();
            ReadTextStyle(*c, texts.back());
        } else if (c->HasName("para") && paras.size() < kMaxStyles) {
            paras.emplace_back();
            ReadParaStyle(*c, paras.back());
        } else if (c->HasName("list") && lists.size() < kMaxStyles) {
            lists.emplace_back();
            ReadListStyle(*c, lists.back(), files);
        }
    }

    switch (mode) {
    case slmReplace:
        // A view always keeps at least one text and one paragraph style: an
        // empty collection leaves the sheet's styles of that kind in place.
        if (!texts.empty())
            sheet.textStyles = std::move(texts);
        else if (warnings)
            warnings->append(QStringLiteral("Style section without text styles: text styles kept"));
        if (!paras.empty())
            sheet.paraStyles = std::move(paras);
        else if (warnings)
            warnings->append(QStringLiteral("Style section without paragraph styles: paragraph styles kept"));
        // Lists have no minimum, so a section without list styles empties the sheet's lists.
        sheet.listStyles = std::move(lists);
        // Covers the remaining case in which the section brought no styles of a kind and the sheet
        // had none to keep.
        if (sheet.textStyles.empty())
            sheet.textStyles.emplace_back();
        if (sheet.paraStyles.empty())
            sheet.paraStyles.emplace_back();
        // After replacement the section's order is the sheet's order. Where styles were kept, the
        // map covers those instead, which is why the sizes are taken from the sheet.
        maps.Text = identity(sheet.textStyles.size());
        maps.Para = identity(sheet.paraStyles.size());
        maps.List = identity(sheet.listStyles.size());
        break;
    // Example with a sheet of three text styles and two new ones, where read style 0 names style 1
    // as its next. Style 0 is appended as number 3 with a next number of -1, style 1 becomes
    // number 4, and the later loop then changes that -1 to 4.
    case slmMerge: {
        // References to other styles are renumbered through the maps before comparing.
        mergeInto(sheet.textStyles, texts, maps.Text, [&](TextStyle &s) { s.nextStyleNo = remap(s.nextStyleNo, maps.Text); });
        mergeInto(sheet.paraStyles, paras, maps.Para, [&](ParaStyle &s) { s.nextParaNo = remap(s.nextParaNo, maps.Para); });
        // List styles have no renumbering to do before the comparison, so the normaliser is empty.
        // The last argument turns on the rule that keeps numbered lists apart.
        mergeInto(sheet.listStyles, lists, maps.List, [](ListStyle &) {}, true);
        // Appended styles may refer to read styles that came after them.
        for (size_t i = 0; i < texts.size(); ++i)
            if (maps.Text[i] >= 0 && !sheet.textStyles[size_t(maps.Text[i])].standard)
                sheet.textStyles[size_t(maps.Text[i])].nextStyleNo = remap(texts[i].nextStyleNo, maps.Text);
        // Starts again from the number as read, not from the one stored during merging, because
        // that may have been reduced to -1. By now the map is complete.
        for (size_t i = 0; i < paras.size(); ++i)
            if (maps.Para[i] >= 0 && !sheet.paraStyles[size_t(maps.Para[i])].standard)
                sheet.paraStyles[size_t(maps.Para[i])].nextParaNo = remap(paras[i].nextParaNo, maps.Para);
        break;
    }
    // The sheet's styles are not changed in this mode. Each read style is only matched to an
    // existing one, and differences in its formatting are lost.
    case slmMap: {
        // Returns the index of the accepted candidate with the highest similarity, or -1 if none
        // is accepted. The strict comparison means that the earliest of several equal scores wins.
        auto best = [](const auto &candidates, const auto &s, auto accept) {
            int found = -1, score = -1;
            for (size_t k = 0; k < candidates.size(); ++k) {
                if (!accept(candidates[k]))
                    continue;
                const int sc = similarity(candidates[k], s);
                if (sc > score) {
                    score = sc;
                    found = int(k);
                }
            }
            return found;
        };
        for (const TextStyle &s : texts) {
            // The conditions are relaxed step by step: same jump and unicode, then jump alone,
            // then unicode alone, then any style. Jump comes before unicode, so a link is matched
            // to a link style whenever the sheet has one, even if another style looks more
            // similar.
            int f = best(sheet.textStyles, s, [&](const TextStyle &c) { return c.jump == s.jump && c.unicode == s.unicode; });
            if (f < 0)
                f = best(sheet.textStyles, s, [&](const TextStyle &c) { return c.jump == s.jump; });
            if (f < 0)
                f = best(sheet.textStyles, s, [&](const TextStyle &c) { return c.unicode == s.unicode; });
            if (f < 0)
                f = best(sheet.textStyles, s, [](const TextStyle &) { return true; });
            // A failed search gives number 0, so the text map has no negative entries in this
            // mode.
            maps.Text.push_back(std::max(0, f));
        }
        for (const ParaStyle &s : paras)
            maps.Para.push_back(std::max(0, best(sheet.paraStyles, s, [](const ParaStyle &) { return true; })));
        for (const ListStyle &s : lists) {
            const int f = best(sheet.listStyles, s, [](const ListStyle &) { return true; });
            // Unlike the other two kinds, -1 is kept when no list style matches, for instance when
            // the sheet has no lists. Users of the list map must expect it.
            maps.List.push_back(f);
        }
        break;
    }
    // Already handled by the early return, and listed so that the switch covers each loading mode.
    case slmIgnore: break;
    }
}

void WriteStyleSection(TXMLTag &style, const StyleSheet &sheet, bool saveStyleNames, bool saveImgToFiles,
                       const QString &baseFilePath)
{
    // Both selection colours are written without comparison to a default, so loading the section
    // sets them explicitly.
    style.Attr.Add(QStringLiteral("inactiveselcolor"), colorText(sheet.inactiveSelColor));
    style.Attr.Add(QStringLiteral("inactiveseltextcolor"), colorText(sheet.inactiveSelTextColor));
    // The elements carry no number. Their order within each kind is the numbering that content
    // refers to, so no style may be skipped or moved here.
    for (const TextStyle &s : sheet.textStyles)
        WriteTextStyle(*style.Items.Add(QStringLiteral("font"), &style, style.Tree), s, saveStyleNames);
    for (const ParaStyle &s : sheet.paraStyles)
        WriteParaStyle(*style.Items.Add(QStringLiteral("para"), &style, style.Tree), s, saveStyleNames);
    // With saveImgToFiles set, writing the lists also saves marker images as files through
    // baseFilePath, so this step can do more than change the XML tree.
    for (const ListStyle &s : sheet.listStyles)
        WriteListStyle(*style.Items.Add(QStringLiteral("list"), &style, style.Tree), s, saveStyleNames, saveImgToFiles,
                       baseFilePath);
}
