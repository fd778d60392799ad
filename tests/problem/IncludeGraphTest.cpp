// The folders of src/ depend one way: platform <- utils <- {equation, expr,
// richtext, graph} <- problem <- {display, answers, graphing, figure} <-
// player. A folder may include its own headers and those of the folders it
// builds on, never a header of a folder above it or beside it. This scans
// every source file's includes, so a new upward include fails here with its
// file and line. The same holds one level down, between the sub-folders of
// graphing. The problem model shows nothing itself: its folder includes no
// header of Qt's widgets module either.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// What each folder may include besides itself.
const std::map<QString, std::set<QString>> &allowed()
{
    static const std::map<QString, std::set<QString>> table = [] {
        std::map<QString, std::set<QString>> t;
        const std::set<QString> base{"platform"};
        const std::set<QString> lower{"platform", "utils"};
        const std::set<QString> model{"platform", "utils", "equation", "expr", "richtext", "graph"};
        std::set<QString> objects = model;
        objects.insert("problem");
        std::set<QString> shell = objects;
        shell.insert({"display", "answers", "graphing", "figure"});
        t["platform"] = {};
        t["utils"] = base;
        for (const char *f : {"equation", "expr", "richtext", "graph"})
            t[f] = lower;
        t["problem"] = model;
        for (const char *f : {"display", "answers", "graphing", "figure"})
            t[f] = objects;
        t["player"] = shell;
        return t;
    }();
    return table;
}

// The sub-folders of graphing and what each may include besides itself and
// the folders below graphing: the drawing tool core (tools), the drawn
// shapes' objects (shapes), XY graphs and plots (xy), then the charts, the
// number line and the drawing grapher, which draw on XY content, and the
// point answers, which plot on XY graphs and number lines. The files at the
// top of graphing register the folder's kinds and may include them all.
const std::map<QString, std::set<QString>> &allowedInGraphing()
{
    static const std::map<QString, std::set<QString>> table = {
        {"tools", {}},
        {"shapes", {"tools"}},
        {"xy", {"tools", "shapes"}},
        {"charts", {"tools", "shapes", "xy"}},
        {"numberline", {"tools", "shapes", "xy"}},
        {"grapher", {"tools", "shapes", "xy"}},
        {"points", {"tools", "shapes", "xy", "numberline"}},
    };
    return table;
}

struct Violation {
    QString file;
    int line;
    QString include;
};

std::vector<Violation> scanSources(const QString &srcDir, int &filesSeen)
{
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*"([a-z]+)/[^"]+")"));
    std::vector<Violation> found;
    filesSeen = 0;
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(srcDir).relativeFilePath(path);
        const QString folder = rel.section(QLatin1Char('/'), 0, 0);
        if (!rel.contains(QLatin1Char('/')))
            continue; // the precompiled header at the top
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        ++filesSeen;
        const auto rules = allowed().find(folder);
        QTextStream in(&f);
        int lineNo = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++lineNo;
            const QRegularExpressionMatch m = includeLine.match(line);
            if (!m.hasMatch())
                continue;
            const QString target = m.captured(1);
            if (target == folder)
                continue;
            if (rules == allowed().end() || !rules->second.count(target))
                found.push_back({rel, lineNo, line.trimmed()});
        }
    }
    return found;
}

} // namespace

TEST(IncludeGraph, NoFolderIncludesAHeaderOfAFolderAboveOrBesideIt)
{
    int files = 0;
    const std::vector<Violation> found = scanSources(QStringLiteral(QB_SOURCE_DIR), files);
    EXPECT_GT(files, 100) << "the source folder was not found: " << QB_SOURCE_DIR;
    for (const Violation &v : found)
        ADD_FAILURE() << v.file.toStdString() << ":" << v.line << ": " << v.include.toStdString();
}

TEST(IncludeGraph, EveryFolderOfTheSourceTreeHasItsPlace)
{
    QDir src(QStringLiteral(QB_SOURCE_DIR));
    for (const QString &folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(allowed().count(folder)) << "src/" << folder.toStdString() << " is not in the dependency order";
}

TEST(IncludeGraph, TheProblemModelIncludesNoWidgetHeader)
{
    // <QLabel>, <QtWidgets/QLabel> and <QtWidgets> all name a header of the
    // widgets module's include folder (or the folder itself).
    static const QRegularExpression systemInclude(QStringLiteral(R"(^\s*#\s*include\s*<(?:QtWidgets/)?([A-Za-z]+)>)"));
    const QDir widgets(QStringLiteral(QB_QTWIDGETS_DIR));
    ASSERT_TRUE(widgets.exists(QStringLiteral("QWidget"))) << QB_QTWIDGETS_DIR;
    int files = 0;
    QDirIterator it(QStringLiteral(QB_SOURCE_DIR "/problem"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
        ++files;
        QTextStream in(&f);
        for (int lineNo = 1; !in.atEnd(); ++lineNo) {
            const QString line = in.readLine();
            const QRegularExpressionMatch m = systemInclude.match(line);
            if (m.hasMatch() && (m.captured(1) == QLatin1String("QtWidgets") || widgets.exists(m.captured(1))))
                ADD_FAILURE() << "problem/" << QFileInfo(f).fileName().toStdString() << ":" << lineNo << ": "
                              << line.trimmed().toStdString();
        }
    }
    EXPECT_GT(files, 50);
}

TEST(IncludeGraph, GraphingSubFoldersIncludeOnlyThoseBelowThem)
{
    static const QRegularExpression includeLine(QStringLiteral(R"(^\s*#\s*include\s*"graphing/(?:([a-z]+)/)?[^/"]+")"));
    const QDir graphing(QStringLiteral(QB_SOURCE_DIR "/graphing"));
    for (const QString &folder : graphing.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(allowedInGraphing().count(folder))
            << "src/graphing/" << folder.toStdString() << " is not in the graphing order";
    int files = 0;
    QDirIterator it(graphing.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = graphing.relativeFilePath(path);
        const QString folder = rel.contains(QLatin1Char('/')) ? rel.section(QLatin1Char('/'), 0, 0) : QString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
        ++files;
        const auto rules = allowedInGraphing().find(folder);
        QTextStream in(&f);
        for (int lineNo = 1; !in.atEnd(); ++lineNo) {
            const QString line = in.readLine();
            const QRegularExpressionMatch m = includeLine.match(line);
            if (!m.hasMatch() || folder.isEmpty())
                continue; // the folder's registration sees every sub-folder
            const QString target = m.captured(1);
            if (target.isEmpty()) {
                ADD_FAILURE() << "graphing/" << rel.toStdString() << ":" << lineNo
                              << ": includes a header at the top of graphing: " << line.trimmed().toStdString();
                continue;
            }
            if (target == folder)
                continue;
            if (rules == allowedInGraphing().end() || !rules->second.count(target))
                ADD_FAILURE() << "graphing/" << rel.toStdString() << ":" << lineNo << ": "
                              << line.trimmed().toStdString();
        }
    }
    EXPECT_GT(files, 100);
}
