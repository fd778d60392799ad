/*
 * Loads a problem from XML into a set of managers and writes it back from them. A load resets
 * everything, parses the bytes into a source document that objects may keep handles into, then
 * passes each section to its manager and checks the equations of the text. That document must
 * outlive the objects, so teardown frees the managers first. Around this sit a name registry
 * without regard to case, a list of "name=value" meta lines that saving refreshes before it writes
 * them, the message log and one shared tool window.
 */
#include "problem/QMXProblem.h"

#include "problem/QMXKindFormat.h"
#include "problem/QMXMarkupChecks.h"
#include "equation/KXEqDocument.h"
#include "expr/QMXParsedTrees.h"
#include "platform/core/ReadUpTo.h"
#include "platform/text/Cp1252.h"

#include "platform/ui/UiService.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXController.h"
#include "problem/QMXFeedback.h"
#include "problem/QMXLayoutManager.h"
#include "problem/QMXStyleSection.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"
#include "utils/KXQuote.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <dlfcn.h>
#include <vector>

namespace {

// The buttons of a problem whose document has no toolbuttons element; CreateManagers puts them in
// place and ReadToolButtons replaces the whole list.
const QStringList kDefaultToolButtons = {QStringLiteral("over"), QStringLiteral("mnum"), QStringLiteral("super"),
                                         QStringLiteral("abs"),  QStringLiteral("sqrt"), QStringLiteral("nroot"),
                                         QStringLiteral("sub"),  QStringLiteral("pair")};

// The document and a DTD are read whole into memory; beyond these sizes the
// load fails instead of exhausting memory.
constexpr qsizetype kMaxDocumentBytes = 64 * 1024 * 1024;
constexpr qsizetype kMaxDtdBytes = 4 * 1024 * 1024;

// Splits a comma-separated list; an item may be quoted with double quotes
// (two quotes inside stand for one); blanks around items are dropped.
QStringList splitCommaText(const QString &text)
{
    // For example, the text a, "b,c" ,d gives the three items a and b,c and d. Two commas in a row
    // give an empty item between them, but a comma at the very end adds none. A quote left open
    // takes the rest of the text.
    QStringList items;
    qsizetype i = 0, n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            // Text between a closing quote and the next comma is dropped.
            while (i < n && text[i] != QLatin1Char(','))
                ++i;
        } else {
            qsizetype start = i;
            while (i < n && text[i] != QLatin1Char(','))
                ++i;
            item = text.mid(start, i - start).trimmed();
        }
        items.append(item);
        if (i < n && text[i] == QLatin1Char(','))
            ++i;
    }
    return items;
}

QString joinCommaText(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items) {
        // An empty item is quoted because splitCommaText drops an empty last item: "a," reads as
        // one item, a,"" as two. Blanks at the ends need quotes because they would be trimmed. The
        // item say "hi" becomes "say ""hi""".
        bool quote = item.isEmpty() || item.contains(QLatin1Char(',')) || item.contains(QLatin1Char('"')) ||
                     item != item.trimmed();
        if (quote) {
            QString q = item;
            q.replace(QLatin1String("\""), QLatin1String("\"\""));
            out.append(QLatin1Char('"') + q + QLatin1Char('"'));
        } else {
            out.append(item);
        }
    }
    return out.join(QLatin1Char(','));
}

// The file-name part of a system identifier, whatever separators it uses;
// empty when there is none worth opening.
QString fileNamePart(const QString &systemId)
{
    QString name = systemId;
    // The later of the two separators counts, and -1 from both means the whole text is the name.
    // In a/b\c.dtd they stand at 1 and 3, so the name is c.dtd. A text that ends in a separator
    // gives an empty name.
    qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        name = name.mid(cut + 1);
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        return {};
    return name;
}

std::array<int, 4> parseVersion(const QString &text)
{
    // "4.1" gives {4, 1, 0, 0}: absent parts and parts that are not integers count as 0, and parts
    // after the fourth are ignored. Arrays compare part by part from the left, so versions can be
    // compared directly.
    std::array<int, 4> v{0, 0, 0, 0};
    const QStringList parts = text.split(QLatin1Char('.'));
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        v[i] = ParseAttrInteger(parts[i]).value_or(0);
    return v;
}

} // namespace

// The position of a word is the number of its TQMXProblemType value: reading casts the position to
// the type and writing looks the word up by it. Reordering the words would change what a document
// means.
const QStringList &ProblemTypeWords()
{
    static const QStringList words = {QStringLiteral("exercise"), QStringLiteral("guided"), QStringLiteral("sample"),
                                      QStringLiteral("socratic")};
    return words;
}

