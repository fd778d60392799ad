// Printing requests of the problem panel: the options of the control's
// print methods, the number label, and the hand-over to the print engine.
#include "player/QMXProblemPanelBase.h"

#include "player/FormPrintPreview.h"
#include "player/FormPrintProgress.h"
#include "player/FormVarList.h"
#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemPrintSource.h"
#include "richtext/QMXPrinter.h"

#include <QApplication>
#include <QPointer>

namespace {

// The comma-separated entries of an options text, trimmed.
QStringList OptionEntries(const QString &options)
{
    // Empty entries are kept: "a,,b" gives three entries, and an empty text gives one empty entry,
    // which matches no option word.
    QStringList out;
    for (const QString &e : options.split(QLatin1Char(',')))
        out << e.trimmed();
    return out;
}

// The whole entry has to match, so "Preview" turns the option on but "preview=1" does not.
bool HasOption(const QStringList &entries, const char *word)
{
    for (const QString &e : entries)
        if (e.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The value of a "name=value" entry (name without regard to case); empty when absent.
QString OptionValue(const QStringList &entries, const char *name)
{
    // The first matching entry wins and everything after its first equals sign is the value:
    // "ItemText=3=a" gives "3=a". A value cannot hold a comma, since the text was already split
    // there.
    const QString prefix = QLatin1String(name) + QLatin1Char('=');
    for (const QString &e : entries)
        if (e.startsWith(prefix, Qt::CaseInsensitive))
            return e.mid(prefix.size());
    return {};
}

// Shows an exception in the standard error box.
void ShowError(const std::exception &e, QWidget *parent)
{
    // A QbException carries its text as a QString; for other exceptions what() is read as UTF-8.
    const auto *qe = dynamic_cast<const QbException *>(&e);
    Ui::service().messageDlg(qe ? qe->message() : QString::fromUtf8(e.what()), MsgKind::Error, mbOK, {}, parent);
}

} // namespace

// The engine is made at the first request and then reused; as a child of the panel it is freed
// with it, so the panel pointer held by the preview callback stays valid. The preview form lives
// on the stack and runs modally, so the callback returns after the form closes.
TQMXPrinter &TQMXProblemPanelBase::PrintEngine()
{
    if (!m_printer) {
        m_printer = new TQMXPrinter(this);
        m_printer->ShowPreview = [this](TQMXPrinter &engine) {
            TfrmPrintPreview form(this);
            form.SetPrinter(&engine);
            Ui::service().execModal(&form);
        };
    }
    return *m_printer;
}

void TQMXProblemPanelBase::PrintProblem(const QString &options)
{
    if (!m_problem)
        return;
    TQMXPrinter &engine = PrintEngine();
    try {
        const QStringList entries = OptionEntries(options);
        // In a test the label comes from the position, so index 4 prints as "5."; elsewhere the
        // caller supplies it as ItemText and it may be empty.
        engine.NumberLabel = TestMode ? QStringLiteral("%1.").arg(CurrentIndex() + 1) : OptionValue(entries, "ItemText");
        engine.SetPrintHeader(setting(QStringLiteral("PrintHeader")).toString());
        TQMXProblemPrintSource source(*m_problem);
        engine.SetProblem(&source);
        // The engine outlives this call but the source does not. Being declared after the source,
        // this guard is destroyed before it, also when printing throws, so the engine never keeps
        // a pointer to a dead source.
        struct Release {
            TQMXPrinter &e;
            ~Release() { e.SetProblem(nullptr); }
        } release{engine};
        if (HasOption(entries, "preview"))
            engine.PreviewProblem();
        else
            engine.PrintProblem();
    } catch (const std::exception &e) {
        ShowError(e, this);
    }
}

// What the panel shows when a full printout starts; it is put back however
// printing ends (the destructor), or early by `run` so that an error box
// shows over the restored panel.
struct TQMXProblemPanelBase::PrintFullRestore {
    TQMXProblemPanelBase *panel;
    // Events are processed while items load, so the panel may be destroyed during a printout; this
    // pointer tells whether `panel` can still be used.
    QPointer<TQMXProblemPanelBase> alive;
    QPointer<TfrmPrintLoadProgress> progress;
    QWidget *display;
    QPointer<QWidget> hidden;
    TQMXProblem *problem;
    bool shown;
    int index;
    QString sourceFile, exerciseMember, guidedMember, sampleMember, bookCorrelation, bookRef, lastError;
    TQMXMediaGroups media;
    bool guidedActive;
    bool done = false;

    // Takes the snapshot, so it has to be constructed before SwapInPrintLoadPanel replaces the
    // display panel and clears the current problem.
    PrintFullRestore(TQMXProblemPanelBase *p, QPointer<TfrmPrintLoadProgress> form)
        : panel(p), alive(p), progress(std::move(form)), display(p->m_display), problem(p->m_problem),
          shown(p->m_problemShown), index(p->m_currentIndex), sourceFile(p->SourceFile),
          exerciseMember(p->ExerciseMember), guidedMember(p->GuidedMember), sampleMember(p->SampleMember),
          bookCorrelation(p->BookCorrelation), bookRef(p->BookRef), lastError(p->LastLoadError),
          media(p->m_media.Copy()), guidedActive(p->m_guidedActive)
    {
    }
    PrintFullRestore(const PrintFullRestore &) = delete;
    PrintFullRestore &operator=(const PrintFullRestore &) = delete;
    ~PrintFullRestore() { run(); }

    void run()
    {
        if (done)
            return;
        // Set first, so that the destructor does nothing after an explicit run().
        done = true;
        // The progress form goes even when the panel no longer exists; its guarded pointer is null
        // if it was already freed as the panel's child.
        if (progress)
            delete progress.data();
        if (!alive)
            return;
        TQMXProblemPanelBase &p = *panel;
        TQMXPrinter &engine = p.PrintEngine();
        engine.AnswerSheet = false;
        engine.Scramble = false;
        // The real display is put back before the hidden panel is disposed of, so the panel is not
        // left pointing at a widget about to be deleted.
        p.setDisplayPanel(display);
        if (hidden) {
            hidden->hide();
            hidden->deleteLater();
        }
        // The saved fields are assigned after this call, so whatever it or the item loads changed
        // in them is overwritten.
        p.SetProblem(problem);
        p.m_problemShown = shown;
        if (auto *inspector = qobject_cast<TFrmVarList *>(p.m_varList.data()); inspector && shown)
            inspector->SetProblem(problem);
        p.ExerciseMember = exerciseMember;
        p.Printing = false;
        p.m_currentIndex = index;
        p.SourceFile = sourceFile;
        p.GuidedMember = guidedMember;
        p.SampleMember = sampleMember;
        p.BookCorrelation = bookCorrelation;
        p.BookRef = bookRef;
        p.m_media = media.Copy();
        p.m_guidedActive = guidedActive;
        p.LastLoadError = lastError;
        // Undoes the one override cursor that PrintFull pushed; the two calls must stay paired.
        QApplication::restoreOverrideCursor();
        p.setEnabled(true);
    }
};

void TQMXProblemPanelBase::PrintFull(const QString &options)
{
    if (!m_hasItemProblems || m_itemProblems.empty()) {
        Ui::service().messageDlg(QStringLiteral("This assignment does not have any items to print."),
                                 MsgKind::Information, mbOK, {}, this);
        return;
    }
    // CollectPrintSources processes events, so a second request can arrive while the first is
    // still running.
    if (Printing)
        return; // a printout is being built already
    const QStringList entries = OptionEntries(options);
    const int count = int(m_itemProblems.size());
    QPointer<TQMXProblemPanelBase> self(this);
    TQMXPrinter &engine = PrintEngine();

    // From here to Printing = true the panel is put into its busy state; PrintFullRestore::run()
    // reverses each of these steps, so a new one needs its counterpart there.
    setEnabled(false);
    QPointer<TfrmPrintLoadProgress> progress = new TfrmPrintLoadProgress(this);
    progress->SetProgress(0, count);
    progress->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Printing = true;

    // The items are loaded into a hidden panel of the same size, so the
    // display never changes.
    PrintFullRestore restore(this, progress);
    try {
        restore.hidden = SwapInPrintLoadPanel();
        std::vector<std::unique_ptr<TQMXProblemPrintSource>> sources;
        if (!CollectPrintSources(HasOption(entries, "questionheader"), progress, sources))
            return; // the panel went away, or the student cancelled

        engine.AnswerSheet = HasOption(entries, "answersheet");
        engine.Scramble = HasOption(entries, "scramble");
        engine.QuestionAnswers = HasOption(entries, "questionanswers");
        engine.SetPrintHeader(setting(QStringLiteral("PrintHeader")).toString());
        // These are borrowed pointers: `sources` owns the objects and must outlive the print call.
        // An item that failed to load appears as null, which keeps list positions equal to item
        // positions.
        std::vector<IQMXPrintSource *> list;
        for (const auto &source : sources)
            list.push_back(source.get());
        engine.PrintProblems(list, progress, HasOption(entries, "preview"));
    } catch (const std::exception &e) {
        // With the panel gone no member may be touched; the destructor of `restore` then just
        // disposes of the progress form.
        if (!self)
            return;
        restore.run(); // the panel is put back before the box shows
        ShowError(e, this);
    }
}

QWidget *TQMXProblemPanelBase::SwapInPrintLoadPanel()
{
    QWidget *parent = m_display ? m_display->parentWidget() : nullptr;
    auto *hidden = new QWidget(parent);
    hidden->setObjectName(QStringLiteral("PrintLoadPanel"));
    // Lets Qt treat the widget as shown without putting a window on the screen.
    hidden->setAttribute(Qt::WA_DontShowOnScreen);
    // The same geometry gives the items the same room as on the real display; without a display
    // the panel's own rectangle is used.
    hidden->setGeometry(m_display ? m_display->geometry() : rect());
    hidden->hide();
    setDisplayPanel(hidden);
    // The answers are stored while m_problem still points at the student's problem, just before it
    // is cleared.
    if (m_problem)
        m_problem->StoreResponses();
    // Loading makes a new current problem for each missing item; the
    // remembered one is neither freed nor changed meanwhile.
    m_problem = nullptr;
    return hidden;
}

// Fills one slot per item, loading those not yet in memory. False means the printout must be
// dropped, because the panel or the progress form is gone or the student cancelled; a failed item
// alone does not stop the run.
bool TQMXProblemPanelBase::CollectPrintSources(bool headers, const QPointer<TfrmPrintLoadProgress> &progress,
                                               std::vector<std::unique_ptr<TQMXProblemPrintSource>> &sources)
{
    QPointer<TQMXProblemPanelBase> self(this);
    const int count = int(m_itemProblems.size());
    sources.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        progress->SetProgress(i + 1, count);
        // Lets the form repaint and a click on Cancel arrive. It can also destroy the panel or the
        // form, hence the check right after it.
        QCoreApplication::processEvents();
        if (!self || !progress)
            return false;
        if (!m_itemProblems[size_t(i)] && !LoadItemForPrint(i))
            return false;
        // An item that failed to load leaves its entry empty.
        if (TQMXProblem *entry = m_itemProblems[size_t(i)].get()) {
            sources[size_t(i)] = std::make_unique<TQMXProblemPrintSource>(*entry);
            if (headers && GetQuestionHeader)
                sources[size_t(i)]->PrintQuestionHeader = GetQuestionHeader(i);
        }
        // Loading and the header callback can run other code too, so both pointers are tested
        // again before the next pass uses them. A cancel takes effect here, after the current
        // item.
        if (!self || !progress || progress->Cancelled)
            return false;
    }
    return true;
}

bool TQMXProblemPanelBase::LoadItemForPrint(int index)
{
    QPointer<TQMXProblemPanelBase> self(this);
    // The loaders work on the current item, so the index moves along; PrintFullRestore puts the
    // student's own index back.
    m_currentIndex = index;
    if (TestMode) {
        LoadTestItem(index);
    } else if (HomeworkMode) {
        LoadHomeworkItem(index);
        // `self` is tested again after each step, since each may end with the panel destroyed.
        if (self && m_problem)
            AfterDisplay();
        // An item nobody has worked on yet is recorded as such.
        if (self && m_problem && !ReviewMode() && m_problem->State != psComplete && !m_problem->ReviewDataLoaded)
            CheckHomeworkComplete();
    }
    // Reports whether the panel survived, not whether the item loaded; outside test and homework
    // mode nothing is loaded and the result is still true.
    return bool(self);
}
