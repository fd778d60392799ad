#include "player/QMXProblemPanelBase.h"

#include "player/ActiveControlManager.h"
#include "player/LoadReport.h"
#include "player/QMXFactory.h"
#include "player/FormVarList.h"
#include "player/ReviewData.h"
#include "player/TempFile.h"
#include "platform/com/Dispatch.h"
#include "platform/ui/Focus.h"
#include "platform/ui/PostedEvents.h"
#include "platform/ui/UiService.h"
#include "problem/QMXController.h"
#include "problem/QMXProblem.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

const char *const TQMXProblemPanelBase::kLoadErrorText =
    "An error occurred while loading this exercise.  Please click below to try loading it again. You can also work on "
    "other exercises and return to this one later.\r\n\r\nIf the exercise does not load after several attempts, please "
    "note the date and time you are attempting the exercise and report this to your instructor along with the "
    "assignment name and exercise number.";
const char *const TQMXProblemPanelBase::kReviewDataError = "Error encountered while attempting to read review data.\r\n";
const char *const TQMXProblemPanelBase::kUpdateError = "The following error occurred during the update process.\r\n";

namespace {

// Settings with a default other than false, zero or empty.
const char *const kTrueByDefault[] = {"ShowVideo", "ShowAnimation", "ShowGrapher", "ShowTextBook",
                                      "ShowAskInstructor", "ShowPrint", "ShowSpreadSheet", "RandomInitialValues"};

} // namespace

TQMXProblemInfo::~TQMXProblemInfo()
{
    if (!PackageFile.isEmpty())
        QFile::remove(PackageFile);
}

TQMXProblemPanelBase::TQMXProblemPanelBase(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ProblemPanel"));
    resize(845, 490);
    // The panel holds the keys when nothing else does (Enter checks or goes
    // on), given by Tab or by the panel itself; a press on its bars, its
    // margins or the question's text leaves them in the answer.
    Ui::takeFocusOnlyWhenGiven(this);
    for (const char *name : kTrueByDefault)
        m_settings.insert(QString::fromLatin1(name).toLower(), true);
    m_problemDisplay = CreateDefaultProblemDisplay();
    m_display = this;
}

TQMXProblemPanelBase::~TQMXProblemPanelBase()
{
    TActiveControlManager::Instance().Unregister(this);
    RemoveTempFile(m_listItemFile);
    FreeOwnProblem();
    m_itemProblems.clear();
    m_itemPackages.clear();
}

void TQMXProblemPanelBase::Init()
{
    m_creating = true;
    SetProblem(CreateProblem());
    InitToolPalette();
    SetDiagnostics(false);
    m_creating = false;
    RunUpdate();
}

// ---------------------------------------------------------------- settings

QVariant TQMXProblemPanelBase::setting(const QString &name, const QVariant &def) const
{
    if (name.compare(QLatin1String("ReviewMode"), Qt::CaseInsensitive) == 0)
        return m_reviewMode;
    return m_settings.value(name.toLower(), def);
}

void TQMXProblemPanelBase::setSetting(const QString &name, const QVariant &value)
{
    const QString key = name.toLower();
    if (key == QLatin1String("reviewmode")) {
        SetReviewMode(value.toBool());
        return;
    }
    m_settings.insert(key, value);
    if (m_problem) {
        if (key == QLatin1String("previewtestitem"))
            m_problem->Modes.PreviewTestItem = value.toBool();
        else if (key == QLatin1String("randominitialvalues"))
            m_problem->Modes.RandomInitialValues = value.toBool();
        else if (key == QLatin1String("aggressiverecording"))
            m_problem->Modes.AggressiveRecording = value.toBool();
        else if (key == QLatin1String("recordhintplayback"))
            m_problem->Modes.RecordHintPlayback = value.toBool();
        else if (key == QLatin1String("usesi"))
            m_problem->SICommaFormatting() = value.toBool();
        else if (key == QLatin1String("decimalcomma"))
            m_problem->Numbers.SICommaDecimal = value.toBool();
    }
    if (key == QLatin1String("enablediag"))
        SetDiagnostics(value.toBool());
    if (key == QLatin1String("morebuttons"))
        SetMoreButtons(value.toString());
    if (key == QLatin1String("bannertitle") || key == QLatin1String("timelimit"))
        UpdateFrame();
    update();
}

