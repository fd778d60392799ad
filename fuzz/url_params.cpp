// The page's address parameters (ServerParams, the submit and list
// addresses): finding, reading and setting a parameter, appending the server
// parameters, the form encodings, and the keys kept results are sent by.
#include "fuzz/FuzzSupport.h"

#include "player/KeptPostStore.h"
#include "player/ResultsPoster.h"
#include "player/UrlParams.h"
#include "utils/KXStrUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::setUp();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // The text up to the first newline is the address, the rest the name.
    const qsizetype cut = text.indexOf(u'\n');
    const QString url = cut < 0 ? text : text.left(cut);
    const QString name = cut < 0 ? QStringLiteral("rand") : text.mid(cut + 1);

    const int at = UrlParams::Find(url, name);
    if (at >= 0 && (at + name.size() >= url.size() + 1))
        __builtin_trap();
    const QString value = UrlParams::Value(url, name);
    const QString set = UrlParams::Set(url, name, QStringLiteral("v"));
    if (!name.isEmpty() && !name.contains(u'&') && !name.contains(u'=') &&
        UrlParams::Value(set, name) != QLatin1String("v"))
        __builtin_trap(); // a parameter just set reads back
    (void)UrlParams::AppendServerParams(url, name);
    (void)SetURLParam(url, name, value);
    (void)SetURLParamEx(url, name, value, false);
    (void)URLEncodeString(url);
    (void)ResultsPosting::EncodeFormValue(url);
    (void)KeptPosts::ServerKey(url);
    (void)KeptPosts::UserKey(url);
    return 0;
}