// Ordered like TCurrencyType, since ReadXml casts the position found here and the writers index
// the list with Currency.
const QStringList &CurrencyWords()
{
    static const QStringList words = {QStringLiteral("dollar"), QStringLiteral("pound"), QStringLiteral("euro"),
                                      QStringLiteral("yen")};
    return words;
}

const QStringList &UsingInitialValuesWords()
{
    static const QStringList words = {QStringLiteral("random"), QStringLiteral("default"), QStringLiteral("randomic"),
                                      QStringLiteral("custom")};
    return words;
}

// The index of an entry is its bit in QuestionTypesSet, so "Numeric" at index 1 is the bit of
// value 2. Documents store the codes, not the bits; a changed code is no longer recognised in
// existing documents.
const TQMXQuestionInfo QuestionTypes[QuestionTypeCount] = {
    {"SA", "Short Answer"},       {"Numeric", "Numeric"},         {"MC", "Multiple choice"},
    {"TF", "True/False"},         {"Graphing", "Graphing"},       {"DrawGraph", "Draw Graph"},
    {"ModelGraph", "Model Graph"}, {"DataGraph", "Data Graph"},    {"PointPlot", "Point Plotting"},
    {"Timeline", "Timeline"},     {"Fillin", "Fill-in-the-blank"}, {"Essay", "Essay"},
    {"Table", "Table"},           {"Journal", "Journal Entries"}, {"Taccount", "T-Accounts"},
    {"Finstat", "Fin. Statements"}, {"Workbooks", "Workbooks"},
};

// ---- construction and reset ----

TQMXProblem::TQMXProblem() : TQMXElement(nullptr)
{
    CreateManagers();
}

TQMXProblem::~TQMXProblem()
{
    // The tool window goes before the objects, as it was bound to one of them as its content.
    CloseToolWindow();
    delete m_messages;
    m_messages = nullptr;
    // The managers go first (the object manager frees every named object),
    // while the document their elements may point into still exists.
    FreeManagers();
}

void TQMXProblem::CreateManagers()
{
    // Both the constructor and Reset come through here, so a new problem and a reset one start
    // with the same managers, buttons and multiplier.
    m_windowManager = std::make_unique<TQMXWindowManager>(this);
    m_layoutManager = std::make_unique<TQMXLayoutManager>(this);
    m_controller = std::make_unique<TQMXController>(this);
    m_objectManager = std::make_unique<TQMXObjectManager>(this);
    m_styles = std::make_unique<TQMXStyleSection>(this);
    m_registry.clear();
    m_meta.clear();
    ToolButtons = kDefaultToolButtons;
    PointMultiplier = 1.0;
}

void TQMXProblem::FreeManagers()
{
    // The current step is forgotten before its owner is freed. Each reset() sets the pointer to
    // null before it deletes the manager, so code that runs during the teardown finds no manager
    // rather than a half-freed one. The registry holds plain pointers to elements and is emptied
    // once they are gone.
    CurrentStep = nullptr;
    m_windowManager.reset();
    m_layoutManager.reset();
    m_controller.reset();
    m_objectManager.reset();
    m_styles.reset();
    m_registry.clear();
    m_meta.clear();
}

void TQMXProblem::AssignStyle(const rv::StyleSheet &sheet)
{
    // A copy of the sheet is kept, so later changes to the caller's sheet have no effect here.
    // Every Reset hands it to ResetStyles, as a null pointer while none was assigned.
    m_styleSheet = std::make_shared<rv::StyleSheet>(sheet);
}

void TQMXProblem::Reset()
{
    // In edit mode the log runs on across loads.
    if (!Modes.EditMode)
        m_log.clear();
    FreeManagers();
    // Texts parsed for this document are not kept for the next.
    qmxForgetParsedTrees(m_exprContext.get());
    // The document goes once nothing refers into it; none is made in its
    // place until the next load.
    {
        const xml::XmlDocument gone(std::move(m_source));
    }
    delete m_messages;
    m_messages = nullptr;
    CreateManagers();
    ResetStyles(m_styleSheet.get());
    InitialValueIndex = -1;
    CustomInitialValue = -1;
    AnswerStats.Clear();
    QuestionTypesSet = 0;
    Numbers.SICommaChar = QLatin1Char(' ');
    // Everything the next document sets when it says so starts from its
    // default, so nothing of the previous problem leaks into this one.
    ProblemType = qmxExercise;
    ShowToolButtons = false;
    AuthorVersion = {0, 0, 0, 0};
    AtLeastVersion4 = true;
    // The steps went with the managers; the flow starts afresh.
    State = psNotStarted;
    CurrentStep = nullptr;
    Tries = 0;
    SavedStepName.clear();
    SavedState = psNotStarted;
    SavedTries = 0;
    SavedDetours.clear();
    SocraticSteps.reset();
    ResetSocraticProgress();
    ClearSocraticPoints();
    ClearSocraticValues();
    HintPlaybackLog.clear();
}

