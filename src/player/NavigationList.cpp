/*
 * Turns a server's navigation document into a TNavigationList. ReadNavigationList parses the text,
 * picks one of three readers by the root tag, and that reader sets the list's kind and settings
 * before readItems builds one record per "ex" child. The readers differ in which attributes they
 * take and in how they understand "lastcorrect", but in each a score of -1 stands for no usable
 * result.
 */
#include "player/NavigationList.h"

#include "platform/xml/XmlDom.h"
#include "problem/AttrParsers.h"

namespace {

int intAttr(const xml::XmlElement &e, const char *name, int def) { return AttrToInt(e.attribute(name), def); }
bool boolAttr(const xml::XmlElement &e, const char *name, bool def) { return AttrToBool(e.attribute(name), def); }

// "lastcorrect" of a plain list: a decimal integer, -1 otherwise.
double integerScore(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Text such as "0.5" is not an integer and so gives -1, not a rounded score.
    const int v = t.toInt(&ok, 10); // QString::toInt is locale-free
    return ok ? double(v) : -1.0;
}

// "lastcorrect" of a test or homework: a number with a decimal point.
double realScore(const QString &text)
{
    if (auto v = ParseAttrFloat(text))
        return *v;
    return -1.0;
}

template <typename ReadItem>
void readItems(const xml::XmlElement &root, TNavigationList &list, ReadItem readItem)
{
    // Counts only "ex" elements, from 0, so other children between them leave no gap in the
    // positions.
    int position = 0;
    for (const xml::XmlElement &ex : root.childElements()) {
        if (!ex.hasTag("ex"))
            continue;
        auto info = std::make_unique<TQMXExerciseInfo>();
        info->Position = position++;
        readItem(ex, *info);
        // Each record has its own allocation, so pointers to it stay valid when the vector grows
        // or the list is moved.
        list.items.push_back(std::move(info));
    }
}

void readPlain(const xml::XmlElement &root, TNavigationList &list)
{
    list.kind = TNavigationList::Plain;
    list.useOrdinals = boolAttr(root, "useordinals", false);
    readItems(root, list, [](const xml::XmlElement &ex, TQMXExerciseInfo &info) {
        info.Id = intAttr(ex, "id", -1);
        info.Points = intAttr(ex, "points", 1);
        info.Score = integerScore(ex.attribute("lastcorrect"));
        // In a plain list "lastcorrect" works as a flag: any value from 1 up earns full points.
        // With points 5, a 1 becomes 5, while 0 and -1 stay as they are. Points must therefore be
        // read before this step.
        if (info.Score >= 1)
            info.Score = info.Points;
        info.ObjectiveId = intAttr(ex, "objectiveid", -1);
        info.SectionId = intAttr(ex, "sectionid", -1);
        info.IdAlias = ex.attribute("idalias");
        info.Title = ex.attribute("title");
        info.FullTitle = ex.attribute("fulltitle");
    });
}

void readTest(const xml::XmlElement &root, TNavigationList &list)
{
    list.kind = TNavigationList::Test;
    // Negative time spent is raised to 0, whereas the two limits below keep -1 as their fallback.
    list.timeSpent = std::max(0, intAttr(root, "timespent", 0));
    list.timeLimit = intAttr(root, "timelimit", -1);
    list.warningLimit = intAttr(root, "warninglimit", -1);
    list.showTime = boolAttr(root, "showtime", false);
    list.profView = boolAttr(root, "profview", false);
    list.usePlainText = boolAttr(root, "useplaintext", false);
    list.handedIn = root.attribute("handedin");
    list.partialCredit = boolAttr(root, "partialcredit", false);
    readItems(root, list, [](const xml::XmlElement &ex, TQMXExerciseInfo &info) {
        info.Id = intAttr(ex, "id", -1);
        // Kept as sent, fractions included; unlike in a plain list, it is not scaled to the item's
        // points.
        info.Score = realScore(ex.attribute("lastcorrect"));
        info.Points = intAttr(ex, "points", 1);
        info.Essay = boolAttr(ex, "essay", false);
        info.Graded = boolAttr(ex, "graded", false);
        info.ExerciseId = intAttr(ex, "exerciseid", -1);
        info.ChapterId = intAttr(ex, "chapterid", -1);
        info.SectionId = intAttr(ex, "sectionid", -1);
    });
}

void readHomework(const xml::XmlElement &root, TNavigationList &list)
{
    list.kind = TNavigationList::Homework;
    list.partialCredit = boolAttr(root, "partialcredit", false);
    list.noRetries = boolAttr(root, "noretries", false);
    readItems(root, list, [](const xml::XmlElement &ex, TQMXExerciseInfo &info) {
        info.Id = intAttr(ex, "id", -1);
        // Homework items carry a single id that serves as both; a test reads "exerciseid"
        // separately.
        info.ExerciseId = info.Id;
        info.ChapterId = intAttr(ex, "chapterid", -1);
        info.SectionId = intAttr(ex, "sectionid", -1);
        info.Score = realScore(ex.attribute("lastcorrect"));
        bool ok = false;
        const int inProgress = ex.attribute("inprogress").trimmed().toInt(&ok, 10);
        // Text that is not an integer counts as 0 here, not as the -1 used for scores and ids.
        info.InProgress = ok ? inProgress : 0;
        info.Points = intAttr(ex, "points", 1);
        info.IdAlias = ex.attribute("idalias");
        info.Title = ex.attribute("title");
        info.FullTitle = ex.attribute("fulltitle");
    });
}

} // namespace

TNavigationList ReadNavigationList(const QByteArray &document)
{
    xml::XmlParseOptions options;
    // Caps the document at 16 MiB before any record is built from it.
    options.maxBytes = 16 * 1024 * 1024;
    const xml::XmlDocument doc = xml::XmlDocument::parse(document, options);
    const xml::XmlElement root = doc.documentElement();
    if (root.isNull())
        throw ENavigationListError(QStringLiteral("Navigation XML contains no root node"));
    TNavigationList list;
    // The root tag alone decides the reader; an unknown one raises an error instead of returning
    // an empty list.
    if (root.hasTag("navigation"))
        readPlain(root, list);
    else if (root.hasTag("testresults"))
        readTest(root, list);
    else if (root.hasTag("HomeworkResults"))
        readHomework(root, list);
    else
        throw ENavigationListError(QStringLiteral("Navigation XML contains unknown root node <%1>").arg(root.tagName()));
    return list;
}