void TQMXProblemPanelBase::SetHostControl(QObject *host)
{
    HostControl = host;
    if (m_problem)
        m_problem->Host.HostControl = host;
}

// ---------------------------------------------------------------- problems

TQMXProblem *TQMXProblemPanelBase::CreateProblem()
{
    auto *p = new TQMXProblem;
    p->AssignStyle(*GetTextStyle());
    p->Modes.PreviewTestItem = boolSetting("PreviewTestItem");
    p->Modes.RandomInitialValues = boolSetting("RandomInitialValues");
    p->Modes.AggressiveRecording = boolSetting("AggressiveRecording");
    p->Modes.RecordHintPlayback = boolSetting("RecordHintPlayback");
    p->DisplaySettings.PanelSeparatorWidth = std::clamp(setting(QStringLiteral("PanelSeparatorWidth"), 1).toInt(), 1, 5);
    p->SICommaFormatting() = boolSetting("useSI");
    p->Numbers.SICommaDecimal = boolSetting("DecimalComma");
    p->Host.HostControl = HostControl;
    // Review data goes out pretty-printed (ReviewData::FormatReviewData).
    p->Modes.IndentReviewData = true;
    p->Hooks.OnChange = [this](TQMXProblem *) { ChangeHandler(); };
    // Graph controls inside the problem ask for help through it.
    p->Hooks.OnGraphHelp = [this](TQMXProblem *) { GraphHelp(); };
    p->Hooks.OnLinkClicked = [this](TQMXProblem *, const QString &name, const QString &text) { LinkHandler(name, text); };
    // A detour link: the detour starts after the click has been handled,
    // since it replaces the step text that holds the link.
    p->Hooks.OnDetour = [this](TQMXProblem *problem, const QString &stepName) {
        QPointer<TQMXProblemPanelBase> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, problem, stepName] {
                if (self && self->m_problem == problem) {
                    problem->StartDetour(stepName);
                    // The student goes on in the first answer of the detour.
                    problem->Hooks.FocusFirstControl();
                }
            },
            Qt::QueuedConnection);
    };
    // Enter in an answer with every answer given. The check runs after the
    // key's handler has returned: it may lock or replace that answer control.
    p->Hooks.OnSubmit = [this](TQMXProblem *problem) {
        QPointer<TQMXProblemPanelBase> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, problem] {
                if (self && self->m_problem == problem)
                    self->SubmitCheck();
            },
            Qt::QueuedConnection);
    };
    return p;
}

void TQMXProblemPanelBase::SetProblem(TQMXProblem *problem)
{
    m_problem = problem;
    m_problemShown = false;
    DetachInspector();
}

void TQMXProblemPanelBase::DetachInspector()
{
    // The inspector keeps no problem that the panel may free before it
    // hands the inspector the next one (after display); it reads nothing
    // of a problem not yet shown.
    if (auto *inspector = qobject_cast<TFrmVarList *>(m_varList.data()); inspector && inspector->Problem() != m_problem)
        inspector->SetProblem(nullptr);
}

bool TQMXProblemPanelBase::OwnsProblem() const
{
    if (!m_problem)
        return false;
    for (const auto &slot : m_itemProblems)
        if (slot.get() == m_problem)
            return false;
    return true;
}

void TQMXProblemPanelBase::FreeOwnProblem()
{
    if (OwnsProblem() && m_problem) {
        // The problem frees its controls one by one; those shown since the
        // event loop last ran would each scan Qt's queue for their repaints.
        Ui::dropDeferredRepaints();
        delete m_problem;
    }
    m_problem = nullptr;
    DetachInspector();
}

void TQMXProblemPanelBase::ClearDisplay()
{
    if (focusPolicy() != Qt::NoFocus && isVisible())
        setFocus();
    if (!m_display)
        return;
    // Widgets of the old content may be inside one of their own handlers
    // (the "Try Again" button): hide them now, delete them later. They keep
    // their parent, so they go with the panel should no event loop run.
    for (QObject *child : m_display->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->property("qbPanelChrome").toBool() || w->property("qbDiscarded").toBool())
            continue;
        w->hide();
        if (m_display->layout())
            m_display->layout()->removeWidget(w);
        w->setProperty("qbDiscarded", true);
        w->setObjectName(QString());
        w->deleteLater();
    }
}