// ---- loading ----

void TQMXProblem::LoadFromFile(const QString &fileName)
{
    // A file that cannot be opened throws before Reset runs, so the problem loaded earlier stays
    // in place apart from this flag.
    ReviewDataLoaded = false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QbException(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    LoadFromStream(file);
}

void TQMXProblem::LoadFromStream(QIODevice &stream)
{
    // One byte beyond the limit is asked for, so a document that is too long can be told from one
    // of exactly the allowed size instead of being cut short unnoticed.
    QByteArray bytes = ReadUpTo(stream, kMaxDocumentBytes + 1);
    LoadFromBytes(bytes);
}

void TQMXProblem::LoadFromBytes(const QByteArray &bytes)
{
    // The reset comes before the parse, so a document that cannot be read leaves an empty problem,
    // not the previous one.
    Reset();
    ReviewDataLoaded = false;
    // The starting choice; a "useiv" meta value in the document switches it to a custom one during
    // ReadXml.
    UsingInitialValues = qmxRandomValues;
    Messages().clear();

    xml::XmlParseOptions options;
    options.maxBytes = kMaxDocumentBytes;
    // Whether the text has equations to check is noted while parsing, so
    // a problem without one is not walked for them.
    bool hasEquations = true;
    options.watchTag = "qmxsym";
    options.tagSeen = &hasEquations;
    // The loaded document is only read (objects keep handles into it).
    options.compactText = true;
    options.onIssue = [this](const xml::XmlParseIssue &issue) { DomError(issue); };
    options.dtdResolver = [this](const QString &systemId, const QString &) { return ResolveDtd(systemId); };

    // Authors copy text from web pages, where "&#146;" is a closing quote,
    // not the control U+0092 that XML makes of it: such references are read
    // as the characters they stand for on the web.
    m_source = xml::XmlDocument::parse(Cp1252::controlReferencesAsCharacters(bytes), options);
    xml::XmlElement root = m_source.documentElement();
    if (root.isNull() || !root.hasTag("qmx"))
        RaiseParseError(QStringLiteral("QMX is not a valid format"));
    // Clears the flag however ReadXml ends. ReadXml can throw, for instance on a "useiv" value
    // that is not an integer, and a flag left set would make a later direct ReadXml skip the
    // equation checks.
    struct Reading {
        bool &flag;
        ~Reading() { flag = false; }
    } reading{m_readingWithoutEquations};
    m_readingWithoutEquations = !hasEquations;
    ReadXml(root);
}

QString TQMXProblem::ModuleFolder()
{
    // dladdr finds the loaded module that holds this function's own address. In a shared library
    // that gives the library's folder, which may differ from the program's; the program's folder
    // is the fallback.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&TQMXProblem::ModuleFolder), &info) && info.dli_fname && *info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

// The document type definition is the one file a document may make us read.
// The document names it, but never chooses where it comes from: either the
// shell's `DTDPath`, or a file of the same file name in our own folder.
std::optional<QByteArray> TQMXProblem::ResolveDtd(const QString &systemId)
{
    QString path;
    // A set DTDPath replaces the document's identifier entirely. Without it, an identifier such as
    // ../../x/qmx.dtd is looked up as qmx.dtd in the module's folder.
    if (!DTDPath.isEmpty()) {
        path = DTDPath;
    } else {
        QString name = fileNamePart(systemId);
        path = name.isEmpty() ? QString() : QDir(ModuleFolder()).filePath(name);
    }
    QFile file(path);
    // The tests run in order, the first that fails gives the reason, and the size is asked of an
    // open file. An empty reason means that the file can be read.
    QString failure;
    if (path.isEmpty())
        failure = QStringLiteral("No file name in the system identifier \"%1\"").arg(systemId);
    else if (!file.open(QIODevice::ReadOnly))
        failure = file.errorString();
    else if (file.size() > kMaxDtdBytes)
        failure = QStringLiteral("File is too large");
    if (!failure.isEmpty()) {
        // Both texts go in through one arg() call, so a percent sign followed by a digit in the
        // path is not taken for a place to fill. The user is told here, and the parser gets no
        // definition.
        Ui::service().messageDlg(QStringLiteral("Error opening DTD file: %1\r\n%2").arg(path, failure), MsgKind::Error,
                                 mbOK);
        return std::nullopt;
    }
    return file.readAll();
}

namespace {

// The equations of the author's text: "qmxsym" elements anywhere (steps,
// messages, choices), in document order; one inside another is part of it.
std::vector<xml::XmlElement> textEquations(const xml::XmlElement &root)
{
    // A root that is itself an equation contains all others, so it is the whole answer. This also
    // lets the walk up the parents below stop at the root without testing it.
    if (root.hasTag("qmxsym"))
        return {root};
    std::vector<xml::XmlElement> found;
    for (const xml::XmlElement &equation : root.elementsByTagName("qmxsym")) {
        bool inner = false;
        // The text of an outer equation includes that of the inner ones, so listing an inner one
        // as well would check the same text twice.
        for (xml::XmlNode up = equation.parent(); !inner && up && !(up == root); up = up.parent())
            inner = up.toElement().hasTag("qmxsym");
        if (!inner)
            found.push_back(equation);
    }
    return found;
}

// The equations longer than the equation reader takes: each shows as
// "!!ERROR", so the author hears of them at load.
QString tooLongEquations(const std::vector<xml::XmlElement> &equations)
{
    int count = 0;
    qsizetype longest = 0;
    for (const xml::XmlElement &equation : equations) {
        // A text of exactly the limit passes. With a limit of L, texts of L, L+5 and L+9
        // characters give a count of 2 and a longest of L+9, reported in a single warning.
        const qsizetype length = equation.textContent().size();
        if (length > TKXEqDocument::kMaxParsedLength) {
            ++count;
            longest = std::max(longest, length);
        }
    }
    if (count == 0)
        return {};
    return QStringLiteral("%1 equation(s) in the text (<qmxsym>) longer than the %2 characters an equation may have "
                          "(the longest has %3); they show as !!ERROR.")
        .arg(count)
        .arg(TKXEqDocument::kMaxParsedLength)
        .arg(longest);
}

// An equation of the text that the equation reader cannot read (a command
// the markup does not have, a brace left open) shows as "!!ERROR": named at
// load, once an equation, quoting its head.
QStringList equationFaults(const std::vector<xml::XmlElement> &equations)
{
    QStringList said;
    QSet<QString> seen;
    for (const xml::XmlElement &equation : equations) {
        const QString text = equation.textContent();
        // tooLongEquations has already reported these.
        if (text.size() > TKXEqDocument::kMaxParsedLength)
            continue;
        const QString why = EquationMarkupFault(text);
        if (why.isEmpty())
            continue;
        // The head and the reason are filled in together, so an equation that contains "%2" is
        // quoted as it stands.
        const QString line = QStringLiteral("The equation \"%1\" in the text (<qmxsym>) %2; it shows as !!ERROR.")
                                 .arg(QuotedHead(text.trimmed()), why);
        // Inserting into the set does not tell whether the line was new, but the size does.
        // Equations with the same head and the same reason give the same line and are named once;
        // the list keeps the order of the document.
        const qsizetype before = seen.size();
        seen.insert(line);
        if (seen.size() != before)
            said << line;
    }
    return said;
}

} // namespace

void TQMXProblem::ReadXml(const xml::XmlElement &root)
{
    Version = root.attribute("version");
    Currency = TCurrencyType(AttrToEnum(root.attribute("currency"), CurrencyWords(), currDollar));
    Unroll = AttrToBool(root.attribute("unroll"), false);

    // Sections may come in any order: each is read as it is met, and whatever needs more than one
    // of them waits until after the loop.
    for (xml::XmlNode node = root.firstChild(); node; node = node.nextSibling()) {
        xml::XmlElement e = node.toElement();
        if (e.isNull())
            ReportUnknownNode(node);
        else if (e.hasTag("windows"))
            m_windowManager->ReadXml(e);
        else if (e.hasTag("layout"))
            m_layoutManager->ReadXml(e);
        else if (e.hasTag("controller"))
            m_controller->ReadXml(e);
        else if (e.hasTag("objects"))
            m_objectManager->ReadXml(e);
        else if (e.hasTag("meta"))
            ReadMeta(e);
        else if (e.hasTag("toolbuttons"))
            ReadToolButtons(e);
        else if (e.hasTag("styles"))
            m_styles->ReadXml(e);
        else
            ReportUnknownNode(node);
    }
    // Misspelt attributes and elements of the document's own parts.
    CheckDocumentFormat(*this, root);
    // The window manager orders its steps by the controller's display order
    // once both are read.
    m_windowManager->ReorderSteps();
    // LoadFromBytes sets the flag during its own call when the parser saw no equation, which saves
    // a walk through the whole tree.
    const std::vector<xml::XmlElement> equations =
        m_readingWithoutEquations ? std::vector<xml::XmlElement>() : textEquations(root);
    if (const QString warning = tooLongEquations(equations); !warning.isEmpty())
        AddWarning(warning);
    for (const QString &warning : equationFaults(equations))
        AddWarning(warning);
    // The host reads the objects' meta values (a popup step's web address)
    // as soon as the problem is loaded, not only from a saved document.
    m_objectManager->UpdateMeta();
}

void TQMXProblem::ReadMeta(const xml::XmlElement &element)
{
    const QString name = element.attribute("name");
    const QString value = element.attribute("value");
    if (name.isEmpty() || value.isEmpty())
        return;
    // The problem type lives in ProblemType and is not added to the meta lines; WriteMeta makes
    // its line again on saving.
    if (name.compare(QLatin1String("problemtype"), Qt::CaseInsensitive) == 0) {
        ProblemType = TQMXProblemType(AttrToEnum(value, ProblemTypeWords(), qmxExercise));
        return;
    }
    SetMetaValue(name, value);
    if (name.compare(QLatin1String("atversion"), Qt::CaseInsensitive) == 0) {
        // "3.9" becomes {3, 9, 0, 0}, which is below {4, 0, 0, 0} and turns AtLeastVersion4 off;
        // "4" is equal and keeps it on. In edit mode the flag stays as Reset left it, whatever
        // version the document states.
        AuthorVersion = parseVersion(value);
        if (!Modes.EditMode)
            AtLeastVersion4 = AuthorVersion >= std::array<int, 4>{4, 0, 0, 0};
    } else if (name.compare(QLatin1String("qtype"), Qt::CaseInsensitive) == 0) {
        SetQuestionTypesText(value);
    } else if (name.compare(QLatin1String("useiv"), Qt::CaseInsensitive) == 0) {
        std::optional<std::int32_t> v = ParseAttrInteger(value);
        // A value that is not an integer ends the whole load with an exception; the sections read
        // before it stay in the problem.
        if (!v)
            throw EQMXConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value));
        CustomInitialValue = *v;
        UsingInitialValues = qmxCustomInitialValues;
    } else if (name.compare(QLatin1String("notest"), Qt::CaseInsensitive) == 0 && !IsAttrBoolWord(value)) {
        AddWarning(QStringLiteral("The document: ") +
                   NotYesOrNo(QStringLiteral("value=\"%1\" of <meta name=\"%2\">").arg(value, name)));
    }
}

