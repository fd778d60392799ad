// The page's cookie string: split into items, turned into a Cookie header
// value that never carries a line break or NUL, and the host check.
#include "fuzz/FuzzSupport.h"

#include "platform/net/CookieString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const QString cookies = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &item : net::splitCookieString(cookies))
        if (item.isEmpty())
            __builtin_trap();
    const QByteArray header = net::cookieHeaderValue(cookies);
    if (header.contains('\r') || header.contains('\n') || header.contains('\0'))
        __builtin_trap();
    (void)net::hostAllowed(cookies, {QStringLiteral("127.0.0.1"), QStringLiteral("example.org")});
    return 0;
}