void TQMXProblemPanelBase::ChangeHandler()
{
    if (m_creating || m_loading || Printing)
        return;
    if (m_problem && m_display && m_problemDisplay)
        m_problemDisplay->ProblemChanged(*m_problem, m_display);
    UpdateButtons();
    // An answer locked by the change takes its graph out of drawing mode:
    // the drawing palette leaves it then, not on the next focus change, so
    // no tool can draw on a locked answer.
    UpdateGraphPalette();
    // Likewise the symbol palette: an answer locked where the focus stays
    // (an essay handed in) takes no more symbols.
    UpdatePaletteEditor();
    if (auto *inspector = qobject_cast<TFrmVarList *>(m_varList.data()); inspector && inspector->isVisible())
        inspector->UpdateAll();
}

void TQMXProblemPanelBase::LinkHandler(const QString &name, const QString &text)
{
    if (OnLinkClicked) {
        OnLinkClicked(name, text);
        return;
    }
    Ui::service().messageDlg(QStringLiteral("External link \"%1\" requested\r\n%2").arg(name, text), MsgKind::Information,
                             mbOK, {}, this);
}

void TQMXProblemPanelBase::RunUpdate()
{
    if (m_updating || m_creating || m_loading || Printing)
        return;
    const QScopedValueRollback<bool> guard(m_updating, true);
    try {
        UpdateFrame();
        UpdateButtons();
        UpdateQuestionInfo();
        if (m_problem && (m_problem->State == psPaused || m_problem->State == psComplete) &&
            focusPolicy() != Qt::NoFocus && isVisible())
            setFocus();
        UpdateGraphPalette();
    } catch (const QbException &e) {
        Ui::service().messageDlg(QString::fromLatin1(kUpdateError) + e.message(), MsgKind::Error, mbOK, {}, this);
    }
}

// ---------------------------------------------------------------- loading

void TQMXProblemPanelBase::ClearPackageData()
{
    ExerciseMember.clear();
    GuidedMember.clear();
    SampleMember.clear();
    BookCorrelation.clear();
    BookRef.clear();
    m_media.Clear();
}

void TQMXProblemPanelBase::LoadProblem(const QString &fileName, bool testMode, bool homeworkMode)
{
    if (!Printing) {
        TestMode = testMode;
        HomeworkMode = homeworkMode;
        m_guidedActive = false;
        SourceFile = fileName;
    }
    ClearDisplay();
    if (!m_problem)
        SetProblem(CreateProblem());
    m_problem->TestMode() = testMode;
    m_problem->HomeworkMode() = homeworkMode;
    ClearPackageData();
    LastLoadError.clear();
    // The problem reads its "styles" section onto the panel's styles.
    m_problem->AssignStyle(*GetTextStyle());
    try {
        if (!OpenPackage(fileName))
            m_problem->LoadFromFile(fileName);
        AfterLoad();
        warnOfAnEmptyPage();
        reportLoad(fileName);
    } catch (const std::exception &e) {
        LastLoadError = QString::fromUtf8(e.what());
        reportLoad(fileName);
        FreeOwnProblem();
        SetProblem(nullptr);
        ShowLoadError();
    }
}

const std::shared_ptr<rv::StyleSheet> &TQMXProblemPanelBase::GetTextStyle()
{
    if (!m_textStyle)
        m_textStyle = PlayerFactory().CreateStyles();
    return m_textStyle;
}

// A problem whose controller displays no step shows the student an empty
// page, complete at once: the author is told at the load.
void TQMXProblemPanelBase::warnOfAnEmptyPage()
{
    if (m_problem && m_problem->GetController()->GetActionCount() == 0)
        m_problem->Messages().append(
            QStringLiteral("[Warning] The problem's controller displays no step: the problem is complete as soon as it opens."));
}

void TQMXProblemPanelBase::reportLoad(const QString &fileName)
{
    // The display may have added warnings of its own (a frame naming no window).
    LoadReport::report(fileName, m_problem && m_problem->HasMessages() ? m_problem->Messages() : QStringList());
}