void TQMXProblem::ReadToolButtons(const xml::XmlElement &element)
{
    const QString names = element.attribute("names");
    // An element with empty names means no buttons at all, which differs from a document without
    // the element, where the defaults stay. WriteToolButtons writes the names even when empty, so
    // the difference survives a save.
    ToolButtons = names.isEmpty() ? QStringList() : splitCommaText(names);
    ShowToolButtons = AttrToBool(element.attribute("show"), false);
}

// ---- writing ----

void TQMXProblem::WriteXml(xml::XmlElement &root)
{
    // The version written is fixed and does not depend on the Version that was read. Currency and
    // unroll are written when they differ from what ReadXml assumes without them.
    root.setAttribute("version", QStringLiteral("1.0"));
    if (Currency != currDollar)
        root.setAttribute("currency", CurrencyWords().value(Currency));
    if (Unroll)
        root.setAttribute("unroll", QStringLiteral("1"));
    WriteMeta(root);

    xml::XmlElement tb = root.appendElement(QStringLiteral("toolbuttons"));
    WriteToolButtons(tb);
    xml::XmlElement styles = root.appendElement(QStringLiteral("styles"));
    m_styles->WriteXml(styles);
    xml::XmlElement objects = root.appendElement(QStringLiteral("objects"));
    m_objectManager->WriteXml(objects);
    xml::XmlElement windows = root.appendElement(QStringLiteral("windows"));
    m_windowManager->WriteXml(windows);
    xml::XmlElement layout = root.appendElement(QStringLiteral("layout"));
    m_layoutManager->WriteXml(layout);
    xml::XmlElement controller = root.appendElement(QStringLiteral("controller"));
    m_controller->WriteXml(controller);
}

