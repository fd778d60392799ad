// Replies of the math server: the response header block, the text reply
// with its HoldForm wrappers turned into display text by a problem, and the
// GIF picture reply.
#include "fuzz/FuzzSupport.h"

#include "problem/MathClient.h"
#include "problem/QMXProblem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    if (size < 1)
        return 0;
    const QByteArray body = fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        const QString headers = QString::fromLatin1(body);
        (void)TMathClient::HeaderValue(headers, QStringLiteral("Content-Type"));
        (void)TMathClient::HeaderValue(headers, QString());
        break;
    }
    case 1: {
        static TQMXProblem problem;
        const QString text = TMathClient::StripHoldForm(TMathClient::TextReply(body));
        try {
            (void)problem.ExprToDisplayText(text);
        } catch (const QbException &) {
        }
        break;
    }
    default:
        (void)TMathClient::ReadGifReply(body);
        break;
    }
    return 0;
}
