// The control's load flow: downloading the navigation list (three tries) or
// a single problem or package from Source into temporary files, reading the
// list into the panel's records, answering the panel's providers for list
// items and saved work, and moving between items.
#include "player/PlayerActiveForm.h"

#include "player/NavigationList.h"
#include "player/PlayerStartup.h"
#include "player/TempFile.h"
#include "player/UrlParams.h"
#include "platform/ui/UiService.h"
#include "problem/URL_Loader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// Fetches the page's content and steers the panel through it. LoadContent prefers a navigation
// list over Source: LoadNavigationList sets TestList or HomeworkList (neither for a plain list)
// and fills the panel, and those two flags then decide how items are addressed, started and moved
// between. The panel calls back through the Provide methods, which build an address and download
// it. Failed downloads travel as exceptions up to LoadContent or its callers. Until LoadingDone is
// set, GoToItem only remembers the position.
QB_DECLARE_EXCEPTION(EDownloadError, QbException);

// A source given as a plain path (no scheme, or a single-letter drive) is a
// local file; everything else is taken as a URL.
QString toDownloadUrl(const QString &address)
{
    const QUrl url(address);
    if (url.scheme().size() > 1)
        return address;
    // The path is made absolute first, so a relative name is resolved against the current
    // directory and the file URL always carries a full path.
    return QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath()).toString();
}

// A local file that is not there is named as such, not as a failed download.
void requireLocalFile(const QString &address)
{
    const QUrl url(toDownloadUrl(address));
    if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isFile())
        throw EDownloadError(QStringLiteral("File not found: %1").arg(url.toLocalFile()));
}

// Why a download failed; an HTTP error status is named as the server gave it.
QString errorText(quint32 code, quint32 httpStatus = 0)
{
    // A status counts only together with the general download failure: 404 gives "the server
    // answered with the error status 404", while a status below 400, or the default 0 when the
    // caller has none, falls through to the switch.
    if (code == net::kErrDownloadFailure && httpStatus >= 400)
        return QStringLiteral("the server answered with the error status %1").arg(httpStatus);
    switch (code) {
    case net::kErrCannotConnect: return QStringLiteral("the server refused the connection");
    case net::kErrNotFound: return QStringLiteral("the server was not found");
    case net::kErrAbort: return QStringLiteral("the download timed out or was stopped");
    case net::kErrConnectionTimeout: return QStringLiteral("the connection timed out");
    case net::kErrSecurityProblem: return QStringLiteral("the secure connection failed");
    case net::kErrRedirectFailed: return QStringLiteral("a redirection was refused");
    case net::kErrFail: return QStringLiteral("the address cannot be used");
    default: return QStringLiteral("the download failed");
    }
}

} // namespace

const char *const TPlayerActiveForm::kConnectionRetry =
    "Trouble with your connection is preventing communication with the server at this time. Please check your "
    "Internet connection, and then click Retry to try again.";
const char *const TPlayerActiveForm::kConnectionFailed =
    "Trouble with your connection is preventing communication with the server at this time, so your answer to this "
    "exercise and its values have not been saved.   Please report this error to your instructor and complete this "
    "assignment at a later time.";

// ---------------------------------------------------------------- downloads

void TPlayerActiveForm::DownloadURL(const QString &url, QIODevice &stream)
{
    TURL_Loader loader;
    loader.HostControl = this;
    loader.SetURL(toDownloadUrl(url));
    loader.Synchronous = true;
    loader.OnHTTPRequestData = [](TURL_Loader &, QString &method, QString &, QByteArray &) {
        method = QStringLiteral("GET");
    };
    quint32 httpStatus = 0;
    // The status is written to a local variable by reference, which works because the loader is
    // synchronous: the download has ended before this method returns.
    loader.OnHTTPResponse = [&httpStatus](TURL_Loader &, quint32 responseCode, const QString &) {
        httpStatus = responseCode;
    };
    loader.Cookies = Cookies;
    // Cookies go only to the hosts of the page's own addresses.
    for (const QString &a : {Source, GetNavigationListURL, GetExerciseURL, GetResultsURL, SubmitURL}) {
        // Local paths and unset addresses have no host and add nothing. Addresses sharing a host
        // add it once, whatever its letter case.
        const QString host = QUrl(a).host();
        if (!host.isEmpty() && !loader.CookieHosts.contains(host, Qt::CaseInsensitive))
            loader.CookieHosts << host;
    }
    requireLocalFile(url);
    const bool modal = !(m_panel && m_panel->Printing);
    const quint32 rc = TURL_Loader::DownloadToStream(loader, &stream, PlayerSettings::DownloadTimeout(), modal);
    if (rc != net::kOk)
        throw EDownloadError(QStringLiteral("Could not download %1: %2 (error 0x%3).")
                                 .arg(url, errorText(rc, httpStatus))
                                 .arg(rc, 8, 16, QLatin1Char('0')));
}

