/*
 * Builds math server queries, downloads the replies and keeps the last text and the last picture.
 * RequestText and RequestImage wait for the answer inside the call. RequestImageAsync starts a
 * loader and a timer, and whichever ends first leads to FinishPending, which stores the picture
 * and emits ImageArrived. The loader, its buffer and its timer belong together, and CancelPending
 * lets go of all three. The response code and headers are shared by text and picture requests, so
 * a reply has to be judged before the next request starts.
 */
#include "problem/MathClient.h"

#include "problem/URL_Loader.h"

#include "platform/core/CappedBuffer.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/net/NetSettings.h"
#include "platform/settings/RegistryStore.h"
#include "platform/text/Cp1252.h"

#include "utils/KXStrUtils.h"

#include <QBuffer>
#include <QTimer>
#include <exception>

namespace {

// Sets field to value; true when that changed it.
template <class T> bool assignChanged(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

QString DefaultMathServerURL()
{
    return RegistryStore(RegistryHive::LocalMachine)
        .readString(net::playersSettingsKey(), QStringLiteral("mathserverurl"),
                    QStringLiteral("http://localhost/mathserver/MathServ"));
}

TMathClient::TMathClient(QObject *owner) : QObject(owner), m_serverURL(DefaultMathServerURL()) {}

// The loader's handlers hold this client's address, so they are cut off before it goes.
TMathClient::~TMathClient() { CancelPending(); }

// The caches are keyed by expression alone, so a changed setting that goes into the request
// address has to empty them. Setting the same value again keeps them and a running download.
void TMathClient::SetServerURL(const QString &url) { if (assignChanged(m_serverURL, url)) ClearCache(); }
void TMathClient::SetEvaluate(bool on) { if (assignChanged(m_evaluate, on)) ClearCache(); }
void TMathClient::SetPlot(bool on) { if (assignChanged(m_plot, on)) ClearCache(); }
void TMathClient::SetPlotWidth(int w) { if (assignChanged(m_plotWidth, w)) ClearCache(); }
void TMathClient::SetPlotHeight(int h) { if (assignChanged(m_plotHeight, h)) ClearCache(); }

void TMathClient::ClearCache()
{
    CancelPending();
    m_image.reset();
    m_imageExpr.clear();
    m_textExpr.clear();
    m_textResult.clear();
}

QString TMathClient::EncodeValue(const QString &text) { return URLEncodeString(text); }

QString TMathClient::TextRequestURL(const QString &expr) const
{
    // For "x+1" with Evaluate on, the server address is followed by
    // "?expr=x%2B1&evaluate=yes&form=input". Encoding keeps a "+" or "&" in the expression from
    // being read as part of the query.
    QString url = m_serverURL + QStringLiteral("?expr=") + EncodeValue(expr);
    if (m_evaluate)
        url += QStringLiteral("&evaluate=yes");
    url += QStringLiteral("&form=input");
    if (!SrcId.trimmed().isEmpty())
        url += QStringLiteral("&srcid=") + EncodeValue(SrcId);
    return url;
}

QString TMathClient::ImageTail() const
{
    QString tail = QStringLiteral("&fontsize=") + QString::number(FontSize);
    if (!IVar)
        tail += QStringLiteral("&ivar=no");
    if (m_evaluate)
        tail += QStringLiteral("&evaluate=yes");
    if (!SrcId.trimmed().isEmpty())
        tail += QStringLiteral("&srcid=") + EncodeValue(SrcId);
    return tail;
}

QString TMathClient::ImageRequestURL(const QString &expr) const
{
    QString url;
    if (m_plot) {
        url = m_serverURL + QStringLiteral("?plot=") + EncodeValue(expr);
        if (m_plotWidth > 0)
            url += QStringLiteral("&width=") + QString::number(m_plotWidth);
        if (m_plotHeight > 0)
            url += QStringLiteral("&height=") + QString::number(m_plotHeight);
    } else {
        url = m_serverURL + QStringLiteral("?expr=") + EncodeValue(expr);
    }
    return url + ImageTail();
}

void TMathClient::Download(const QString &url, QIODevice *stream)
{
    // Cleared first, so that a request that fails before a response arrives does not leave the
    // earlier reply's headers to be judged in its place.
    m_responseCode = 0;
    m_responseHeaders.clear();
    TURL_Loader loader;
    loader.SetURL(url);
    loader.HostControl = HostControl;
    loader.OnHTTPResponse = [this](TURL_Loader &, quint32 code, const QString &headers) {
        m_responseCode = code;
        m_responseHeaders = headers;
    };
    // The reply's Content-Type decides, not the result code.
    TURL_Loader::DownloadToStream(loader, stream, TimeoutSeconds, false);
}

QString TMathClient::GetResponseHeader(const QString &name) const { return HeaderValue(m_responseHeaders, name); }

QString TMathClient::HeaderValue(const QString &headers, const QString &name)
{
    // Header names are compared without regard to case, as HTTP defines them.
    qsizetype from = 0;
    while (true) {
        const qsizetype at = headers.indexOf(name + QStringLiteral(": "), from, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        // Only a whole header name counts (start of the text or of a line).
        if (at == 0 || headers.at(at - 1) == QLatin1Char('\n')) {
            const qsizetype start = at + name.size() + 2;
            const qsizetype end = headers.indexOf(QStringLiteral("\r\n"), start);
            return end < 0 ? QString() : headers.mid(start, end - start);
        }
        // A search for "Type" in "Content-Type: text/plain" matches at position 8, sees "-" before
        // it and goes on from position 9.
        from = at + 1;
    }
}

QString TMathClient::TextReply(const QByteArray &bytes)
{
    QString text = Cp1252::toUnicode(bytes);
    // A power of ten such as "1.5*^20" becomes "1.5*10^20".
    text.replace(QStringLiteral("*^"), QStringLiteral("*10^"));
    return text;
}

std::unique_ptr<QImage> TMathClient::ReadGifReply(const QByteArray &bytes)
{
    QImage frame = graphics::DecodePicture(bytes, "gif");
    if (frame.isNull())
        return nullptr;
    // White is the transparent colour of the picture.
    frame = frame.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < frame.height(); ++y) {
        // Format_ARGB32 is what lets each pixel be read as one QRgb. The test masks alpha out, and
        // a white pixel becomes 0, which is fully transparent.
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                line[x] = 0;
    }
    return std::make_unique<QImage>(std::move(frame));
}

QString TMathClient::RequestText(const QString &expr)
{
    // An empty expression matches the empty cache of a fresh client.
    if (expr == m_textExpr)
        return m_textResult;
    // The expression is recorded before the download, so a failure is cached too: asking again for
    // the same expression returns the same error without a new request, until another expression
    // or ClearCache comes between.
    m_textExpr = expr;
    m_textResult.clear();
    m_textError = false;
    try {
        CappedBuffer buffer(kMaxReplyBytes);
        buffer.open(QIODevice::ReadWrite);
        Download(TextRequestURL(expr), &buffer);
        if (buffer.overflowed()) {
            m_textResult = QStringLiteral("Error: Math Server reply is too long.");
            m_textError = true;
        } else if (GetResponseHeader(QStringLiteral("Content-Type")) == QLatin1String("text/plain")) {
            m_textResult = TextReply(buffer.data());
        } else {
            m_textResult = QStringLiteral("Error: Math Server did not return text.");
            m_textError = true;
        }
    } catch (const std::exception &e) {
        m_textResult = QStringLiteral("Error: ") + QString::fromUtf8(e.what());
        m_textError = true;
    }
    return m_textResult;
}

// Judges the data by the headers of the latest response, so it must run before another request
// overwrites them.
std::unique_ptr<QImage> TMathClient::ImageFromReply(const QByteArray &data) const
{
    if (GetResponseHeader(QStringLiteral("Content-Type")) != QLatin1String("image/gif"))
        return nullptr;
    return ReadGifReply(data);
}

bool TMathClient::StartImage(const QString &expr)
{
    CancelPending();
    m_image.reset();
    m_imageExpr = expr;
    return !expr.trimmed().isEmpty();
}

const QImage *TMathClient::RequestImage(const QString &expr)
{
    // A background download for the same expression does not count as an answer: it is abandoned
    // and the picture is fetched again here, waiting. A failed picture is cached as null and is
    // not asked for again.
    if (expr == m_imageExpr && !m_loader)
        return m_image.get();
    if (!StartImage(expr))
        return nullptr;
    try {
        CappedBuffer buffer(kMaxReplyBytes);
        buffer.open(QIODevice::ReadWrite);
        Download(ImageRequestURL(expr), &buffer);
        if (!buffer.overflowed())
            m_image = ImageFromReply(buffer.data());
    } catch (const std::exception &) {
        m_image.reset();
    }
    return m_image.get();
}

const QImage *TMathClient::RequestImageAsync(const QString &expr, bool &pending)
{
    pending = false;
    if (expr == m_imageExpr) {
        pending = m_loader != nullptr;
        return m_image.get();
    }
    if (!StartImage(expr))
        return nullptr;
    m_responseCode = 0;
    m_responseHeaders.clear();
    m_buffer = std::make_unique<CappedBuffer>(kMaxReplyBytes);
    m_buffer->open(QIODevice::ReadWrite);
    m_loader = std::make_unique<TURL_Loader>();
    m_loader->SetURL(ImageRequestURL(expr));
    m_loader->HostControl = HostControl;
    m_loader->OnHTTPResponse = [this](TURL_Loader &, quint32 code, const QString &headers) {
        m_responseCode = code;
        m_responseHeaders = headers;
    };
    // The number ties the posted completion to this request. CancelPending and each new background
    // request raise it, so a completion still in the event queue finds a different number and does
    // nothing.
    const quint64 generation = ++m_generation;
    m_loader->OnDownloadToStream = [this, generation](TURL_Loader &, quint32 error, QIODevice *, qint64) {
        // Finished from inside the loader's own handler: let the loader go
        // after it has returned (unless another request replaced it).
        QTimer::singleShot(0, this, [this, error, generation] {
            if (generation == m_generation)
                FinishPending(error == 0);
        });
    };
    m_timer = std::make_unique<QTimer>();
    m_timer->setSingleShot(true);
    connect(m_timer.get(), &QTimer::timeout, this, [this] { FinishPending(false); });
    // A time-out of 0 or less becomes one second, 1000 ms; the default of 60 gives 60000.
    m_timer->start(std::max(1, TimeoutSeconds) * 1000);
    pending = true;
    m_loader->StartDownloadToStream(m_buffer.get());
    return nullptr;
}

void TMathClient::FinishPending(bool received)
{
    if (!m_loader)
        return;
    std::unique_ptr<QImage> image;
    if (received && !m_buffer->overflowed()) {
        try {
            image = ImageFromReply(m_buffer->data());
        } catch (const std::exception &) {
            image.reset();
        }
    }
    // The picture is decoded before this call because CancelPending frees the buffer. The signal
    // comes last, when the picture is stored and m_loader is empty, so a slot that calls
    // RequestImageAsync for the same expression gets the cached answer, which is null after a
    // failure.
    CancelPending();
    m_image = std::move(image);
    emit ImageArrived();
}

void TMathClient::CancelPending()
{
    if (!m_loader)
        return;
    ++m_generation;
    // The time-out may be what is running now.
    m_timer->stop();
    m_timer.release()->deleteLater();
    // The loader may be inside a handler of its own: abort it and free it
    // from the event loop.
    TURL_Loader *loader = m_loader.release();
    // The handlers go before Abort, so that ending the download cannot call back into this client.
    loader->OnDownloadToStream = nullptr;
    loader->OnHTTPResponse = nullptr;
    if (loader->IsBusy())
        loader->Abort();
    loader->deleteLater();
    // The loader was given a bare pointer to the buffer, so the buffer goes only after the abort.
    m_buffer.reset();
}

QString TMathClient::StripHoldForm(const QString &text)
{
    // One pass with a stack of open brackets: a bracket opened by
    // "HoldForm[" closes as ")". A wrapper left open at the end drops the
    // text from where the outermost open wrapper began.
    static const QString wrapper = QStringLiteral("HoldForm[");
    QString out;
    out.reserve(text.size());
    struct Open {
        bool holdForm;
        qsizetype outPos;
    };
    // outPos is the length of out before the bracket is written. "HoldForm[Sin[x]]" pushes a
    // wrapper at 0 and a plain bracket at 4; the first "]" pops the plain one and stays, the
    // second pops the wrapper and becomes ")", giving "(Sin[x])".
    std::vector<Open> stack;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char('H') && QStringView(text).mid(i).startsWith(wrapper)) {
            stack.push_back({true, out.size()});
            out += QLatin1Char('(');
            i += wrapper.size();
            continue;
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('[')) {
            stack.push_back({false, out.size()});
            out += c;
        } else if (c == QLatin1Char(']') && !stack.empty()) {
            out += stack.back().holdForm ? QLatin1Char(')') : QLatin1Char(']');
            stack.pop_back();
        } else {
            out += c;
        }
        ++i;
    }
    // The stack runs from outermost to innermost, so the first wrapper found has the smallest
    // outPos. "a+HoldForm[b" has built "a+(b" and is cut at 2 to "a+"; plain brackets left open
    // cut nothing.
    for (const Open &o : stack) {
        if (o.holdForm) {
            out.truncate(o.outPos);
            break;
        }
    }
    return out;
}