bool TQMXProblemPanelBase::OpenPackage(const QString &fileName)
{
    TProblemPackage package;
    if (!package.Open(fileName))
        return false;
    const TPackageManifest &m = package.Manifest();
    ExerciseMember = m.ExerciseMember;
    GuidedMember = m.GuidedMember;
    SampleMember = m.SampleMember;
    BookCorrelation = m.BookCorrelation;
    BookRef = m.BookRef;
    m_media = m.Media.Copy();
    if (ExerciseMember.isEmpty()) {
        // A package without an exercise cannot be read as a plain document
        // either: the author is told what is missing instead of hearing
        // that the zip file is not XML.
        ClearPackageData();
        throw QbException(QStringLiteral("The package's manifest names no exercise (no <file type=\"qmxex\" "
                                         "name=\"...\"/>)."));
    }
    QString temp = package.ExtractToTempFile(ExerciseMember);
    try {
        m_problem->LoadFromFile(temp);
    } catch (...) {
        RemoveTempFile(temp);
        throw;
    }
    RemoveTempFile(temp);
    if (!m.Warnings.isEmpty())
        m_problem->Messages().append(m.Warnings);
    m_problem->Host.SourceId = ExerciseMember;
    return true;
}

void TQMXProblemPanelBase::AfterLoad()
{
    QPointer<TQMXProblemPanelBase> self(this);
    {
        // The panel may go away while the saved work is fetched; the flag is
        // only put back on a panel that still exists.
        struct LoadingScope {
            QPointer<TQMXProblemPanelBase> panel;
            bool old;
            ~LoadingScope()
            {
                if (panel)
                    panel->m_loading = old;
            }
        } guard{self, m_loading};
        m_loading = true;
        if (GetReviewDataFile && (TestMode || HomeworkMode) && !m_guidedActive && !m_similarPending) {
            // A failure to fetch or read the saved work is reported, and the
            // problem is shown without it.
            QString file;
            QString error;
            bool failed = false;
            try {
                file = GetReviewDataFile(m_currentIndex);
                if (self && !file.isEmpty() && m_problem)
                    ReviewData::LoadFromFile(*m_problem, file);
            } catch (const std::exception &e) {
                error = QString::fromUtf8(e.what());
                failed = true;
            }
            if (!file.isEmpty())
                RemoveTempFile(file);
            if (!self)
                return; // the panel went away while the file was fetched
            if (failed && m_problem)
                m_problem->Host.SavedWorkUnread = true;
            if (failed)
                Ui::service().messageDlg(QString::fromLatin1(kReviewDataError) + error, MsgKind::Error, mbOK, {}, this);
            if (!self)
                return;
        }
        if (m_problem)
            m_problem->Host.Correlation = BookCorrelation;
        if (m_problem && m_display && m_problemDisplay)
            m_problemDisplay->Display(*m_problem, m_display);
        if (!Printing)
            AfterDisplay();
    }
    RunUpdate();
}

void TQMXProblemPanelBase::AfterDisplay()
{
    UpdateToolPalette();
    if (auto *inspector = qobject_cast<TFrmVarList *>(m_varList.data()); inspector && !Printing) {
        inspector->SetProblem(m_problem);
        inspector->show();
    }
    CloseSampleWindow();
    m_problemShown = m_problem != nullptr;
    if (OnProblemLoaded)
        OnProblemLoaded();
    RunUpdate();
}

void TQMXProblemPanelBase::RedisplayCurrent()
{
    ClearDisplay();
    if (m_problem && m_display && m_problemDisplay)
        m_problemDisplay->Redisplay(*m_problem, m_display);
    AfterDisplay();
}

void TQMXProblemPanelBase::ShowLoadError()
{
    if (!m_display)
        return;
    ClearDisplay();
    auto *page = new QWidget(m_display);
    page->setObjectName(QStringLiteral("LoadErrorPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *label = new QLabel(QString::fromLatin1(kLoadErrorText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), page);
    label->setObjectName(QStringLiteral("LoadErrorLabel"));
    label->setWordWrap(true);
    layout->addWidget(label);
    if (!LastLoadError.isEmpty()) {
        auto *detail = new QLabel(LastLoadError, page);
        detail->setTextFormat(Qt::PlainText); // error texts may come from a server
        detail->setObjectName(QStringLiteral("LoadErrorDetail"));
        detail->setWordWrap(true);
        detail->setStyleSheet(QStringLiteral("color: #a00000"));
        layout->addWidget(detail);
    }
    auto *button = new QPushButton(QStringLiteral("Try Again"), page);
    button->setObjectName(QStringLiteral("TryAgainButton"));
    layout->addWidget(button, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // The request is posted, so the page (deleted by the reload) is never
    // freed inside its own click handler.
    connect(button, &QPushButton::clicked, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (OnReloadRequest)
                    OnReloadRequest();
            },
            Qt::QueuedConnection);
    });
    if (m_display->layout())
        m_display->layout()->addWidget(page);
    else
        page->setGeometry(m_display->rect());
    page->show();
    if (!Printing)
        AfterDisplay();
}

