// The graph upload: a picture of a graph (the stand-alone grapher's, or a
// problem graph's) posted as a GIF file to the page's EmailGraphURL; the
// server answers "OK" and the name it stored the picture under, and the page
// hears that name through OnEmailGraph.
#include "player/PlayerActiveForm.h"

#include "graphing/xy/GraphGifWriter.h"
#include "player/PlayerStartup.h"
#include "platform/net/NetErrors.h"
#include "platform/ui/UiService.h"

#include <QRegularExpression>
#include <QUrl>

// Sends a graph picture to the page's server and reports how it went. EmailGraph drives the work:
// UploadGraph checks the address, encodes the picture into GraphImage, posts it with retries and
// returns the stored name, or an empty string with the reason left in GraphUploadError. The
// control may be destroyed while a post or a message box runs, so a QPointer to it is tested
// before its members are used again.
const char *const TPlayerActiveForm::kGraphPostError = "Error posting graph image to server";

std::function<void(QObject *, const QImage &)> TPlayerActiveForm::GraphEmailHook()
{
    // With no address the returned function is empty, so a caller can test it before offering the
    // upload.
    if (EmailGraphURL.isEmpty())
        return {};
    // The hook can be kept longer than the control lives; the weak pointer turns such a late call
    // into nothing.
    QPointer<TPlayerActiveForm> self(this);
    return [self](QObject *grapher, const QImage &picture) {
        if (self)
            self->EmailGraph(grapher, picture);
    };
}

bool TPlayerActiveForm::EmailGraph(QObject *, const QImage &picture)
{
    QPointer<TPlayerActiveForm> self(this);
    const QString name = UploadGraph(picture);
    if (!self)
        return false;
    if (!name.isEmpty()) {
        DoEmailGraph(name);
        return true;
    }
    QString text = QString::fromLatin1(kGraphPostError);
    if (!GraphUploadError.isEmpty())
        text += QStringLiteral("\n\n") + GraphUploadError;
    Ui::service().messageDlg(text, MsgKind::Error, mbOK, {}, this);
    return false;
}

bool TPlayerActiveForm::EmailGraphPicture(const QImage &picture) { return EmailGraph(nullptr, picture); }

QString TPlayerActiveForm::CheckGraphUploadAddress(const QString &address)
{
    if (address.trimmed().isEmpty())
        return QStringLiteral("No address for graph pictures is set (EmailGraphURL).");
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return QStringLiteral("Graph pictures are only sent to an http or https address, not to \"%1\".")
            .arg(address.trimmed());
    return {};
}

void TPlayerActiveForm::PrepareGraphRequest(QString &verb, QString &headers, QByteArray &body) const
{
    verb = QStringLiteral("POST");
    headers = QStringLiteral("Content-Type: application/x-binary\r\n");
    body = GraphImage;
}

QString TPlayerActiveForm::UploadGraph(const QImage &picture)
{
    GraphUploadError.clear();
    // A file or ftp address would write or send the picture where the
    // course server is not.
    GraphUploadError = CheckGraphUploadAddress(EmailGraphURL);
    if (!GraphUploadError.isEmpty())
        return {};
    QString gifError;
    GraphImage = EncodeGif(picture, &gifError);
    struct DropImage {
        QByteArray &image;
        ~DropImage() { image.clear(); }
    } drop{GraphImage};
    if (GraphImage.isEmpty()) {
        GraphUploadError = QStringLiteral("The graph picture could not be made: %1").arg(gifError);
        return {};
    }

    TOutgoingPost post;
    post.URL = EmailGraphURL.trimmed();
    QString verb;
    PrepareGraphRequest(verb, post.Headers, post.Body);
    const TPostContext ctx = postContext();
    QPointer<TPlayerActiveForm> self(this);
    QString first, name;
    bool cancelled = false;
    for (int attempt = 1; attempt <= PlayerSettings::ServerTries; ++attempt) {
        QByteArray reply;
        const quint32 error = TResultsPoster::Send(ctx, post, &reply);
        if (!self)
            return {};
        if (error == net::kOk) {
            // "\r\n" has to come first in the pattern. If "\r" were tried before it, "OK\r\nname"
            // would split into "OK", "" and "name", and the name would be read as empty.
            const QStringList lines = QString::fromUtf8(reply).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
            first = lines.value(0);
            // The match is exact, so an answer such as "OK " counts as a failed try, just like a
            // network error, and leads to the retry question.
            if (first == QLatin1String("OK")) {
                name = lines.value(1).trimmed();
                // The server took the picture: asking again would store it
                // twice. Without a name the page cannot be told of it.
                if (name.isEmpty())
                    GraphUploadError = QStringLiteral(
                        "The server accepted the picture but did not answer the name it was stored under.");
                return name;
            }
        }
        // The last try asks nothing, since no further try could follow; the loop then ends with
        // cancelled still false and the final box below is shown.
        if (attempt < PlayerSettings::ServerTries) {
            const int answer = Ui::service().messageDlg(QString::fromLatin1(kConnectionRetry), MsgKind::Warning,
                                                        mbRetry | mbCancel, {}, this);
            if (!self)
                return {};
            if (answer != mrRetry) {
                cancelled = true;
                break;
            }
        }
    }
    if (!cancelled)
        Ui::service().messageDlg(QString::fromLatin1(kConnectionFailed), MsgKind::Error, mbOK, {}, this);
    // first keeps the last first line received in any try, so it is empty when no try brought an
    // answer or the answer began with an empty line. The quoted text is cut to 200 characters.
    GraphUploadError = first.isEmpty() ? QStringLiteral("The server could not be reached.")
                                       : QStringLiteral("The server answered \"%1\".").arg(first.left(200));
    return {};
}
