/*
 * Keeps the shape rows in a table whose index is the object kind, with a parallel list of the
 * folders that registered them. Register fills a place or notes a refusal, and the lookups go
 * through OfObjectKind, which hides places still blank. Both lists must keep the same length, as
 * one index serves both. The state lives in function-local statics, so it exists from first use.
 */
#include "graphing/tools/DrawnShapeKinds.h"
#include "graphing/tools/GraphObjects.h"

#include <algorithm>
#include <utility>

namespace {

// A deque: rows handed out stay where they are while more are added.
std::deque<TDrawnShapeKind> &rows()
{
    static std::deque<TDrawnShapeKind> table;
    return table;
}

// The shape folder that registered each place's row (index = object
// kind), empty when none was named.
std::vector<QString> &folders()
{
    static std::vector<QString> list;
    return list;
}

// The folder whose rows are being registered (ScopedFolder).
QString &currentFolder()
{
    static QString name;
    return name;
}

// Case matters here, unlike in KindsOfWord; neither pointer may be null.
bool same(const char *a, const char *b) { return QLatin1String(a) == QLatin1String(b); }

QStringList &refusals()
{
    static QStringList list;
    return list;
}

// A place kept for a built-in shape whose folder has not registered yet.
bool blank(const TDrawnShapeKind &row) { return !row.createObject; }

// Handles null or empty names, since a row may be refused for lacking them, and returns -1 so that
// Register can pass it straight on.
int refuse(const TDrawnShapeKind &row, const QString &why)
{
    const QString word = row.word && *row.word ? QString::fromLatin1(row.word) : QStringLiteral("(no word)");
    const QString tool = row.toolName && *row.toolName ? QString::fromLatin1(row.toolName) : QStringLiteral("(no tool name)");
    refusals() << QStringLiteral("the row \"%1\" (%2) was refused: %3").arg(word, tool, why);
    return -1;
}

static_assert(okPolygon + 1 == DrawnShapes::kBuiltInKinds, "every built-in shape has a kept place");

} // namespace

namespace DrawnShapes {

int Register(const TDrawnShapeKind &row)
{
    // This comes first because the comparisons below need real strings, and a row without
    // createObject would look blank. createEdit may stay null.
    if (!row.word || !*row.word || !row.toolName || !*row.toolName || !row.createObject || !row.createTool)
        return refuse(row, QStringLiteral("it needs a word, a tool name, a drawn-object maker and a tool maker"));
    auto &table = rows();
    // The row already there wins, and its place is returned even if the new row asks for another
    // kind.
    for (size_t i = 0; i < table.size(); ++i)
        if (!blank(table[i]) && same(table[i].word, row.word) && same(table[i].toolName, row.toolName))
            return int(i);
    // A shape without a place of its own never takes a built-in one, even
    // while that one's folder has not registered yet.
    size_t place = size_t(row.kind);
    // In an empty registry the search stops at once at 14; places 0 to 13 are then created blank
    // for the built-in shapes.
    if (row.kind < 0) {
        place = size_t(kBuiltInKinds);
        while (place < table.size() && !blank(table[place]))
            ++place;
    }
    if (place < table.size() && !blank(table[place])) {
        const QString holder = folders()[place];
        return refuse(row, QStringLiteral("its place %1 is held by \"%2\" (%3)%4")
                               .arg(place)
                               .arg(QLatin1String(table[place].word), QLatin1String(table[place].toolName),
                                    holder.isEmpty() ? QString() : QStringLiteral(" of shape folder \"%1\"").arg(holder)));
    }
    // Checked before the table grows, so an oversized kind cannot enlarge it.
    if (place >= size_t(kMaxKinds))
        return refuse(row, QStringLiteral("the registry holds at most %1 shapes").arg(kMaxKinds));
    if (place >= table.size()) {
        table.resize(place + 1);
        folders().resize(place + 1);
    }
    table[place] = row;
    folders()[place] = currentFolder();
    // The row may have come in with -1, so the stored copy gets its real place.
    table[place].kind = int(place);
    return int(place);
}

QStringList TakeRefusals() { return std::exchange(refusals(), QStringList()); }

// The previous name is kept and put back by the destructor, so scopes can nest.
ScopedFolder::ScopedFolder(const char *name)
    : m_previous(std::exchange(currentFolder(), QString::fromLatin1(name)))
{
}

ScopedFolder::~ScopedFolder() { currentFolder() = m_previous; }

ScopedEmptyRegistry::ScopedEmptyRegistry()
{
    // Swapping moves no row in memory, which keeps pointers to the rows set aside valid.
    m_setAside.swap(rows());
    m_folders.swap(folders());
    m_refusals = TakeRefusals();
}

ScopedEmptyRegistry::~ScopedEmptyRegistry()
{
    // Rows registered during the scope end up in the member and die with it, and refusals noted
    // meanwhile are dropped.
    m_setAside.swap(rows());
    m_folders.swap(folders());
    refusals() = m_refusals;
}

bool UnregisterLast(int kind)
{
    if (kind < 0 || kind != Count() - 1)
        return false;
    rows().pop_back();
    // Blank places left at the end go too: removing a lone row at place 14 brings the count from
    // 15 back to 0.
    while (!rows().empty() && blank(rows().back()))
        rows().pop_back();
    folders().resize(rows().size());
    return true;
}

int Count() { return int(rows().size()); }

const TDrawnShapeKind *OfObjectKind(int kind)
{
    return kind >= 0 && kind < Count() && !blank(rows()[size_t(kind)]) ? &rows()[size_t(kind)] : nullptr;
}

// Tool kinds 0 and 1 map to -1 and so give nullptr; tool kind 2 is object kind 0.
const TDrawnShapeKind *OfTool(int toolKind) { return OfObjectKind(ObjectKindOfTool(toolKind)); }

// Runs through the places in ascending order, so KindOfWord gets the lowest place that holds the
// word.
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
    // Variants sharing a word appear once, in the spelling of the lowest place.
    for (const TDrawnShapeKind &row : rows())
        if (!blank(row) && !words.contains(QLatin1String(row.word), Qt::CaseInsensitive))
            words << QString::fromLatin1(row.word);
    return words;
}

} // namespace DrawnShapes