bool TQMXProblemPanelBase::IsShowingLoadError() const
{
    return m_display && m_display->findChild<QWidget *>(QStringLiteral("LoadErrorPage"), Qt::FindDirectChildrenOnly);
}

void TQMXProblemPanelBase::LoadProblemFromStream(QIODevice &stream, bool testMode, int initialValuesMode,
                                                 int initialValueIndex, bool homeworkMode)
{
    ClearDisplay();
    if (!m_problem)
        SetProblem(CreateProblem());
    TestMode = testMode;
    HomeworkMode = homeworkMode;
    m_problem->TestMode() = testMode;
    m_problem->HomeworkMode() = homeworkMode;
    m_guidedActive = false;
    m_problem->AssignStyle(*GetTextStyle());
    m_problem->LoadFromStream(stream);
    if (initialValuesMode != -1)
        m_problem->UsingInitialValues = TQMXUsingInitialValues(initialValuesMode);
    if (initialValueIndex != -1)
        m_problem->InitialValueIndex = initialValueIndex;
    AfterLoad();
}

void TQMXProblemPanelBase::Reload()
{
    if (!ExerciseMember.isEmpty())
        OpenExercise();
    else
        LoadProblem(SourceFile, TestMode, HomeworkMode);
}

void TQMXProblemPanelBase::OpenExercise()
{
    if (ExerciseMember.isEmpty())
        return;
    auto provider = GetReviewDataFile;
    if (HomeworkMode && m_guidedActive)
        GetReviewDataFile = nullptr; // the guided solution's work is not the exercise's
    m_guidedActive = false;
    if (m_hasItemProblems && m_currentIndex >= 0 && m_currentIndex < int(m_itemPackages.size()) &&
        m_itemPackages[m_currentIndex])
        m_itemPackages[m_currentIndex]->GuidedActive = false;
    QString temp;
    try {
        if (!m_problem)
            SetProblem(CreateProblem());
        m_problem->Host.SourceId = ExerciseMember;
        TProblemPackage package;
        if (!package.Open(SourceFile))
            throw QbException(QStringLiteral("The package \"%1\" cannot be opened.").arg(SourceFile));
        temp = package.ExtractToTempFile(ExerciseMember);
        ClearDisplay();
        m_problem->AssignStyle(*GetTextStyle());
        m_problem->LoadFromFile(temp);
        AfterLoad();
    } catch (...) {
        RemoveTempFile(temp);
        GetReviewDataFile = provider;
        throw;
    }
    RemoveTempFile(temp);
    GetReviewDataFile = provider;
}

int TQMXProblemPanelBase::GetMediaCount(const QString &contentType) const
{
    const TQMXMediaGroup *g = m_media.Find(contentType);
    return g ? int(g->Entries.size()) : 0;
}

QString TQMXProblemPanelBase::GetMedia(const QString &contentType, int index) const
{
    const TQMXMediaGroup *g = m_media.Find(contentType);
    if (!g)
        return {};
    if (index < 0 || index >= g->Entries.size())
        throw EAutomationError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return g->Entries.at(index);
}

// ---------------------------------------------------------------- list records

void TQMXProblemPanelBase::AddExerciseInfo(std::unique_ptr<TQMXExerciseInfo> info) { m_items.push_back(std::move(info)); }

void TQMXProblemPanelBase::ClearExerciseList()
{
    m_items.clear();
    DropItemLists();
    m_currentIndex = -1;
    // The navigator shows the records: it lets go of them now.
    UpdateNavigator();
}

void TQMXProblemPanelBase::StampExerciseId(int n)
{
    if (!m_problem || n < 0 || n >= ItemCount())
        return;
    const TQMXExerciseInfo &info = *m_items[size_t(n)];
    m_problem->Host.ExerciseId = QStringLiteral("%1.%2.%3").arg(info.ChapterId).arg(info.SectionId).arg(info.ExerciseId);
}