void TQMXProblem::WriteMeta(xml::XmlElement &root)
{
    // Entries under "url." are dropped first, so those saved are the ones UpdateMeta sets again
    // below, and none is left from an earlier state. Going backwards keeps the indexes right while
    // lines are removed.
    for (qsizetype i = m_meta.size() - 1; i >= 0; --i)
        if (m_meta[i].startsWith(QLatin1String("url."), Qt::CaseInsensitive))
            m_meta.removeAt(i);

    SetMetaValue(QStringLiteral("problemtype"), ProblemTypeWords().value(ProblemType));
    if (ProblemType == qmxSocraticEx)
        SetMetaValue(QStringLiteral("notest"), QStringLiteral("yes"));
    QStringList tags = m_objectManager->ObjectTags();
    // Sorting makes the line independent of the order in which the manager lists the tags. With no
    // tags the joined text is empty, and SetMetaValue then removes the line.
    std::sort(tags.begin(), tags.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    SetMetaValue(QStringLiteral("objects"), tags.join(QLatin1Char(',')));
    SetMetaValue(QStringLiteral("currency"), CurrencyWords().value(Currency));
    SetMetaValue(QStringLiteral("qtype"), GetQuestionTypesText());
    // This must come before the loop, which writes the lines as they are then.
    m_objectManager->UpdateMeta();

    for (const QString &line : std::as_const(m_meta)) {
        // The name ends at the first "=", so a value may contain more of them: "note=a=b" is
        // written as the name note and the value a=b.
        qsizetype eq = line.indexOf(QLatin1Char('='));
        xml::XmlElement meta = root.appendElement(QStringLiteral("meta"));
        meta.setAttribute("name", line.left(eq));
        meta.setAttribute("value", line.mid(eq + 1).remove(QLatin1Char('\r')));
    }
}

void TQMXProblem::WriteToolButtons(xml::XmlElement &element)
{
    element.setAttribute("names", joinCommaText(ToolButtons));
    if (ShowToolButtons)
        element.setAttribute("show", QStringLiteral("1"));
}

QByteArray TQMXProblem::SaveToBytes(bool indent)
{
    // Saving builds a new document and leaves the loaded one, with the handles into it, as it was.
    // The meta lines of the problem itself are refreshed on the way.
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot(QStringLiteral("qmx"));
    WriteXml(root);
    return doc.toByteArray(indent);
}

bool TQMXProblem::OwnsSourceNode(const xml::XmlNode &node) const
{
    // Compares the documents behind the handles. The null tests keep a node without a document
    // from matching a problem that has none loaded.
    return !node.isNull() && !m_source.isNull() && node.ownerDocument() == m_source.raw();
}

// ---- element operations passed on ----

QList<TQMXElement *> TQMXProblem::SectionOwners() const
{
    // The managers that hear of step changes and of clearing the undo; the style section is not
    // among them.
    return {m_windowManager.get(), m_layoutManager.get(), m_controller.get(), m_objectManager.get()};
}

TQMXElement *TQMXProblem::WindowManager() const { return m_windowManager.get(); }
// Null while the object manager is being freed, so callers during teardown must expect it.
TQMXProblemComponentHolder *TQMXProblem::ComponentHolder() const
{
    return m_objectManager ? m_objectManager->Holder() : nullptr;
}
TQMXElement *TQMXProblem::LayoutManager() const { return m_layoutManager.get(); }
TQMXElement *TQMXProblem::Controller() const { return m_controller.get(); }

void TQMXProblem::Clear()
{
    // Closed before the objects it may show are cleared. Unlike Reset, this keeps the managers,
    // the meta lines, the styles and the source document.
    CloseToolWindow();
    m_windowManager->Clear();
    m_controller->Clear();
    m_objectManager->Clear();
    m_layoutManager->Clear();
    ClearSocraticValues();
}

void TQMXProblem::StepNameChanged(const QString &oldName, const QString &newName)
{
    for (TQMXElement *e : SectionOwners())
        e->StepNameChanged(oldName, newName);
}

void TQMXProblem::StepDeleted(const QString &name)
{
    for (TQMXElement *e : SectionOwners())
        e->StepDeleted(name);
}

void TQMXProblem::ClearUndo()
{
    for (TQMXElement *e : SectionOwners())
        e->ClearUndo();
}

void TQMXProblem::ObjectNameChanged(const QString &oldName, const QString &newName)
{
    m_windowManager->ObjectNameChanged(oldName, newName);
    m_objectManager->ObjectNameChanged(oldName, newName);
}

void TQMXProblem::ImportFromExercise(TQMXProblem *exercise)
{
    m_objectManager->ImportFromExercise(exercise);
    m_windowManager->ImportFromExercise(exercise);
}

// ---- registry ----

void TQMXProblem::RenameElement(TQMXElement *element, const QString &newName)
{
    // A name that differs from the present one in case alone counts as the same, and the element
    // keeps its old spelling.
    if (newName.compare(element->m_name, Qt::CaseInsensitive) == 0)
        return;
    const QString key = newName.toCaseFolded();
    // The test comes before any change, so after the exception both the element and the registry
    // are as they were.
    if (!newName.isEmpty() && m_registry.contains(key))
        throw QbException(QStringLiteral("Element with name %1 already exists.").arg(newName));
    const QString oldName = element->m_name;
    if (!oldName.isEmpty()) {
        auto it = m_registry.find(oldName.toCaseFolded());
        // The entry is removed if it belongs to this element, so another element registered under
        // that name is not lost.
        if (it != m_registry.end() && it.value() == element)
            m_registry.erase(it);
    }
    element->m_name = newName;
    if (!newName.isEmpty())
        m_registry.insert(key, element);
    // Sent once the registry knows the new name, so a receiver can already look it up. Renaming
    // "S1" to "S2" drops the key "s1", adds "s2" and then reports the change. A first name, or a
    // name taken away, is not a rename and sends nothing.
    if (!oldName.isEmpty() && !newName.isEmpty())
        StepNameChanged(oldName, newName);
}

TQMXElement *TQMXProblem::FindElement(const QString &name) const
{
    // Null for an unknown name, and for an empty one, since RenameElement registers no empty
    // names.
    return m_registry.value(name.toCaseFolded(), nullptr);
}

TQMXElement *TQMXProblem::FindStep(const QString &name) const
{
    TQMXElement *e = FindElement(name);
    return e && e->IsStep() ? e : nullptr;
}

void TQMXProblem::UnregisterElement(TQMXElement *element)
{
    if (!element || element->m_name.isEmpty())
        return;
    // Must be called while the element still has its name, which is the key; the name itself is
    // left in place.
    auto it = m_registry.find(element->m_name.toCaseFolded());
    if (it != m_registry.end() && it.value() == element)
        m_registry.erase(it);
}

// ---- messages and log ----

QStringList &TQMXProblem::Messages()
{
    // The list is made on first use. Reset and the destructor delete it, so a reference from here
    // must not be kept across a load.
    if (!m_messages)
        m_messages = new QStringList;
    return *m_messages;
}

namespace {
// One listener for the whole process, shared by all problems.
TQMXProblem::LogListener g_logListener = nullptr;
}

TQMXProblem::LogListener TQMXProblem::SetLogListener(LogListener listener)
{
    // The caller gets the previous listener and can put it back when done.
    const LogListener before = g_logListener;
    g_logListener = listener;
    return before;
}

void TQMXProblem::SetLogWindow(QObject *window, std::function<void(const QString &line)> append)
{
    m_logWindow = window;
    // Without a window the function is dropped as well, together with whatever it captured.
    m_logAppend = window ? std::move(append) : nullptr;
}

void TQMXProblem::LogMessage(const QString &text, bool separator)
{
    // The listener gets the bare text, without the time and without separator lines.
    if (g_logListener && !text.isEmpty())
        g_logListener(text);
    // A call with "Saved" and a separator at 14:03:04 adds an empty line, then "2:03:04 PM", a tab
    // and "Saved", each to the log and to the window if there is one.
    auto append = [this](const QString &line) {
        m_log.append(line);
        if (m_logWindow && m_logAppend)
            m_logAppend(line);
    };
    if (separator)
        append(QString());
    // The long time format of US conventions: 2:03:04 PM.
    append(text.isEmpty() ? QString()
                          : QLocale::c().toString(QTime::currentTime(), QStringLiteral("h:mm:ss AP")) +
                                QLatin1Char('\t') + text);
}

// ---- meta values ----

QString TQMXProblem::MetaValue(const QString &name) const
{
    for (const QString &line : m_meta) {
        qsizetype eq = line.indexOf(QLatin1Char('='));
        // The "=" must stand right where the name ends, so asking for "url" does not find a line
        // that starts with "url.x=". For "qtype=MC" the position is 5, the length of "qtype", and
        // the value is MC.
        if (eq == name.size() && line.startsWith(name, Qt::CaseInsensitive))
            return line.mid(eq + 1);
    }
    return {};
}

void TQMXProblem::SetMetaValue(const QString &name, const QString &value)
{
    // A known name keeps its place in the list and takes the new spelling. The loop ends at the
    // first match, so the removal cannot upset the index.
    for (qsizetype i = 0; i < m_meta.size(); ++i) {
        qsizetype eq = m_meta[i].indexOf(QLatin1Char('='));
        if (eq == name.size() && m_meta[i].startsWith(name, Qt::CaseInsensitive)) {
            if (value.isEmpty())
                m_meta.removeAt(i);
            else
                m_meta[i] = name + QLatin1Char('=') + value;
            return;
        }
    }
    // An empty value means no value, as in the document, where the reader
    // ignores it.
    if (!value.isEmpty())
        m_meta.append(name + QLatin1Char('=') + value);
}

void TQMXProblem::RemoveMetaValue(const QString &name) { SetMetaValue(name, QString()); }

// ---- question types ----

void TQMXProblem::GetQuestionTypes(QList<QPair<QString, int>> &list) const
{
    // Adds to the caller's list without clearing it; the number in each pair is the index into
    // QuestionTypes.
    for (int i = 0; i < QuestionTypeCount; ++i)
        if (QuestionTypesSet & (1u << i))
            list.append({QLatin1String(QuestionTypes[i].Code), i});
}

QString TQMXProblem::GetQuestionTypesText() const
{
    // The codes come in table order, not in the order they were read: "MC,SA" sets the bits 4 and
    // 1, together 5, and comes back as "SA,MC".
    QStringList codes;
    for (int i = 0; i < QuestionTypeCount; ++i)
        if (QuestionTypesSet & (1u << i))
            codes.append(QLatin1String(QuestionTypes[i].Code));
    return codes.join(QLatin1Char(','));
}

void TQMXProblem::SetQuestionTypesText(const QString &text)
{
    // The text replaces the whole set. Unknown codes are ignored, and a repeated code sets the
    // same bit again.
    QuestionTypesSet = 0;
    for (const QString &item : splitCommaText(text))
        for (int i = 0; i < QuestionTypeCount; ++i)
            if (item.compare(QLatin1String(QuestionTypes[i].Code), Qt::CaseInsensitive) == 0)
                QuestionTypesSet |= 1u << i;
}

QStringList TQMXProblem::GetActionNames() const
{
    QStringList names;
    m_controller->GetStepNames(names);
    return names;
}

QString TQMXProblem::GetThousandsSeparator() const
{
    return QString(Numbers.ThousandsSeparator());
}

QString TQMXProblem::GetSourceTag() const
{
    return Host.SourcePrefix.isEmpty() ? Host.SourceId : Host.SourcePrefix + QStringLiteral(": ") + Host.SourceId;
}

QString TQMXProblem::ExprToDisplayText(const QString &serverText) { return ExprContext()->ExprToDisplayText(serverText); }

TQMXProblemContext *TQMXProblem::ExprContext()
{
    // Made on first use and kept across Reset, which has the texts parsed for the old document
    // forgotten but does not free the context.
    if (!m_exprContext)
        m_exprContext = std::make_unique<TQMXProblemContext>(this);
    return m_exprContext.get();
}

// ---- tool windows ----

namespace {
QHash<QString, TQMXProblem::ToolWindowBinder> &toolWindowKinds()
{
    // Built on first use, so a kind can be registered even from another file's static
    // initialisation.
    static QHash<QString, TQMXProblem::ToolWindowBinder> kinds;
    return kinds;
}
} // namespace

void TQMXProblem::RegisterToolWindow(const QString &kind, ToolWindowBinder binder)
{
    // Registering a kind again replaces its binder.
    toolWindowKinds().insert(kind, std::move(binder));
}

QObject *TQMXProblem::ShowToolWindow(const QString &kind, TQMXNamedObject *content, QObject *control, double x,
                                     double y)
{
    // An unknown kind answers null and leaves an open window alone.
    const auto binder = toolWindowKinds().constFind(kind);
    if (binder == toolWindowKinds().cend())
        return nullptr;
    // A window of another kind is closed first, so a binder is handed either no window or one of
    // its own kind.
    if (m_toolWindow && m_toolWindowKind != kind)
        CloseToolWindow();
    QObject *window = (*binder)(ToolWindow(), content, control, x, y);
    // The binder may reuse the window it was given or answer another one. Another one replaces the
    // old, which is freed here; a null answer closes the old one and leaves none open.
    if (window != ToolWindow()) {
        CloseToolWindow();
        m_toolWindow = window;
    }
    // Set after the branch above, because CloseToolWindow clears the kind.
    m_toolWindowKind = kind;
    // The window is a widget of the folder that registered the kind: shown
    // through its slots, so the model needs no widget header.
    if (window) {
        QMetaObject::invokeMethod(window, "show", Qt::DirectConnection);
        QMetaObject::invokeMethod(window, "raise", Qt::DirectConnection);
    }
    return window;
}

// May be called with no window open, since deleting null does nothing.
void TQMXProblem::CloseToolWindow()
{
    // The window's buttons change graphs, never the problem itself, so no
    // handler of the window runs while it is freed here.
    delete m_toolWindow.data();
    m_toolWindow = nullptr;
    m_toolWindowKind.clear();
}
