#include "graphing/tools/DrawnShapeKinds.h"

#include <algorithm>
#include <deque>

namespace {

// A deque: rows handed out stay where they are while more are added.
std::deque<TDrawnShapeKind> &rows()
{
    static std::deque<TDrawnShapeKind> table;
    return table;
}

bool same(const char *a, const char *b) { return QLatin1String(a) == QLatin1String(b); }

// A place kept for a built-in shape whose folder has not registered yet.
bool blank(const TDrawnShapeKind &row) { return !row.createObject; }

} // namespace

namespace DrawnShapes {

int Register(const TDrawnShapeKind &row)
{
    if (!row.word || !*row.word || !row.toolName || !row.createObject || !row.createTool)
        return -1;
    auto &table = rows();
    for (size_t i = 0; i < table.size(); ++i)
        if (!blank(table[i]) && same(table[i].word, row.word) && same(table[i].toolName, row.toolName))
            return int(i);
    const size_t place = row.kind >= 0 ? size_t(row.kind)
                                       : size_t(std::find_if(table.begin(), table.end(), blank) - table.begin());
    if (row.kind >= 0 && place < table.size() && !blank(table[place]))
        return -1;
    if (place >= size_t(kMaxKinds))
        return -1;
    if (place >= table.size())
        table.resize(place + 1);
    table[place] = row;
    table[place].kind = int(place);
    return int(place);
}

bool UnregisterLast(int kind)
{
    if (kind < 0 || kind != Count() - 1)
        return false;
    rows().pop_back();
    while (!rows().empty() && blank(rows().back()))
        rows().pop_back();
    return true;
}

int Count() { return int(rows().size()); }

const TDrawnShapeKind *OfObjectKind(int kind)
{
    return kind >= 0 && kind < Count() && !blank(rows()[size_t(kind)]) ? &rows()[size_t(kind)] : nullptr;
}

const TDrawnShapeKind *OfTool(int toolKind) { return OfObjectKind(ObjectKindOfTool(toolKind)); }

std::vector<int> KindsOfWord(const QString &word)
{
    std::vector<int> kinds;
    for (int i = 0; i < Count(); ++i)
        if (const TDrawnShapeKind *row = OfObjectKind(i); row && word.compare(QLatin1String(row->word), Qt::CaseInsensitive) == 0)
            kinds.push_back(i);
    return kinds;
}

int KindOfWord(const QString &word)
{
    const std::vector<int> kinds = KindsOfWord(word);
    return kinds.empty() ? -1 : kinds.front();
}

QString WordOf(int objectKind)
{
    const TDrawnShapeKind *row = OfObjectKind(objectKind);
    return row ? QString::fromLatin1(row->word) : QString();
}

QStringList Words()
{
    QStringList words;
    for (const TDrawnShapeKind &row : rows())
        if (!blank(row) && !words.contains(QLatin1String(row.word), Qt::CaseInsensitive))
            words << QString::fromLatin1(row.word);
    return words;
}

} // namespace DrawnShapes