TQMXExerciseInfo *TQMXProblemPanelBase::ExerciseInfo(int n)
{
    if (n >= 0 && n < ItemCount())
        return m_items[size_t(n)].get();
    // A panel without such an item answers a spare record of its own.
    m_spare = TQMXExerciseInfo{};
    m_spare.Id = n + 1;
    return &m_spare;
}

TQMXExerciseInfo *TQMXProblemPanelBase::CurrentExerciseInfo() const
{
    if (m_currentIndex < 0 || m_currentIndex >= ItemCount())
        return nullptr;
    return m_items[size_t(m_currentIndex)].get();
}

void TQMXProblemPanelBase::DropItemLists()
{
    if (!m_hasItemProblems)
        return;
    if (OwnsProblem())
        delete m_problem;
    m_problem = nullptr;
    DetachInspector();
    m_itemProblems.clear();
    m_itemPackages.clear();
    m_hasItemProblems = false;
}

// ---------------------------------------------------------------- plain lists

void TQMXProblemPanelBase::StartExerciseList(int n)
{
    TestMode = false;
    HomeworkMode = false;
    DropItemLists();
    m_currentIndex = std::min(std::max(n, 0), ItemCount() - 1);
    UpdateNavigator();
    UpdateQuestionInfo();
    if (m_currentIndex >= 0)
        LoadCurrentItem();
}

void TQMXProblemPanelBase::LoadCurrentItem()
{
    if (m_currentIndex < 0 || m_currentIndex >= ItemCount() || !GetItemFile)
        return;
    QPointer<TQMXProblemPanelBase> self(this);
    QString file;
    try {
        file = GetItemFile(m_currentIndex);
    } catch (const std::exception &e) {
        if (!self)
            return;
        // The item stays unloaded and is asked for again on the next visit.
        FreeOwnProblem();
        LastLoadError = QString::fromUtf8(e.what());
        ShowLoadError();
        return;
    }
    if (!self)
        return;
    if (file.isEmpty())
        return;
    // The item's file stays while it is the source of the shown problem
    // (reloads read it again); the one before it is deleted now.
    if (m_listItemFile != file)
        RemoveTempFile(m_listItemFile);
    m_listItemFile = file;
    LoadProblem(file, false, false);
}

void TQMXProblemPanelBase::GoToExercise(int n)
{
    if (n < 0 || n >= ItemCount())
        return; // no such item: stay where we are
    if (n != m_currentIndex || !m_problem) {
        m_currentIndex = n;
        UpdateNavigator();
        UpdateQuestionInfo();
        LoadCurrentItem();
    }
}

// ---------------------------------------------------------------- tests

// A test and a homework start alike: the lists of the last run go, each item
// gets an empty slot for its problem (a homework item also for the record of
// its package), the mode is set, and the item at n (clamped to the list) is
// shown.
void TQMXProblemPanelBase::StartItemRun(int n, bool homework)
{
    if (ItemCount() == 0)
        return;
    DropItemLists();
    FreeOwnProblem();
    m_currentIndex = std::min(std::max(n, 0), ItemCount() - 1);
    m_itemProblems.resize(size_t(ItemCount()));
    if (homework)
        m_itemPackages.resize(size_t(ItemCount()));
    m_hasItemProblems = true;
    TestMode = !homework;
    HomeworkMode = homework;
    UpdateNavigator();
    UpdateQuestionInfo();
    if (homework) {
        ShowHomeworkItem();
    } else {
        ShowTestItem();
        UpdateFrame(); // the frame takes the test's colours and navigator
    }
}

void TQMXProblemPanelBase::StartTest(int n)
{
    StartItemRun(n, false);
}

void TQMXProblemPanelBase::ShowTestItem()
{
    if (m_currentIndex < 0 || size_t(m_currentIndex) >= m_itemProblems.size())
        return;
    auto &slot = m_itemProblems[size_t(m_currentIndex)];
    if (slot) {
        SetProblem(slot.get());
        m_problem->Modes.ReviewMode = ReviewMode();
        RedisplayCurrent();
        return;
    }
    LoadTestItem(m_currentIndex);
}