QString TPlayerActiveForm::DownloadText(const QString &url)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    requireLocalFile(url);
    TURL_Loader loader;
    loader.HostControl = this;
    loader.SetURL(toDownloadUrl(url));
    loader.Synchronous = true;
    loader.Cookies = Cookies;
    const quint32 rc = TURL_Loader::DownloadToStream(loader, &buffer, PlayerSettings::DownloadTimeout(), true);
    // After a time-out, what arrived before it is the answer.
    if (rc != net::kOk && rc != net::kErrAbort)
        throw EDownloadError(QStringLiteral("Could not download %1: %2 (error 0x%3).")
                                 .arg(url, errorText(rc))
                                 .arg(rc, 8, 16, QLatin1Char('0')));
    return QString::fromUtf8(buffer.data());
}

// Downloads into a new temporary file and returns its name. On success Release passes the file to
// the caller, who must remove it, as LoadNavigationList does. A failed download throws before
// Release is reached, so no name gets out.
QString TPlayerActiveForm::DownloadToTempFile(const QString &url)
{
    TTempFile temp;
    QFile f(temp.FileName());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw QbException(QStringLiteral("Cannot write %1: %2").arg(temp.FileName(), f.errorString()));
    DownloadURL(url, f);
    // Closing before the name is released makes sure the buffered bytes are written when the
    // caller opens the file.
    f.close();
    return temp.Release();
}

// ---------------------------------------------------------------- providers

QString TPlayerActiveForm::ProvideItemFile(int position)
{
    if (GetExerciseURL.isEmpty())
        return {};
    QString address = UrlParams::AppendServerParams(GetExerciseURL, ServerParams);
    // Tests and homework address an item by its place, counted from 1 on the server and from 0
    // here, so position 0 asks for item=1. A plain list asks by the identifiers in the item's
    // record instead.
    if (TestList || HomeworkList) {
        address = UrlParams::Set(address, QStringLiteral("item"), QString::number(position + 1));
    } else {
        TQMXProblemPanel *p = panel();
        if (position < 0 || position >= p->ItemCount())
            return {};
        const TQMXExerciseInfo *info = p->ExerciseInfo(position);
        // Asking for an item of a plain list also makes it the current one: these three members
        // change here, and LoadContent later passes SectionId to FindExercise.
        CurExerciseId = info->Id;
        CurChapterId = info->ChapterId;
        SectionId = info->SectionId;
        address = UrlParams::Set(address, QStringLiteral("exerciseId"), QString::number(CurExerciseId));
        // A negative chapter or section means none is set, so that parameter is left out of the
        // address.
        if (CurChapterId >= 0)
            address = UrlParams::Set(address, QStringLiteral("chapterId"), QString::number(CurChapterId));
        if (SectionId >= 0)
            address = UrlParams::Set(address, QStringLiteral("sId"), QString::number(SectionId));
    }
    return DownloadToTempFile(address);
}

