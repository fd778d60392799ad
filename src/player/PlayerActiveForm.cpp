#include "player/PlayerActiveForm.h"

#include "player/QMXProblemPanel.h"
#include "player/QuillbrightTypes.h"
#include "platform/com/Dispatch.h"
#include "platform/ui/UiService.h"

#include <QDateTime>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

const char *const TPlayerActiveForm::kPanelNotCreated = "Problem panel has not been created properly.";
const char *const TPlayerActiveForm::kNoPanel = "The control has no problem panel.";

TPlayerActiveForm::TPlayerActiveForm(QWidget *parent) : QWidget(parent)
{
    resize(1024, 1024);
    VersionInfo = QString::fromLatin1(Quillbright::kFileVersion);
    m_clock = &SteadyMonotonicClock::instance();
    m_poster = std::make_unique<TResultsPoster>(m_clock);
    // Results the server did not take in an earlier session wait in the
    // user's data folder; they go out before this control's first post.
    m_poster->UseKeptStore(std::make_unique<TKeptPostStore>());
    m_timer = new QTimer(this);
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // An exception must not leave a Qt event handler.
        try {
            TimerTick();
        } catch (const std::exception &e) {
            qWarning("QuillbrightX timer: %s", e.what());
        }
    });
}

TPlayerActiveForm::~TPlayerActiveForm()
{
    if (!SourceFile.isEmpty())
        QFile::remove(SourceFile);
    if (!HelpFile.isEmpty())
        QFile::remove(HelpFile);
}

void TPlayerActiveForm::Construct()
{
    m_panel = CreateProblemPanel();
    WireProblemPanel();
    m_poster->resetLastPostTime();
    ClockStart = tickCount();
    m_timer->start();
}

TQMXProblemPanel *TPlayerActiveForm::panel() const
{
    if (!m_panel)
        throw EAutomationError(QString::fromLatin1(kNoPanel));
    return m_panel;
}

void TPlayerActiveForm::WireProblemPanel()
{
    if (!m_panel)
        throw EAutomationError(QString::fromLatin1(kPanelNotCreated));
    m_panel->setParent(this);
    m_panel->setGeometry(rect());
    m_panel->show();
    m_panel->OnReloadRequest = [this] { ReloadRequested(); };
    m_panel->VersionText = VersionInfo;
    // The current problem's completion query is bound now and whenever a
    // problem loads.
    BindCompletionQuery();
    m_panel->OnProblemLoaded = [this] { DoProblemLoaded(); };
    m_panel->OnNextExercise = [this] { DoNextExercise(); };
    m_panel->OnPreviousExercise = [this] { DoPreviousExercise(); };
    m_panel->OnNavigate = [this](int position) { NavigateToItem(position); };
    // The panel's grapher posts its pictures as the stand-alone grapher
    // does, once EmailGraphURL is known.
    m_panel->GraphEmailHook = [this] { return GraphEmailHook(); };
    // A test's submission carries no problem's work: it is posted whether
    // or not a question is on show.
    m_panel->OnSubmitResults = [this](int code) { return RecordResult(nullptr, code); };
}

bool TPlayerActiveForm::handleDialogKey(QKeyEvent *event)
{
    if (!m_panel || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter))
        return false;
    if (!m_panel->AllAnswered() && QApplication::focusWidget() != m_panel)
        return false;
    if (m_panel->OnKeyDown) {
        m_panel->OnKeyDown(Qt::Key_Return, Qt::NoModifier);
        event->accept();
        return true;
    }
    return false;
}

void TPlayerActiveForm::dropPanel()
{
    delete m_panel.data();
    m_panel = nullptr;
}

void TPlayerActiveForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Child forms fill the whole client area.
    for (QObject *o : children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow())
            w->setGeometry(rect());
}

HResult TPlayerActiveForm::LoadPropertyBag(IQbPropertyBag *bag, IQbErrorLog *log)
{
    if (!bag)
        return E_POINTER;
    for (const QString &name : persistedProperties()) {
        QVariant value;
        if (failed(bag->Read(name, &value, log)))
            continue;
        ExcepInfo excep;
        const HResult hr = putProperty(name, value, &excep);
        // A value that cannot be set is skipped; the next one is read.
        if (failed(hr) && log) {
            if (excep.scode == 0)
                excep.scode = hr;
            log->AddError(name, excep);
        }
    }
    StartLoading();
    return S_OK;
}

void TPlayerActiveForm::StartLoading()
{
    if (m_panel)
        m_panel->SetHostControl(this);
    if (LoadingDone)
        return;
    try {
        LoadContent();
    } catch (const QbException &e) {
        // The control stays usable; the page may call LoadProblem.
        Ui::service().messageDlg(e.message(), MsgKind::Error, mbOK, {}, this);
    }
}

void TPlayerActiveForm::EventSinkChanged(bool connected)
{
    if (connected && LoadingDone && m_panel)
        m_panel->AfterDisplay();
}
