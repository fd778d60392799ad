// The download component every server exchange of the system goes through:
// problem documents, packages, results posts and math-server requests.
// `TURL_Loader` holds the address, the request options, the page's cookies
// and the event handlers, and makes a fresh net::HttpDownload for each
// download. `TURL_Loader::DownloadToStream` is the blocking form all callers
// use: it waits in a nested event loop, with the busy cursor and a time-out,
// until the download stops.
#pragma once

#include "platform/net/HttpDownload.h"
#include "platform/net/NetErrors.h"

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;

enum TDownloadOption : quint32 {
    dlopt_NoProgressiveRendering = 0x4,
    dlopt_OfflineOperation = 0x8,
    dlopt_GetNewestVersion = 0x10,
    dlopt_NoWriteCache = 0x20,
    dlopt_NeedFile = 0x40,
    dlopt_PullData = 0x80,
    dlopt_IgnoreSecurityProblem = 0x100,
    dlopt_Resynchronize = 0x200,
    dlopt_HyperLink = 0x400,
    dlopt_NoUI = 0x800,
    dlopt_SilentOperation = 0x1000,
    dlopt_PragmaNoCache = 0x2000,
    dlopt_DirectRead = 0x20000,
    dlopt_FormsSubmit = 0x40000,
    dlopt_GetFromCacheIfNetFailed = 0x80000,
};
Q_DECLARE_FLAGS(TDownloadOptions, TDownloadOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TDownloadOptions)

using THTTPRequestData = net::HttpRequestData;
using TDownloadProgress = net::HttpProgress;

class TURL_Loader;

using TDownloadProgress_Notify = std::function<void(TURL_Loader &sender, const TDownloadProgress &progress)>;
// The handler may lower BytesToRead; a negative value aborts the download.
using TBytesAvailable_Notify = std::function<void(TURL_Loader &sender, qint64 bytesAvailable, qint64 &bytesToRead)>;
using TDataRead_Notify = std::function<void(TURL_Loader &sender, const char *data, qint64 dataSize)>;
using TDownloadStop_Notify = std::function<void(TURL_Loader &sender, quint32 errorCode)>;
using THTTPRequestData_Notify =
    std::function<void(TURL_Loader &sender, QString &method, QString &extraHeaders, QByteArray &requestBody)>;
using THTTPResponse_Notify =
    std::function<void(TURL_Loader &sender, quint32 responseCode, const QString &responseHeaders)>;
using TDownloadToStream_Notify =
    std::function<void(TURL_Loader &sender, quint32 errorCode, QIODevice *stream, qint64 startPosition)>;

class TURL_Loader : public QObject
{
    Q_OBJECT
public:
    explicit TURL_Loader(QObject *owner = nullptr);
    ~TURL_Loader() override;

    QString URL() const { return m_url; }
    // Ignored while a download runs.
    void SetURL(const QString &url);

    TDownloadOptions DownloadOptions = {};
    // Kept for callers that set it; every download here is asynchronous and
    // the blocking form waits in an event loop.
    bool Synchronous = false;
    // The page's cookie string ("a=1; b=2"), sent with each request, but only
    // to a host listed in CookieHosts: the hosts of the control's own
    // configured addresses (never a host that content names).
    QString Cookies;
    QStringList CookieHosts;
    // The hosting control, when there is one (requests reach the host's
    // networking through it). Not used by this transport.
    QPointer<QObject> HostControl;

    TDownloadProgress_Notify OnDownloadProgress;
    TBytesAvailable_Notify OnBytesAvailable;
    TDataRead_Notify OnDataRead;
    TDownloadStop_Notify OnDownloadStop;
    THTTPRequestData_Notify OnHTTPRequestData;
    THTTPResponse_Notify OnHTTPResponse;
    TDownloadToStream_Notify OnDownloadToStream;

    bool IsBusy() const;
    // Start an asynchronous download and return at once; nothing happens
    // while busy. The outcome arrives through the events.
    void StartDownload(bool toStream, QIODevice *stream);
    void StartDownloadToStream(QIODevice *stream) { StartDownload(true, stream); }
    void Abort();

    // Blocking download of the loader's URL into stream; returns the result
    // code (0 = success, see net/NetErrors.h). Waits at most timeoutSeconds
    // (0 or less: the configured download time-out), then aborts. User input
    // is held back while it waits (it is delivered afterwards), so no handler
    // of the control can start inside the download. When modal, the other
    // top-level windows are also disabled while it waits.
    static quint32 DownloadToStream(TURL_Loader &loader, QIODevice *stream, int timeoutSeconds, bool modal);

    quint32 OptionsToBindFlags() const;

private:
    QString m_url;
    std::unique_ptr<net::HttpDownload> m_downloader;
};

// The blocking wait behind TURL_Loader::DownloadToStream.
class TURLLoaderHelper
{
public:
    TURLLoaderHelper(TURL_Loader &loader, QIODevice *stream, int timeoutSeconds, bool modal);
    quint32 Execute();
    // The time-out Execute waits at most: the one asked for, or the
    // configured download time-out when that was 0 or less.
    int TimeoutSeconds() const { return m_timeoutSeconds; }

private:
    TURL_Loader &m_loader;
    QIODevice *m_stream;
    int m_timeoutSeconds;
    bool m_modal;
    bool m_stopped = false;
    quint32 m_errorCode = 0;
};