QString TPlayerActiveForm::ProvideQuestionHeader(int position)
{
    if (GetPrintQuestionHeaderURL.isEmpty())
        return {};
    QString address = UrlParams::AppendServerParams(GetPrintQuestionHeaderURL, ServerParams);
    address += address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    address += QStringLiteral("item=") + QString::number(position + 1);
    // DownloadText throws when the download fails, but after a time-out it returns the part that
    // arrived, which is then judged by the same test below.
    const QString text = DownloadText(address);
    // Anything else (an error page, an HTML header, a byte-order mark or
    // blanks first) is no header; the author reads why in the log.
    if (text.startsWith(QLatin1String("<rvxml>")))
        return text;
    // A blank answer is dropped without a word; other text that is not a header is logged. The
    // quoted start is simplified so that line breaks do not split the message.
    if (!text.trimmed().isEmpty() && m_panel && m_panel->Problem())
        m_panel->Problem()->LogMessage(
            QStringLiteral("[Warning] The print header of item %1 from GetPrintQuestionHeaderURL is left out: a header "
                           "is rich text that starts with \"<rvxml>\" (not HTML), and this one starts with \"%2\".")
                .arg(position + 1)
                .arg(text.left(20).simplified()));
    return {};
}

QString TPlayerActiveForm::ProvideReviewDataFile(int position)
{
    if (GetResultsURL.isEmpty())
        return {};
    QString address = UrlParams::AppendServerParams(GetResultsURL, ServerParams);
    address += address.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    address += QStringLiteral("item=") + QString::number(position + 1);
    return DownloadToTempFile(address);
}

// ---------------------------------------------------------------- the list

int TPlayerActiveForm::FindExercise(int id, int chapter, int section) const
{
    if (!m_panel)
        return -1;
    for (int i = 0; i < m_panel->ItemCount(); ++i) {
        const TQMXExerciseInfo *info = m_panel->ExerciseInfo(i);
        // A negative chapter or section matches every record, so FindExercise(7, -1, 2) finds the
        // first exercise 7 in section 2 of whatever chapter. When an exercise is listed twice, the
        // first one wins.
        if (info->Id == id && (chapter < 0 || info->ChapterId == chapter) && (section < 0 || info->SectionId == section))
            return i;
    }
    return -1;
}

void TPlayerActiveForm::LoadNavigationList()
{
    TQMXProblemPanel *p = panel();
    // The state is reset before the download. If that throws, no flag of an earlier test or
    // homework is left, and ReloadRequested, seeing LoadFailed, loads the list again.
    HomeworkList = TestList = false;
    p->HomeworkMode = false;
    TickCount = 0;
    LoadFailed = false;
    const QString address = UrlParams::AppendServerParams(GetNavigationListURL, ServerParams);
    // Emptied before each try, so a retry does not add its items to those of an earlier load.
    p->ClearExerciseList();
    QString file = DownloadToTempFile(address);
    QByteArray bytes;
    {
        QFile f(file);
        // At most 16 MiB and one byte are read, which bounds the memory a huge answer can take. A
        // file that cannot be opened gives the reader an empty array.
        if (f.open(QIODevice::ReadOnly))
            bytes = f.read(16 * 1024 * 1024 + 1);
    }
    // Removed before the list is parsed, so a parsing error cannot leave the file behind.
    RemoveTempFile(file);
    TNavigationList list = ReadNavigationList(bytes);
    p = panel(); // the panel may have gone while the list downloaded
    switch (list.kind) {
    case TNavigationList::Plain:
        p->setSetting(QStringLiteral("UseOrdinals"), list.useOrdinals);
        break;
    case TNavigationList::Test:
        TestList = true;
        // Seconds already used in earlier sittings. RunTestClock adds them to the time since
        // ClockStart: with 600 here and 30 seconds elapsed it shows 630.
        TimeSpentBase = list.timeSpent;
        p->setSetting(QStringLiteral("TimeSpent"), list.timeSpent);
        // TimeUp and WarningShown each let RunTestClock act once; clearing them lets a newly
        // loaded test warn and submit again.
        TimeUp = false;
        p->setSetting(QStringLiteral("TimeLimit"), list.timeLimit);
        p->setSetting(QStringLiteral("WarningLimit"), list.warningLimit);
        WarningShown = false;
        p->setSetting(QStringLiteral("ShowTime"), list.showTime);
        p->setSetting(QStringLiteral("ProfView"), list.profView);
        UsePlainText = list.usePlainText;
        p->setSetting(QStringLiteral("HandedInDate"), list.handedIn);
        p->setSetting(QStringLiteral("PartialCredit"), list.partialCredit);
        break;
    case TNavigationList::Homework:
        HomeworkList = true;
        p->HomeworkMode = true;
        p->setSetting(QStringLiteral("PartialCredit"), list.partialCredit);
        p->setSetting(QStringLiteral("NoRetries"), list.noRetries);
        break;
    }
    for (auto &item : list.items)
        p->AddExerciseInfo(std::move(item));
    // This waits until the items are in the panel, because the summary is built from the list they
    // form.
    if (list.kind == TNavigationList::Test) {
        p->setSetting(QStringLiteral("SummaryDate"), list.handedIn);
        // A handed-in test, or one an instructor views, opens in review
        // with its figures counted.
        if (!list.handedIn.isEmpty() || list.profView) {
            p->SetReviewMode(true);
            p->BuildTestSummary(list.handedIn, list.timeSpent);
        }
    }
}

