/*
 * Turns the "styles" section into entries of the problem's style sheet and back. Reading first
 * cuts the sheet down to its standard styles, then builds each font or para element on a copy of
 * its base and overrides what the element gives. Writing first normalises names and picks a base
 * for each style, then writes mainly the values that differ from that base. The two directions
 * depend on each other: an attribute left out by the writer must get the same value back from the
 * reader's default, so a change to one side needs its match in the other.
 */
#include "problem/QMXStyleSection.h"

#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"
#include "richtext/RVXMLValues.h"

#include <QSet>

using namespace rv;

// A plain pointer taken from the problem's smart pointer, which stays the owner. Null also when
// the section belongs to no problem.
rv::StyleSheet *TQMXStyleSection::Sheet()
{
    TQMXProblem *p = GetProblem();
    return p ? p->Styles().get() : nullptr;
}

// Removing a style moves the later ones up, so a style number taken before the reset may mean
// another style afterwards.
void ResetStyles(StyleSheet *sheet)
{
    if (!sheet)
        return;
    // The prefix is compared with case, unlike style names elsewhere in this code.
    auto keep = [](const auto &s) { return s.standard && !s.styleName.startsWith(QLatin1String("EX_")); };
    std::erase_if(sheet->textStyles, [&](const TextStyle &s) { return !keep(s); });
    std::erase_if(sheet->paraStyles, [&](const ParaStyle &s) { return !keep(s); });
}

