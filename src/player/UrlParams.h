// Query and body parameters of the addresses the control builds. A
// parameter is found by its name only where a parameter can start: at the
// very beginning of the text or right after "?" or "&". So "time" is never
// found inside "starttime=5".
#pragma once

#include <QString>

namespace UrlParams {

// Index of the name's first character ("name=" at the start or after "?" or
// "&", names compared without regard to case), or -1.
int Find(const QString &text, const QString &name);
// The parameter's value (up to the next "&"), or an empty text.
QString Value(const QString &text, const QString &name);
// Replaces the parameter's value, or appends "name=value" after "&" when the
// text already holds a "?", else after "?".
QString Set(const QString &url, const QString &name, const QString &value);
// Appends the page's server parameters: "&" when the address holds a "?",
// else "?", then the parameters; an empty text adds nothing.
QString AppendServerParams(const QString &url, const QString &serverParams);

} // namespace UrlParams
