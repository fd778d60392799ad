// http and https exchanges over Qt's network stack, built into the on-demand
// module: Qt Network (and the Kerberos, proxy and TLS libraries it brings)
// is loaded only when the player first speaks to a server.
#include "platform/net/HttpExchange.h"
#include "platform/net/NetErrors.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>

Q_LOGGING_CATEGORY(lcWebExchange, "qb.net.download", QtWarningMsg)

namespace net {
namespace {

// The manager all exchanges of this thread share (created on first use,
// owned by the application object).
QNetworkAccessManager &networkManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    return *manager;
}

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Most redirects one exchange follows (Qt's own limit for the others).
constexpr int kMaxBodyRedirects = 20;

class WebExchange final : public HttpExchange
{
public:
    WebExchange(const HttpExchangeRequest &request, HttpExchangeEvents *events)
        : m_events(events), m_verb(request.Method), m_body(request.Body), m_request(request.Url)
    {
        QNetworkRequest &req = m_request;
        // The transport keeps no cookie store: the page's cookies travel in
        // the request's own headers, nothing else is sent.
        req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        if (request.AlwaysNetwork)
            req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        if (request.NoWriteCache)
            req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        for (const auto &[name, value] : request.Headers)
            req.setRawHeader(name, value);
        m_sendsBody = m_verb != "GET" && !m_body.isEmpty();
        // A request with a body follows its redirects here, not in Qt: Qt's
        // own resending of a body after a 307 or 308 can fail with an
        // unknown network error although the new address answered, and the
        // result would then be kept and sent again. Here the body goes to
        // each new address once, and the last reply is the answer.
        if (m_sendsBody)
            req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        send(request.Url);
    }

    ~WebExchange() override
    {
        if (!m_reply)
            return;
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(&m_context);
        if (reply->isRunning())
            reply->abort();
        reply->deleteLater();
    }

    qint64 bytesAvailable() const override { return m_reply ? m_reply->bytesAvailable() : 0; }
    qint64 read(char *data, qint64 maxSize) override { return m_reply ? m_reply->read(data, maxSize) : -1; }
    int status() const override
    {
        return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    }
    QString reasonPhrase() const override
    {
        return m_reply ? m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString() : QString();
    }
    QList<QPair<QByteArray, QByteArray>> rawHeaders() const override
    {
        return m_reply ? m_reply->rawHeaderPairs() : QList<QPair<QByteArray, QByteArray>>();
    }
    void abort() override
    {
        if (m_reply)
            m_reply->abort();
    }

    quint32 resultCode() const override
    {
        if (m_redirectRefused)
            return kErrRedirectFailed;
        if (m_sslFailed)
            return kErrSecurityProblem;
        switch (m_reply ? m_reply->error() : QNetworkReply::UnknownNetworkError) {
        case QNetworkReply::NoError:
            return kOk;
        case QNetworkReply::OperationCanceledError:
            return kErrAbort;
        case QNetworkReply::ConnectionRefusedError:
            return kErrCannotConnect;
        case QNetworkReply::HostNotFoundError:
            return kErrNotFound;
        case QNetworkReply::TimeoutError:
            return kErrConnectionTimeout;
        case QNetworkReply::SslHandshakeFailedError:
            return kErrSecurityProblem;
        case QNetworkReply::ProtocolUnknownError:
            return kErrUnknownProtocol;
        default:
            return kErrDownloadFailure;
        }
    }

private:
    void send(const QUrl &url)
    {
        QNetworkRequest req = m_request;
        req.setUrl(url);
        QNetworkAccessManager &nam = networkManager();
        QNetworkReply *reply = nullptr;
        if (m_verb == "GET")
            reply = nam.get(req); // a body with GET is not sent
        else if (m_verb == "POST")
            reply = m_body.isEmpty() ? nam.sendCustomRequest(req, "POST") : nam.post(req, m_body);
        else if (m_verb == "PUT")
            reply = nam.put(req, m_body);
        else
            reply = m_body.isEmpty() ? nam.sendCustomRequest(req, m_verb) : nam.sendCustomRequest(req, m_verb, m_body);
        m_reply = reply;
        // Bounded read buffer: Qt stops reading the socket until it is drained.
        reply->setReadBufferSize(65536);

        QObject::connect(reply, &QNetworkReply::metaDataChanged, &m_context, [this, reply] {
            const int s = status();
            if (reply == m_reply && s != 0 && !isRedirectStatus(s))
                m_events->exchangeResponse();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, &m_context, [this, reply] {
            // The body of a redirect that is followed here is not the answer.
            if (reply == m_reply && !followsHere())
                m_events->exchangeReadyRead();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, &m_context, [this, reply](qint64 received, qint64 total) {
            if (reply == m_reply && !followsHere())
                m_events->exchangeProgress(received, total);
        });
        QObject::connect(reply, &QNetworkReply::redirected, &m_context, [this](const QUrl &to) {
            if (!m_reply)
                return;
            // Only requests without a body reach here (the others follow
            // their redirects themselves).
            if (m_sendsBody || !m_events->exchangeRedirect(m_reply->url(), to)) {
                m_redirectRefused = true;
                m_reply->abort();
                return;
            }
            emit m_reply->redirectAllowed();
        });
        QObject::connect(reply, &QNetworkReply::sslErrors, &m_context, [this](const QList<QSslError> &errors) {
            // Never ignored: the exchange fails closed.
            m_sslFailed = true;
            for (const QSslError &e : errors)
                qCWarning(lcWebExchange).noquote() << "TLS error for" << m_reply->url().toString() << ":" << e.errorString();
        });
        QObject::connect(reply, &QNetworkReply::finished, &m_context, [this, reply] {
            if (reply != m_reply)
                return;
            if (followsHere() && reply->error() == QNetworkReply::NoError && followRedirect())
                return;
            m_events->exchangeFinished();
        });
    }

    // A redirect reply to a request with a body, which this exchange
    // follows itself (or refuses).
    bool followsHere() const { return m_sendsBody && m_reply && isRedirectStatus(status()); }

    // Sends the body on to the redirect's address; false when the redirect
    // is refused (the exchange then ends with kErrRedirectFailed).
    bool followRedirect()
    {
        const int s = status();
        const QUrl from = m_reply->url();
        const QByteArray location = m_reply->rawHeader("Location");
        const QUrl to = from.resolved(QUrl::fromEncoded(location));
        // 301, 302 and 303 turn a post into a GET: the body would be dropped
        // and the reply of a GET taken for the answer to it (a results post
        // reported delivered that never arrived).
        const bool keepsBody = s == 307 || s == 308;
        const QString scheme = to.scheme().toLower();
        const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
        if (!keepsBody || location.isEmpty() || !to.isValid() || !web || ++m_redirects > kMaxBodyRedirects ||
            !m_events->exchangeRedirect(from, to)) {
            m_redirectRefused = true;
            return false;
        }
        QNetworkReply *old = m_reply;
        old->disconnect(&m_context);
        old->deleteLater();
        send(to);
        return true;
    }

    HttpExchangeEvents *m_events;
    QByteArray m_verb;
    QByteArray m_body;
    QNetworkRequest m_request; // the first request; redirects change its address
    QObject m_context; // the connections to the reply end with the exchange
    QPointer<QNetworkReply> m_reply;
    int m_redirects = 0;
    bool m_redirectRefused = false;
    bool m_sendsBody = false;
    bool m_sslFailed = false;
};

} // namespace
} // namespace net

extern "C" __attribute__((visibility("default"))) net::HttpExchange *
qbx_net_start_web_exchange(const net::HttpExchangeRequest &request, net::HttpExchangeEvents *events)
{
    return new net::WebExchange(request, events);
}