void TQMXProblemPanelBase::GoToTestQuestion(int n)
{
    if (!m_hasItemProblems)
        return;
    n = std::min(std::max(n, 0), ItemCount() - 1);
    if ((n != m_currentIndex || !m_problem) && (!m_problem || RecordCurrentAnswer())) {
        m_currentIndex = n;
        UpdateNavigator();
        UpdateQuestionInfo();
        ShowTestItem();
    }
}

// ---------------------------------------------------------------- homework

void TQMXProblemPanelBase::StartHomework(int n)
{
    StartItemRun(n, true);
}

void TQMXProblemPanelBase::ShowHomeworkItem()
{
    if (m_currentIndex < 0 || size_t(m_currentIndex) >= m_itemProblems.size())
        return;
    const int index = m_currentIndex;
    auto &slot = m_itemProblems[size_t(index)];
    if (slot) {
        SetProblem(slot.get());
        if (const TQMXProblemInfo *info = m_itemPackages[size_t(index)].get()) {
            SourceFile = info->PackageFile;
            ExerciseMember = info->ExerciseMember;
            GuidedMember = info->GuidedMember;
            SampleMember = info->SampleMember;
            m_guidedActive = info->GuidedActive;
            m_media = info->Media.Copy();
            BookCorrelation = info->BookCorrelation;
            BookRef = info->BookRef;
        }
        m_problem->HomeworkMode() = true;
        RedisplayCurrent();
        return;
    }
    LoadHomeworkItem(index);
}

void TQMXProblemPanelBase::LoadHomeworkItem(int index)
{
    if (index < 0 || size_t(index) >= m_itemProblems.size())
        return;
    SetProblem(CreateProblem());
    m_problem->Modes.ReviewMode = false;
    m_problem->HomeworkMode() = true;
    StampExerciseId(index);
    QString file;
    if (!FetchItemFile(index, file))
        return;
    if (!file.isEmpty()) {
        LoadProblem(file, false, true);
        auto info = std::make_unique<TQMXProblemInfo>();
        info->PackageFile = file; // kept until the record is freed
        info->ExerciseMember = ExerciseMember;
        info->GuidedMember = GuidedMember;
        info->SampleMember = SampleMember;
        info->Media = m_media.Copy();
        info->BookCorrelation = BookCorrelation;
        info->BookRef = BookRef;
        if (index < int(m_itemPackages.size()))
            m_itemPackages[size_t(index)] = std::move(info);
    }
    if (index < int(m_itemProblems.size()) && m_problem && OwnsProblem())
        m_itemProblems[size_t(index)].reset(m_problem);
}

void TQMXProblemPanelBase::GoToHomeworkItem(int n)
{
    if (!m_hasItemProblems || n < 0 || n >= ItemCount())
        return;
    if (n == m_currentIndex && m_problem)
        return;
    const bool complete = m_problem && m_problem->State == psComplete;
    if (!m_problem || m_currentIndex < 0 || ReviewMode() || complete || CheckHomeworkComplete()) {
        m_currentIndex = n;
        UpdateNavigator();
        UpdateQuestionInfo();
        ShowHomeworkItem();
    }
}

bool TQMXProblemPanelBase::CheckHomeworkComplete()
{
    // Grades the item and hands the result to the completion query, which
    // the control posts.
    if (!m_problem || ReviewMode() || !HomeworkMode)
        return false;
    if (KeepsUnreadSavedWork())
        return true;
    return m_problem->CheckComplete() != 0;
}

bool TQMXProblemPanelBase::AllAnswered() const
{
    // Only a problem that waits for answers can have them all given.
    return m_problem && m_problem->State == psWaitingInput && m_problem->AllAnswered();
}
bool TQMXProblemPanelBase::AnyAnswered() const { return m_problem && m_problem->AnyAnswered(); }

bool TQMXProblemPanelBase::FetchItemFile(int index, QString &file)
{
    // The provider may show boxes or download, so the panel can be gone after it.
    QPointer<TQMXProblemPanelBase> self(this);
    try {
        file = GetItemFile ? GetItemFile(index) : QString();
    } catch (const std::exception &e) {
        if (!self)
            return false;
        // The item is asked for again on the next visit.
        FreeOwnProblem();
        LastLoadError = QString::fromUtf8(e.what());
        ShowLoadError();
        return false;
    }
    return bool(self);
}
