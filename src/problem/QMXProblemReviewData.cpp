// The review data: the saved state of a student's work on one problem
// (root "nvxreviewdata"): where the student was, the tries, the initial
// values drawn, the Socratic record and each object's answers. The shell
// posts it with the results and loads it back before the problem replays.
#include "problem/QMXController.h"
#include "platform/core/ReadUpTo.h"
#include "platform/xml/XmlLargeValues.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXWindowManager.h"
#include "problem/QMXWindow.h"
#include "problem/QMXStep.h"

#include <QDateTime>
#include <QFile>
#include <QIODevice>

namespace {

// Review data comes back from the course server; beyond this size it is
// refused instead of exhausting memory.
constexpr qsizetype kMaxReviewDataBytes = 16 * 1024 * 1024;
// The product word of the "player" attribute.
const QString kPlayerWord = QStringLiteral("quillbright");

// The detours the student took, as a child of the root that names no
// object: <detours><detour step="B"/></detours>. Written only when one was
// taken, so other work reads as it always did; a reader that does not know
// it skips it as it skips every child naming no object.
void WriteTakenDetours(xml::XmlElement &root, const QStringList &steps)
{
    if (steps.isEmpty())
        return;
    xml::XmlElement detours = root.appendElement(QStringLiteral("detours"));
    for (const QString &step : steps)
        detours.appendElement(QStringLiteral("detour")).setAttribute("step", step);
}

QStringList ReadTakenDetours(const xml::XmlElement &detours)
{
    QStringList steps;
    for (const xml::XmlElement &d : detours.childElements())
        if (d.hasTag("detour") && !d.attribute("step").isEmpty())
            steps << d.attribute("step");
    return steps;
}

} // namespace

QByteArray TQMXProblem::SaveReviewDataToBytes()
{
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot(QStringLiteral("nvxreviewdata"));
    root.setAttribute("version", QStringLiteral("1.0"));
    root.setAttribute("time", QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    if (!Host.PlayerKind.isEmpty())
        root.setAttribute("player", kPlayerWord + QLatin1Char('_') + Host.PlayerKind);
    if (Numbers.SIComma)
        root.setAttribute("usesi", QStringLiteral("1"));
    if (!Modes.TestItem) {
        root.setAttribute("state", ProblemStateWords().value(State));
        if (Attempted)
            root.setAttribute("attempted", QStringLiteral("1"));
        if (CurrentStep)
            root.setAttribute("step", State == psComplete ? QStringLiteral("$$$") : CurrentStep->Name());
        if (State == psWaitingInput)
            root.setAttribute("tries", QString::number(Tries));
    }
    if (!Host.SourceId.isEmpty())
        root.setAttribute("srcid", Host.SourceId);
    root.setAttribute("ivindex", QString::number(InitialValueIndex));
    root.setAttribute("ic", UsingInitialValuesWords().value(UsingInitialValues));
    const bool socratic = ProblemType == qmxSocraticEx;
    if (socratic) {
        root.setAttribute("socmaxpoints", QString::number(SocraticMaxPoints));
        root.setAttribute("soclastsolstep", SocraticLastSolutionStep);
        root.setAttribute("socpointmult", FloatToAttr(PointMultiplier));
        if (SocraticSteps) {
            xml::XmlElement steps = root.appendElement(QStringLiteral("socraticsteps"));
            for (const QString &navto : *SocraticSteps)
                steps.appendElement(QStringLiteral("socstep")).setAttribute("navto", navto);
        }
    }
    if (!Modes.TestItem)
        WriteTakenDetours(root, m_windowManager->TakenDetours());
    m_objectManager->SaveReviewState(root);
    return doc.toByteArray(Modes.IndentReviewData);
}

QString TQMXProblem::SaveReviewDataToString() { return QString::fromUtf8(SaveReviewDataToBytes()); }

void TQMXProblem::SaveReviewData(QIODevice &stream)
{
    const QByteArray bytes = SaveReviewDataToBytes();
    if (stream.write(bytes) != bytes.size())
        throw QbException(QStringLiteral("Cannot write review data. %1").arg(stream.errorString()));
}

void TQMXProblem::LoadReviewData(QIODevice &stream) { LoadReviewDataFromBytes(ReadUpTo(stream, kMaxReviewDataBytes + 1)); }

void TQMXProblem::LoadReviewDataFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QbException(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    LoadReviewData(file);
}

void TQMXProblem::LoadReviewDataFromBytes(const QByteArray &bytes)
{
    ReviewDataLoaded = false;
    xml::XmlParseOptions options;
    options.maxBytes = kMaxReviewDataBytes;
    // A saved answer may be longer than the XML library reads by default;
    // the review-data cap bounds the whole.
    xml::XmlDocument doc = xml::parseWithLargeValues(bytes, options);
    xml::XmlElement root = doc.documentElement();
    if (!root.isNull() && root.tagName().compare(QLatin1String("nvxreviewdata"), Qt::CaseInsensitive) == 0) {
        ReadReviewRoot(root);
        ReviewDataLoaded = true;
    }
    if (ProblemType == qmxSocraticEx && Modes.Recording && !ReviewDataLoaded)
        UsingInitialValues = Modes.RandomInitialValues ? qmxRandomInitialValues : qmxDefaultInitialValues;
}

void TQMXProblem::ReadReviewRoot(const xml::XmlElement &root)
{
    m_objectManager->LoadReviewState(root);
    SavedState = TQMXProblemState(AttrToEnum(root.attribute("state"), ProblemStateWords(), psNotStarted));
    Attempted = AttrToBool(root.attribute("attempted"), false);
    SavedStepName = root.attribute("step");
    SavedTries = AttrToInt(root.attribute("tries"), 0);
    InitialValueIndex = AttrToInt(root.attribute("ivindex"), -1);
    UsingInitialValues =
        TQMXUsingInitialValues(AttrToEnum(root.attribute("ic"), UsingInitialValuesWords(), qmxRandomValues));
    if (ProblemType == qmxSocraticEx)
        PointMultiplier = AttrToFloat(root.attribute("socpointmult"), 1.0);
    // An unrolled problem shows every step, so its replay runs to the last.
    if (Unroll && Modes.Recording && SavedState != psComplete && m_controller->GetActionCount() > 0) {
        if (auto *display = dynamic_cast<TQMXDisplayAction *>(m_controller->GetAction(m_controller->GetActionCount() - 1)))
            SavedStepName = display->StepName;
    }
    SavedDetours.clear();
    for (const xml::XmlElement &child : root.childElements()) {
        if (child.hasTag("detours"))
            SavedDetours << ReadTakenDetours(child);
        if (child.tagName().compare(QLatin1String("socraticsteps"), Qt::CaseInsensitive) != 0)
            continue;
        QStringList steps;
        for (const xml::XmlElement &s : child.childElements())
            if (s.hasTag("socstep"))
                steps << s.attribute("navto");
        SocraticSteps = steps;
    }
}