// ---------------------------------------------------------------- the flow

void TPlayerActiveForm::LoadContent()
{
    QPointer<TPlayerActiveForm> self(this);
    // Loading counts as done whatever happens below.
    struct DoneGuard {
        // Set on failure too, because GoToItem would otherwise keep storing positions in
        // PendingItem and never move. The weak pointer keeps the guard from writing to a control
        // destroyed during the load.
        QPointer<TPlayerActiveForm> form;
        ~DoneGuard()
        {
            if (form)
                form->LoadingDone = true;
        }
    } done{self};

    if (!GetNavigationListURL.isEmpty()) {
        bool loaded = false;
        bool retried = false;
        // The loop ends in one of three ways: the list loaded, the user chose Cancel, or the tries
        // ran out. Unlike UploadGraph, the question is also asked after the last failed try.
        for (int attempt = 0; attempt < PlayerSettings::ServerTries; ++attempt) {
            try {
                LoadNavigationList();
                loaded = true;
                break;
            } catch (const std::exception &e) {
                if (!self)
                    return;
                if (m_panel)
                    m_panel->LastLoadError = QString::fromUtf8(e.what());
                const int answer = Ui::service().messageDlg(QString::fromLatin1(kConnectionRetry), MsgKind::Warning,
                                                            mbRetry | mbCancel, {}, this);
                if (!self)
                    return;
                // After the loop this tells the two failures apart. If the last answer was Retry,
                // the tries ran out and the final box is shown; after Cancel it is left out, as
                // the user has already given up.
                retried = answer == mrRetry;
                if (!retried)
                    break;
            }
        }
        if (!loaded) {
            if (retried)
                Ui::service().messageDlg(QString::fromLatin1(kConnectionFailed), MsgKind::Error, mbOK, {}, this);
            if (!self)
                return;
            LoadFailed = true;
            if (m_panel) {
                m_panel->UpdateFrame();
                m_panel->ShowLoadError();
            }
            return;
        }
        RemoveTempFile(SourceFile);
        TQMXProblemPanel *p = panel();
        // The providers are set before the start calls below, so they are in place when the panel
        // opens its first item.
        p->GetItemFile = [this](int position) { return ProvideItemFile(position); };
        if (TestList || HomeworkList) {
            p->GetReviewDataFile = [this](int position) { return ProvideReviewDataFile(position); };
            if (TestList)
                p->StartTest(PendingItem);
            else
                p->StartHomework(PendingItem);
        } else {
            // Clears the provider a test or homework loaded earlier may have left in the panel.
            p->GetReviewDataFile = nullptr;
            // A plain list starts at the exercise the page named, else at
            // the position it named.
            p->StartExerciseList(HasPendingExerciseId ? FindExercise(PendingExerciseId, -1, SectionId) : PendingItem);
        }
    } else if (!Source.isEmpty()) {
        TQMXProblemPanel *p = panel();
        // The old file goes first, since the assignment below overwrites the only record of its
        // name.
        RemoveTempFile(SourceFile);
        try {
            SourceFile = DownloadToTempFile(Source);
        } catch (const std::exception &e) {
            // The error is shown in the panel and then thrown on, so the caller learns of it as
            // well; ReloadRequested puts it in a message box.
            if (self && m_panel) {
                m_panel->LastLoadError = QString::fromUtf8(e.what());
                m_panel->ShowLoadError();
            }
            throw;
        }
        // Both the control and the panel may have gone while the download ran, so the panel is
        // read again from the member.
        if (!self || !m_panel)
            return;
        p = m_panel;
        if (!GetResultsURL.isEmpty())
            p->GetReviewDataFile = [this](int position) { return ProvideReviewDataFile(position); };
        else
            p->GetReviewDataFile = nullptr;
        p->LoadProblem(SourceFile, PreviewTestItem, !GetResultsURL.isEmpty());
    }
    if (!self)
        return;
    LoadingDone = true;
    PostPanelActivate();
}

