// Result codes of a download. 0 is success; the others keep the values the
// rest of the system has always seen from its transport, so callers that
// log or compare them keep working.
#pragma once

#include <QtGlobal>

namespace net {

constexpr quint32 kOk = 0;
constexpr quint32 kErrFail = 0x80004005u;            // setup failed (bad URL, unknown scheme)
constexpr quint32 kErrAbort = 0x80004004u;           // aborted by the caller or by the time-out
constexpr quint32 kErrCannotConnect = 0x800C0004u;   // connection refused
constexpr quint32 kErrNotFound = 0x800C0005u;        // host name not found
constexpr quint32 kErrDownloadFailure = 0x800C0008u; // dropped connection, HTTP error status
constexpr quint32 kErrConnectionTimeout = 0x800C000Bu;
constexpr quint32 kErrUnknownProtocol = 0x800C000Du;
constexpr quint32 kErrSecurityProblem = 0x800C000Eu; // TLS handshake or certificate failure
constexpr quint32 kErrRedirectFailed = 0x800C0014u;  // redirect refused (less safe, or cookies to a foreign host)

// Bind flags that change how a request is made (the loader's download
// options are kept as these bits).
constexpr quint32 kBindAsynchronous = 0x1;
constexpr quint32 kBindGetNewestVersion = 0x10;
constexpr quint32 kBindNoWriteCache = 0x20;
constexpr quint32 kBindIgnoreSecurityProblem = 0x100;
constexpr quint32 kBindPragmaNoCache = 0x2000;

} // namespace net
