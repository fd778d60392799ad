/*
 * Works out what a list marker displays. Resolving a marker moves on the counter kept for its list
 * and level in the layout environment, gathers the numbers of the levels above, and then expands
 * the level's format string with them or picks a picture. Each call changes those shared counters,
 * so resolving a marker twice or out of order shifts the numbers that follow.
 */
#include "platform/richview/RVListMarker.h"

namespace rv::detail {

namespace {

QString romanNumber(int n, bool upper)
{
    // Numerals cover 1 to 3999; other values are shown as decimal digits.
    if (n <= 0 || n >= 4000)
        return QString::number(n);
    // The values run from large to small with the subtractive pairs among them, so taking the
    // largest that fits is enough: 1994 gives m, cm, xc, iv.
    static const int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
    static const char *names[] = {"m", "cm", "d", "cd", "c", "xc", "l", "xl", "x", "ix", "v", "iv", "i"};
    QString r;
    for (int i = 0; i < 13; ++i)
        while (n >= values[i]) {
            r += QLatin1String(names[i]);
            n -= values[i];
        }
    return upper ? r.toUpper() : r;
}

QString alphaNumber(int n, bool upper)
{
    if (n <= 0)
        return QString::number(n);
    QString r;
    while (n > 0) {
        // There is no zero digit, so n is lowered before each division: 28 becomes 27, giving "b"
        // and leaving 1, which gives "a", hence "ab".
        --n;
        r.prepend(QChar(char16_t((upper ? u'A' : u'a') + n % 26)));
        n /= 26;
    }
    return r;
}

QString numberText(const ListLevel &lv, int n)
{
    switch (lv.listType) {
    case ListType::LowerAlpha: return alphaNumber(n, false);
    case ListType::UpperAlpha: return alphaNumber(n, true);
    case ListType::LowerRoman: return romanNumber(n, false);
    case ListType::UpperRoman: return romanNumber(n, true);
    default: return QString::number(n);
    }
}

// The text of a list marker: bullets show their format text; numbered levels
// replace "%N:s" (or "%N") with the counter of level N.
QString markerText(const ListStyle &ls, int level, const std::vector<int> &counts)
{
    const ListLevel &lv = ls.levels[size_t(level)];
    const QString fmt = lv.formatStringW.isEmpty() ? lv.formatString : lv.formatStringW;
    if (!lv.isNumbered() || lv.listType == ListType::ImageListCounter)
        return lv.listType == ListType::Bullet || lv.listType == ListType::UnicodeBullet ? fmt : QString();
    QString out;
    for (int i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == u'%' && i + 1 < fmt.size() && fmt[i + 1].isDigit()) {
            int j = i + 1;
            int n = 0;
            while (j < fmt.size() && fmt[j].isDigit())
                n = n * 10 + fmt[j++].digitValue();
            if (j + 1 < fmt.size() && fmt[j] == u':' && fmt[j + 1] == u's')
                j += 2;
            // N counts levels from 0: at level 1 with counts 2 and 3, "%0:s.%1:s" gives "2.3" in
            // decimal. A reference to a deeper level adds nothing.
            if (n <= level && n < int(ls.levels.size()))
                out += numberText(ls.levels[size_t(n)], counts[size_t(n)]);
            // The loop's own ++i then lands on the first character after the placeholder.
            i = j - 1;
        } else {
            out += fmt[i];
        }
    }
    return out;
}

} // namespace

ListMarker ListMarker::resolve(const MarkerItem &m, LayoutEnv &env)
{
    ListMarker info;
    const ListStyle *ls = env.sheet.list(m.listNo);
    if (!ls || ls->levels.empty())
        return info;
    const int level = std::clamp(m.level, 0, int(ls->levels.size()) - 1);
    const ListLevel &lv = ls->levels[size_t(level)];
    info.level = &lv;
    std::vector<int> counts(ls->levels.size(), 0);
    for (size_t l = 0; l < ls->levels.size(); ++l) {
        auto key = std::make_pair(m.listNo, int(l));
        if (int(l) == level) {
            int &c = env.lists.counters[key];
            // A counter of 0 means the level has not begun and takes the level's start value; a
            // reset takes the marker's own.
            c = (m.reset || c == 0) ? (m.reset ? m.startFrom : ls->levels[l].startFrom) : c + 1;
            counts[l] = c;
        } else if (int(l) < level) {
            // A parent level without a marker so far shows as 1, but its stored counter stays 0,
            // so its first marker still begins at the start value.
            counts[l] = std::max(1, env.lists.counters[key]);
        } else if (lv.levelReset) {
            env.lists.counters.erase(key); // deeper levels restart under a new parent
        }
    }
    info.text = markerText(*ls, level, counts);
    if (lv.listType == ListType::Picture)
        info.image = lv.picture.image;
    else if ((lv.listType == ListType::ImageList || lv.listType == ListType::ImageListCounter) && lv.imageList) {
        int idx = lv.imageIndex;
        // The first number shows imageIndex itself: with index 5, a count of 3 picks image 7.
        if (lv.listType == ListType::ImageListCounter)
            idx += counts[size_t(level)] - 1;
        info.image = lv.imageList->image(idx);
    }
    return info;
}

QFont ListMarker::font(const ListLevel &lv, int dpi)
{
    QFont f(lv.font.name);
    // Points to pixels: 12 points at 96 dpi make 16. Qt needs a pixel size above zero.
    f.setPixelSize(std::max(1, int(std::lround(lv.font.size * dpi / 72.0))));
    f.setBold(lv.font.bold);
    f.setItalic(lv.font.italic);
    f.setUnderline(lv.font.underline);
    f.setStrikeOut(lv.font.strikeOut);
    return f;
}

} // namespace rv::detail