void TPlayerActiveForm::PostPanelActivate()
{
    QPointer<TQMXProblemPanel> p = m_panel;
    if (!p)
        return;
    // Queued, so the window is activated after the current event has been handled. The panel is
    // the context object, so Qt drops the call if the panel is destroyed first.
    QMetaObject::invokeMethod(
        p,
        [p] {
            if (p && p->isVisible())
                p->activateWindow();
        },
        Qt::QueuedConnection);
}

void TPlayerActiveForm::ReloadRequested()
{
    try {
        // Within a list only the current item is loaded again. A single problem, or a list that
        // failed to load, goes through the whole of LoadContent.
        if (TestList || HomeworkList || (Source.isEmpty() && !LoadFailed))
            GoToItem(panel()->CurrentIndex());
        else
            LoadContent();
    } catch (const std::exception &e) {
        Ui::service().messageDlg(QString::fromUtf8(e.what()), MsgKind::Error, mbOK, {}, this);
    }
}

// ---------------------------------------------------------------- moving

void TPlayerActiveForm::GoToItem(int position)
{
    // The last position asked for during loading wins. LoadContent starts there, unless a plain
    // list was given an exercise id.
    if (!LoadingDone) {
        PendingItem = position;
        return;
    }
    TQMXProblemPanel *p = panel();
    if (HomeworkList)
        p->GoToHomeworkItem(position);
    else if (TestList)
        p->GoToTestQuestion(position);
    else
        p->GoToExercise(position);
    PostPanelActivate();
}

void TPlayerActiveForm::NavigateToItem(int position)
{
    // Only tests and homework ask about an incomplete item; in a plain list the first condition
    // already holds and the panel is not asked.
    if ((!TestList && !HomeworkList) || panel()->ConfirmIncomplete(false))
        GoToItem(position);
}

void TPlayerActiveForm::DoNextExercise()
{
    TQMXProblemPanel *p = panel();
    if ((HomeworkList || TestList) && !p->ConfirmIncomplete(true))
        return;
    // On the last item nothing moves: with 5 items, index 4 is the end. The confirmation above
    // comes first, so it runs there too.
    if (p->ItemCount() == 0 || p->CurrentIndex() >= p->ItemCount() - 1)
        return;
    GoToItem(p->CurrentIndex() + 1);
}

void TPlayerActiveForm::DoPreviousExercise()
{
    TQMXProblemPanel *p = panel();
    if ((HomeworkList || TestList) && !p->ConfirmIncomplete(true))
        return;
    if (p->ItemCount() == 0 || p->CurrentIndex() <= 0)
        return;
    GoToItem(p->CurrentIndex() - 1);
}

void TPlayerActiveForm::RecordBeforeClose()
{
    if (!m_panel)
        return;
    try {
        // A test answer is recorded whatever its state, while homework is checked only if it is
        // still incomplete.
        if (m_panel->TestMode)
            m_panel->RecordCurrentAnswer();
        else if (m_panel->HomeworkMode && m_panel->hasProblem() && m_panel->Problem()->State != psComplete)
            m_panel->CheckHomeworkComplete(); // a complete item was posted when it completed
    } catch (const std::exception &e) {
        qWarning("QuillbrightX: recording before closing failed: %s", e.what());
    }
}
