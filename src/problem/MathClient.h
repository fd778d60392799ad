// Client of the outside math server: expressions in the server's syntax go
// out as HTTP GET queries; text comes back in that syntax (turned into
// equation text by the callers) or as a GIF picture of the typeset
// expression or of a plot. One-entry caches keep the last text and the last
// picture, so a layout that asks twice downloads once.
//
// The server's address is a setting (DefaultMathServerURL), replaced by the
// problem's own address when the player gives one. The math server never
// receives the page's cookies.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class CappedBuffer;
class QIODevice;
class QTimer;
class TURL_Loader;

// Address of the math server when nothing else is given: value
// "mathserverurl" under the player settings of the machine hive, or
// "http://localhost/mathserver/MathServ".
QString DefaultMathServerURL();

class TMathClient : public QObject
{
    Q_OBJECT
public:
    explicit TMathClient(QObject *owner = nullptr);
    ~TMathClient() override;

    QString ServerURL() const { return m_serverURL; }
    bool Evaluate() const { return m_evaluate; }
    bool Plot() const { return m_plot; }
    int PlotWidth() const { return m_plotWidth; }
    int PlotHeight() const { return m_plotHeight; }
    // Each setter empties both caches when the value changes.
    void SetServerURL(const QString &url);
    void SetEvaluate(bool on);
    void SetPlot(bool on);
    void SetPlotWidth(int w);
    void SetPlotHeight(int h);

    QString SrcId;
    int FontSize = 14;
    bool IVar = false;
    QPointer<QObject> HostControl;
    // Seconds one request may take.
    int TimeoutSeconds = 60;
    // The longest reply read: a text or a picture of an expression is far
    // shorter; more is dropped and the reply counts as none.
    static constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

    bool TextError() const { return m_textError; }
    quint32 ResponseCode() const { return m_responseCode; }
    QString ResponseHeaders() const { return m_responseHeaders; }

    // Frees the cached picture and empties both caches; TextError and the
    // last response stay.
    void ClearCache();

    // The server's text for expr; failures come back as text beginning
    // "Error: " with TextError set. Never throws.
    QString RequestText(const QString &expr);
    // The server's picture for expr (a plot when Plot is set), white made
    // transparent; null when there is none. The picture belongs to the
    // client and lives until the next image request for another expression,
    // a setting change or the client's end.
    const QImage *RequestImage(const QString &expr);
    // The same picture without waiting: when the last image request was
    // for expr and its reply has come, the cached picture (null when none
    // came back); otherwise a download starts in the background (unless one
    // for expr runs already), `pending` is set and the answer is null.
    // ImageArrived is emitted once the reply is in the cache. A blocking
    // request, a setting change or a request for another expression
    // abandons the background download.
    const QImage *RequestImageAsync(const QString &expr, bool &pending);
    bool ImagePending() const { return m_loader != nullptr; }

    // One blocking GET of url into stream (not modal).
    void Download(const QString &url, QIODevice *stream);
    // Value of a header of the last response, or empty.
    QString GetResponseHeader(const QString &name) const;

    // The request addresses, as sent.
    QString TextRequestURL(const QString &expr) const;
    QString ImageRequestURL(const QString &expr) const;

    // The value of a header in a response's header block ("Name: value"
    // lines ending in CR LF), names compared without regard to case; empty
    // when absent.
    static QString HeaderValue(const QString &headers, const QString &name);
    // A text reply's bytes as the callers read them (Windows-1252, "*^" as
    // "*10^").
    static QString TextReply(const QByteArray &bytes);
    // The picture of a GIF reply with white made transparent, or null.
    static std::unique_ptr<QImage> ReadGifReply(const QByteArray &bytes);

    // Replaces every HoldForm[...] wrapper of a server reply by parentheses;
    // a wrapper without its closing bracket drops the rest of the text.
    static QString StripHoldForm(const QString &text);
    // Every byte (Windows-1252) other than an ASCII letter or digit becomes
    // "%" and two upper-case hexadecimal digits.
    static QString EncodeValue(const QString &text);

signals:
    void ImageArrived();

private:
    QString ImageTail() const;
    // The picture of a reply: a GIF with white made transparent; null for
    // anything else.
    std::unique_ptr<QImage> ImageFromReply(const QByteArray &data) const;
    void CancelPending();
    // Drops the pending request and the image, and makes expr the image's
    // expression; false when expr is blank (it has no image).
    bool StartImage(const QString &expr);
    void FinishPending(bool received);

    QString m_serverURL;
    bool m_evaluate = false;
    bool m_plot = false;
    int m_plotWidth = 0;
    int m_plotHeight = 0;

    QString m_textExpr;
    QString m_textResult;
    QString m_imageExpr;
    std::unique_ptr<QImage> m_image;
    // The background image download, while it runs.
    std::unique_ptr<TURL_Loader> m_loader;
    std::unique_ptr<CappedBuffer> m_buffer;
    std::unique_ptr<QTimer> m_timer;
    quint64 m_generation = 0;

    bool m_textError = false;
    quint32 m_responseCode = 0;
    QString m_responseHeaders;
};