namespace {

// An attribute that is present and not empty.
std::optional<QString> given(const xml::XmlElement &e, const char *name)
{
    auto v = e.attributeIfPresent(name);
    if (v && !v->isEmpty())
        return v;
    return std::nullopt;
}

// The field's present value is handed over as the default, so what was copied from the base stands
// when the attribute is left out.
void readInt(const xml::XmlElement &e, const char *name, int &v) { v = AttrToInt(e.attribute(name), v); }
void readColor(const xml::XmlElement &e, const char *name, Color &v) { v = AttrToColor(e.attribute(name), v); }
void readGivenFlag(const xml::XmlElement &e, const char *name, bool &v)
{
    // An empty attribute counts as missing and leaves the flag as it was.
    if (auto t = given(e, name))
        v = AttrToBool(*t, v);
}

void readFont(const xml::XmlElement &e, StyleSheet &sheet)
{
    TextStyle s;
    // The base is looked up in the sheet being filled, so it can be a standard style or a font
    // read earlier in the section, but not a later one. With a base of size 10 and an element
    // giving just size 12, all else comes from the base. Without a usable base the style starts
    // from the TextStyle defaults.
    const int base = sheet.findTextStyleByName(e.attribute("base"));
    if (!e.attribute("base").isEmpty() && base >= 0) {
        s = sheet.textStyles[size_t(base)];
        // The copy brings the base's standard mark along. If it stayed, WriteXml would skip this
        // style and ResetStyles could keep it for the next problem.
        s.standard = false;
    }
    // Without a name the style keeps that of its base until NormalizeStyleNames gives it one of
    // its own.
    if (auto v = given(e, "name"))
        s.styleName = *v;
    if (auto v = given(e, "fontname"))
        s.fontName = *v;
    readColor(e, "backcolor", s.backColor);
    readInt(e, "charscale", s.charScale);
    readInt(e, "charspacing", s.charSpacing);
    // A charset name that is not known leaves the base's charset in place.
    if (auto c = rvxml::charsetFromName(e.attribute("charset")))
        s.charset = *c;
    readColor(e, "color", s.color);
    readInt(e, "nextstyleno", s.nextStyleNo);
    readInt(e, "size", s.size);
    // Keeps the size within 1 to 1638: a size of 0 becomes 1 and 5000 becomes 1638.
    s.size = std::clamp(s.size, 1, 1638);
    readGivenFlag(e, "bold", s.bold);
    readGivenFlag(e, "italic", s.italic);
    readGivenFlag(e, "underline", s.underline);
    readGivenFlag(e, "strikeout", s.strikeOut);
    readGivenFlag(e, "overline", s.overline);
    readGivenFlag(e, "allcaps", s.allCaps);
    s.unicode = AttrToBool(e.attribute("unicode"), s.unicode);
    readInt(e, "vshift", s.vShift);
    // Styles are appended in document order, which fixes their numbers and lets later elements use
    // this one as their base.
    sheet.textStyles.push_back(s);
}

// The position of a word is its Alignment value, in reading and in writing: "center" is at 2 and
// is cast to Alignment(2). The order here must therefore follow the enum, as it must in the two
// lists below.
const QStringList &alignWords()
{
    static const QStringList w{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center"), QStringLiteral("justify")};
    return w;
}
const QStringList &spacingWords()
{
    static const QStringList w{QStringLiteral("percent"), QStringLiteral("absolute")};
    return w;
}
const QStringList &borderWords()
{
    static const QStringList w{QStringLiteral("none"), QStringLiteral("single"), QStringLiteral("double"),
                               QStringLiteral("triple"), QStringLiteral("thickinside"), QStringLiteral("thickoutside")};
    return w;
}

void readPara(const xml::XmlElement &e, StyleSheet &sheet)
{
    ParaStyle s;
    // The base is found and copied as in readFont, including the cleared standard mark, which
    // would otherwise keep the style from being written.
    const int base = sheet.findParaStyleByName(e.attribute("base"));
    if (!e.attribute("base").isEmpty() && base >= 0) {
        s = sheet.paraStyles[size_t(base)];
        s.standard = false;
    }
    if (auto v = given(e, "name"))
        s.styleName = *v;
    s.alignment = Alignment(AttrToEnum(e.attribute("align"), alignWords(), int(s.alignment)));
    readInt(e, "firstindent", s.firstIndent);
    readInt(e, "leftindent", s.leftIndent);
    readInt(e, "rightindent", s.rightIndent);
    readInt(e, "spacebefore", s.spaceBefore);
    readInt(e, "spaceafter", s.spaceAfter);
    readInt(e, "linespacing", s.lineSpacing);
    s.lineSpacingType = LineSpacingType(AttrToEnum(e.attribute("linespacingtype"), spacingWords(), int(s.lineSpacingType)));
    readInt(e, "nextparano", s.nextParaNo);
    readGivenFlag(e, "nowrap", s.noWrap);
    // These two flags fall back to false, not to the base's value, because the writer puts them
    // out whenever they are set. A style without the flag on a base that has it is thus read back
    // correctly.
    s.keepLinesTogether = AttrToBool(e.attribute("keeplinestogether"), false);
    s.keepWithNext = AttrToBool(e.attribute("keepwithnext"), false);
    readColor(e, "backcolor", s.background.color);
    readInt(e, "backleftoffset", s.background.borderOffsets.left);
    readInt(e, "backrightoffset", s.background.borderOffsets.right);
    readInt(e, "backtopoffset", s.background.borderOffsets.top);
    readInt(e, "backbottomoffset", s.background.borderOffsets.bottom);
    readColor(e, "bordercolor", s.border.color);
    s.border.style = BorderStyle(AttrToEnum(e.attribute("borderstyle"), borderWords(), int(s.border.style)));
    readInt(e, "borderwidth", s.border.width);
    readInt(e, "borderintwidth", s.border.internalWidth);
    readInt(e, "borderleftoffset", s.border.borderOffsets.left);
    readInt(e, "borderrightoffset", s.border.borderOffsets.right);
    readInt(e, "bordertopoffset", s.border.borderOffsets.top);
    readInt(e, "borderbottomoffset", s.border.borderOffsets.bottom);
    s.border.visibleBorders.left = AttrToBool(e.attribute("borderleftvisible"), s.border.visibleBorders.left);
    s.border.visibleBorders.right = AttrToBool(e.attribute("borderrightvisible"), s.border.visibleBorders.right);
    s.border.visibleBorders.top = AttrToBool(e.attribute("bordertopvisible"), s.border.visibleBorders.top);
    s.border.visibleBorders.bottom = AttrToBool(e.attribute("borderbottomvisible"), s.border.visibleBorders.bottom);
    for (const xml::XmlElement &t : e.childElements("tab")) {
        TabStop tab;
        // A missing or empty position keeps the default of TabStop, while text that is not an
        // integer throws and ends the reading of the whole section. The styles added before it
        // stay in the sheet.
        if (auto v = given(t, "position")) {
            auto n = ParseAttrInteger(*v);
            if (!n)
                throw EQMXConvertError(QStringLiteral("'%1' is not a valid integer value").arg(*v));
            tab.position = *n;
        }
        // Position 0, "left", is the fallback; the writer relies on this when it leaves out the
        // align attribute of a left tab.
        static const QStringList tabWords{QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("center")};
        tab.align = TabAlign(AttrToEnum(t.attribute("align"), tabWords, 0));
        if (auto v = given(t, "leader"))
            tab.leader = *v;
        s.tabs.push_back(tab);
    }
    sheet.paraStyles.push_back(s);
}

} // namespace

void TQMXStyleSection::ReadXml(const xml::XmlElement &element)
{
    StyleSheet *sheet = Sheet();
    if (!sheet) {
        // The base class holds on to the element, so that WriteXml can put it back when there is
        // no sheet.
        TQMXKeptSection::ReadXml(element);
        return;
    }
    // Without the reset, styles of an earlier reading would stay in the sheet beside the new ones.
    ResetStyles(sheet);
    // Elements are taken in document order, since a style can name an earlier one as its base.
    // Other tags are passed over.
    for (const xml::XmlElement &e : element.childElements()) {
        if (e.hasTag("font"))
            readFont(e, *sheet);
        else if (e.hasTag("para"))
            readPara(e, *sheet);
    }
}

// Walks the styles in sheet order, so an earlier style has first claim on a name. The returned
// base numbers run parallel to the sheet's styles and hold just until styles are added or removed.
// Names are changed in the sheet itself.
TQMXStyleBases NormalizeStyleNames(StyleSheet &sheet)
{
    TQMXStyleBases bases;
    auto run = [](auto &styles, std::vector<int> &base, auto chooseBase) {
        // Holds the final names of the styles handled so far, case-folded so that "Normal" and
        // "normal" count as one name.
        QSet<QString> used;
        base.assign(styles.size(), -1);
        for (size_t i = 0; i < styles.size(); ++i) {
            auto &s = styles[i];
            const QString key = s.styleName.toCaseFolded();
            // A standard style keeps its name unless an earlier style has it; a second one of the
            // same name is renamed below like a style of the problem.
            if (s.standard && !used.contains(key)) {
                used.insert(key);
                continue;
            }
            const int b = chooseBase(int(i));
            base[i] = b;
            const QString baseName = styles[size_t(b)].styleName;
            QString stripped = s.styleName;
            // Reduces the name to the part compared with the base: first everything up to the last
            // colon or backslash goes, then everything from the last dot. "Book:Normal.3" becomes
            // "Normal.3" and then "Normal". When neither separator occurs, both searches give -1
            // and nothing is cut.
            const qsizetype cut = std::max(stripped.lastIndexOf(QLatin1Char(':')), stripped.lastIndexOf(QLatin1Char('\\')));
            if (cut >= 0)
                stripped = stripped.mid(cut + 1);
            const qsizetype dot = stripped.lastIndexOf(QLatin1Char('.'));
            if (dot >= 0)
                stripped = stripped.left(dot);
            // The name stays whole, prefix and number included, when its reduced form equals the
            // base's name and no earlier style has it.
            if (!(stripped.compare(baseName, Qt::CaseInsensitive) == 0 && !used.contains(key))) {
                // Takes the lowest free number. After the standard "Normal", a style "Title"
                // becomes "Normal.1"; if a style already called "Normal.1" follows, it finds its
                // name taken and becomes "Normal.2".
                for (int n = 1;; ++n) {
                    const QString candidate = baseName + QLatin1Char('.') + QString::number(n);
                    if (!used.contains(candidate.toCaseFolded())) {
                        s.styleName = candidate;
                        break;
                    }
                }
            }
            used.insert(s.styleName.toCaseFolded());
        }
    };
    auto &t = sheet.textStyles;
    // Style 1 serves as base when the style shares its font name and style 0 does not; otherwise
    // style 0 does. With "Arial" in style 0 and "Courier New" in style 1, a "Courier New" style
    // gets base 1, and its font name need not be written. For styles from number 2 on, either base
    // has been handled before them, so its name is final.
    if (!t.empty())
        run(t, bases.Text, [&](int i) {
            if (t.size() > 1 && t[size_t(i)].fontName.compare(t[0].fontName, Qt::CaseInsensitive) != 0
                && t[size_t(i)].fontName.compare(t[1].fontName, Qt::CaseInsensitive) == 0)
                return 1;
            return 0;
        });
    // Paragraph styles have no such choice: their base is style 0.
    if (!sheet.paraStyles.empty())
        run(sheet.paraStyles, bases.Para, [](int) { return 0; });
    return bases;
}

namespace {

// Writes an attribute when the value differs from the one passed as base, so an absent attribute
// means the inherited value. It refers to the element without owning it and must not outlive it.
struct Diff {
    xml::XmlElement &e;
    void num(const char *name, int v, int base)
    {
        if (v != base)
            e.setAttribute(name, QString::number(v));
    }
    void color(const char *name, Color v, Color base)
    {
        if (v != base)
            e.setAttribute(name, ColorToAttr(v));
    }
    void flag(const char *name, bool v, bool base)
    {
        if (v != base)
            e.setAttribute(name, BoolToAttr(v));
    }
};

} // namespace

void TQMXStyleSection::WriteXml(xml::XmlElement &element)
{
    StyleSheet *sheet = Sheet();
    if (!sheet) {
        TQMXKeptSection::WriteXml(element);
        return;
    }
    // Must come before the loops: it settles the names written below, and its base numbers are
    // indexed by the same i. The sheet must not gain or lose styles until both loops are done.
    const TQMXStyleBases bases = NormalizeStyleNames(*sheet);
    for (size_t i = 0; i < sheet->textStyles.size(); ++i) {
        const TextStyle &s = sheet->textStyles[i];
        // Standard styles are not written, since ResetStyles leaves them in the sheet for the next
        // reading; their names still serve as bases.
        if (s.standard)
            continue;
        // The entry is -1 just for standard styles that kept their name, and those were skipped
        // above; the clamp keeps the index valid in any case.
        const TextStyle &b = sheet->textStyles[size_t(std::max(0, bases.Text[i]))];
        xml::XmlElement e = element.appendElement(QStringLiteral("font"));
        Diff d{e};
        // Name and base are written even when nothing else differs, because the reader needs the
        // base to fill in what is left out.
        e.setAttribute("name", s.styleName);
        e.setAttribute("base", b.styleName);
        if (s.fontName.compare(b.fontName, Qt::CaseInsensitive) != 0)
            e.setAttribute("fontname", s.fontName);
        d.color("backcolor", s.backColor, b.backColor);
        d.num("charscale", s.charScale, b.charScale);
        d.num("charspacing", s.charSpacing, 0);
        // A charset for which no name is known cannot be expressed in the attribute and is left
        // out.
        if (s.charset != b.charset && !rvxml::charsetName(s.charset).isEmpty())
            e.setAttribute("charset", rvxml::charsetName(s.charset));
        d.color("color", s.color, b.color);
        d.num("nextstyleno", s.nextStyleNo, b.nextStyleNo);
        d.num("size", s.size, b.size);
        d.flag("bold", s.bold, b.bold);
        d.flag("italic", s.italic, b.italic);
        d.flag("underline", s.underline, b.underline);
        d.flag("strikeout", s.strikeOut, b.strikeOut);
        d.flag("overline", s.overline, b.overline);
        d.flag("allcaps", s.allCaps, b.allCaps);
        d.flag("unicode", s.unicode, b.unicode);
        d.num("vshift", s.vShift, b.vShift);
    }
    for (size_t i = 0; i < sheet->paraStyles.size(); ++i) {
        const ParaStyle &s = sheet->paraStyles[i];
        if (s.standard)
            continue;
        // Same scheme as for the fonts: the base supplies the values that are not written.
        const ParaStyle &b = sheet->paraStyles[size_t(std::max(0, bases.Para[i]))];
        xml::XmlElement e = element.appendElement(QStringLiteral("para"));
        Diff d{e};
        e.setAttribute("name", s.styleName);
        e.setAttribute("base", b.styleName);
        // The word is looked up by enum value, the reverse of the search in readPara.
        if (s.alignment != b.alignment)
            e.setAttribute("align", alignWords().value(int(s.alignment)));
        d.num("firstindent", s.firstIndent, b.firstIndent);
        d.num("leftindent", s.leftIndent, b.leftIndent);
        d.num("rightindent", s.rightIndent, b.rightIndent);
        d.num("spacebefore", s.spaceBefore, b.spaceBefore);
        d.num("spaceafter", s.spaceAfter, b.spaceAfter);
        d.num("linespacing", s.lineSpacing, b.lineSpacing);
        if (s.lineSpacingType != b.lineSpacingType)
            e.setAttribute("linespacingtype", spacingWords().value(int(s.lineSpacingType)));
        d.num("nextparano", s.nextParaNo, b.nextParaNo);
        d.flag("nowrap", s.noWrap, b.noWrap);
        // Compared with false instead of the base, to match the reader's fixed default. If these
        // were written as differences, a flag shared with the base would be lost on reading.
        if (s.keepLinesTogether)
            e.setAttribute("keeplinestogether", QStringLiteral("1"));
        if (s.keepWithNext)
            e.setAttribute("keepwithnext", QStringLiteral("1"));
        d.color("backcolor", s.background.color, b.background.color);
        d.num("backleftoffset", s.background.borderOffsets.left, b.background.borderOffsets.left);
        d.num("backrightoffset", s.background.borderOffsets.right, b.background.borderOffsets.right);
        d.num("backtopoffset", s.background.borderOffsets.top, b.background.borderOffsets.top);
        d.num("backbottomoffset", s.background.borderOffsets.bottom, b.background.borderOffsets.bottom);
        d.color("bordercolor", s.border.color, b.border.color);
        if (s.border.style != b.border.style)
            e.setAttribute("borderstyle", borderWords().value(int(s.border.style)));
        d.num("borderwidth", s.border.width, b.border.width);
        d.num("borderintwidth", s.border.internalWidth, b.border.internalWidth);
        d.num("borderleftoffset", s.border.borderOffsets.left, b.border.borderOffsets.left);
        d.num("borderrightoffset", s.border.borderOffsets.right, b.border.borderOffsets.right);
        d.num("bordertopoffset", s.border.borderOffsets.top, b.border.borderOffsets.top);
        d.num("borderbottomoffset", s.border.borderOffsets.bottom, b.border.borderOffsets.bottom);
        d.flag("borderleftvisible", s.border.visibleBorders.left, b.border.visibleBorders.left);
        d.flag("borderrightvisible", s.border.visibleBorders.right, b.border.visibleBorders.right);
        d.flag("bordertopvisible", s.border.visibleBorders.top, b.border.visibleBorders.top);
        d.flag("borderbottomvisible", s.border.visibleBorders.bottom, b.border.visibleBorders.bottom);
        // Tabs are written in full, in their order in the style, and not compared with those of
        // the base.
        for (const TabStop &t : s.tabs) {
            xml::XmlElement te = e.appendElement(QStringLiteral("tab"));
            te.setAttribute("position", QString::number(t.position));
            // Left is the reader's default and needs no attribute.
            if (t.align == TabAlign::Right)
                te.setAttribute("align", QStringLiteral("right"));
            else if (t.align == TabAlign::Center)
                te.setAttribute("align", QStringLiteral("center"));
            if (!t.leader.isEmpty())
                te.setAttribute("leader", t.leader);
        }
    }
}
