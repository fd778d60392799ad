#include "problem/URL_Loader.h"

#include "platform/net/NetSettings.h"
#include "platform/ui/WindowBlock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIODevice>
#include <QTimer>
#include <optional>

TURL_Loader::TURL_Loader(QObject *owner) : QObject(owner) {}

TURL_Loader::~TURL_Loader()
{
    // The downloader clears its stop handler and aborts a running exchange.
    m_downloader.reset();
}

void TURL_Loader::SetURL(const QString &url)
{
    if (IsBusy())
        return;
    m_url = url;
}

bool TURL_Loader::IsBusy() const { return m_downloader && m_downloader->isBusy(); }

quint32 TURL_Loader::OptionsToBindFlags() const { return quint32(DownloadOptions.toInt()); }

void TURL_Loader::Abort()
{
    if (m_downloader)
        m_downloader->abort();
}

void TURL_Loader::StartDownload(bool toStream, QIODevice *stream)
{
    if (IsBusy())
        return;
    THTTPRequestData data;
    if (OnHTTPRequestData)
        OnHTTPRequestData(*this, data.Method, data.ExtraHeaders, data.RequestBody);

    m_downloader.reset();
    m_downloader = std::make_unique<net::HttpDownload>(toStream, stream);
    net::HttpDownload &d = *m_downloader;
    d.setCookies(Cookies);
    d.setCookieHosts(CookieHosts);
    d.setSynchronous(Synchronous);
    d.setBindFlags(OptionsToBindFlags());

    d.onProgress = [this](const TDownloadProgress &p) {
        if (OnDownloadProgress)
            OnDownloadProgress(*this, p);
    };
    d.onResponse = [this](quint32 code, const QString &headers) {
        if (OnHTTPResponse)
            OnHTTPResponse(*this, code, headers);
    };
    if (toStream) {
        d.onStop = [this, &d](quint32 error) {
            if (OnDownloadToStream)
                OnDownloadToStream(*this, error, d.stream(), d.startPosition());
        };
    } else {
        d.onBytesAvailable = [this](qint64 available, qint64 &toRead) {
            if (OnBytesAvailable)
                OnBytesAvailable(*this, available, toRead);
        };
        d.onDataRead = [this](const char *data, qint64 size) {
            if (OnDataRead)
                OnDataRead(*this, data, size);
        };
        d.onStop = [this](quint32 error) {
            if (OnDownloadStop)
                OnDownloadStop(*this, error);
        };
    }
    d.start(m_url, data);
}

quint32 TURL_Loader::DownloadToStream(TURL_Loader &loader, QIODevice *stream, int timeoutSeconds, bool modal)
{
    return TURLLoaderHelper(loader, stream, timeoutSeconds, modal).Execute();
}

TURLLoaderHelper::TURLLoaderHelper(TURL_Loader &loader, QIODevice *stream, int timeoutSeconds, bool modal)
    : m_loader(loader), m_stream(stream), m_timeoutSeconds(timeoutSeconds > 0 ? timeoutSeconds : net::downloadTimeoutSeconds()),
      m_modal(modal)
{
}

namespace {

// Holds back user input while a download waits: window-system input stays
// queued by the event loop flag, and input that reaches the application as
// posted events is kept here and posted again when the wait ends. Mouse
// moves are dropped: they start nothing and only their last state matters.
class InputHold : public QObject
{
public:
    InputHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHold() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        for (auto &[receiver, event] : m_held) {
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
        }
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
            m_held.emplace_back(QPointer<QObject>(receiver), std::unique_ptr<QEvent>(event->clone()));
            return true;
        case QEvent::MouseMove:
        case QEvent::TabletMove:
        case QEvent::HoverMove:
            return true;
        default:
            return false;
        }
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> m_held;
};

// Everything the wait changes, put back however the wait ends.
struct WaitState {
    QPointer<TURL_Loader> loader;
    bool synchronous = false;
    TDownloadToStream_Notify handler;
    bool cursorSet = false;
    std::optional<Ui::WindowBlock> windows;

    ~WaitState()
    {
        if (loader) {
            loader->Synchronous = synchronous;
            loader->OnDownloadToStream = std::move(handler);
        }
        windows.reset();
        if (cursorSet)
            QGuiApplication::restoreOverrideCursor();
    }
};

} // namespace

quint32 TURLLoaderHelper::Execute()
{
    m_errorCode = 0;
    m_stopped = false;
    // A download started from a handler that runs during this loader's own
    // wait would never be reported; refuse it rather than wait it out.
    if (m_loader.IsBusy())
        return net::kErrFail;

    WaitState state;
    state.loader = &m_loader;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        state.cursorSet = true;
    }
    if (m_modal)
        state.windows.emplace();
    state.synchronous = m_loader.Synchronous;
    state.handler = std::move(m_loader.OnDownloadToStream);

    InputHold inputHold;
    QEventLoop loop;
    m_loader.Synchronous = false;
    m_loader.OnDownloadToStream = [this, &loop](TURL_Loader &, quint32 error, QIODevice *, qint64) {
        m_errorCode = error;
        m_stopped = true;
        loop.quit();
    };

    QTimer timer;
    timer.setSingleShot(true);
    auto giveUp = [this, &loop, &state] {
        if (m_stopped)
            return;
        if (state.loader)
            state.loader->Abort();
        // An abort reports the stop at once; should it not, stop waiting.
        if (!m_stopped) {
            m_errorCode = net::kErrAbort;
            m_stopped = true;
        }
        loop.quit();
    };
    QObject::connect(&timer, &QTimer::timeout, &loop, giveUp);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, giveUp);
    QObject::connect(&m_loader, &QObject::destroyed, &loop, [this, &loop] {
        m_errorCode = net::kErrAbort;
        m_stopped = true;
        loop.quit();
    });

    timer.start(int(std::min<qint64>(qint64(m_timeoutSeconds) * 1000, std::numeric_limits<int>::max())));
    m_loader.StartDownloadToStream(m_stream);
    if (m_stopped)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    else
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return m_errorCode;
}
