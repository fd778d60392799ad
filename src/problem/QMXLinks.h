// Links that problem text hands to the host page: a hyperlink's target in
// rich text, a popup step's web address. The host opens what it is given,
// so the player passes on only web addresses (http and https) and plain
// link names; any other scheme ("file:", "javascript:", "data:" and the
// like) is refused before it reaches the page.
#pragma once

#include <QString>

namespace QMXLinks {

// The scheme of a link in lower case ("https" for "HTTPS://x"), or empty
// when the link has none. "host:8080/path" has no scheme: what follows the
// colon is a port.
QString Scheme(const QString &link);
// Whether the host may be asked to open the link: no scheme (a link name
// the page resolves itself), http or https.
bool MayOpen(const QString &link);
// A web address as the host is to open it: the address as written when it
// names a scheme, otherwise "http://" in front of it (surrounding blanks
// dropped). A blank address is empty.
QString WebAddress(const QString &url);

} // namespace QMXLinks
