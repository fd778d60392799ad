// Parsing of a document whose text or attribute values may be longer than
// libxml2's own limit of 10,000,000 bytes per value (saved work holding one
// very long answer). The caller's size cap (options.maxBytes) still bounds
// the document. A document that declares a document type is refused: only
// a declaration can define entities, so no value can expand past what the
// document's bytes hold.
#pragma once

#include "platform/xml/XmlDom.h"

namespace xml {

XmlDocument parseWithLargeValues(const QByteArray &bytes, const XmlParseOptions &options);
// The same for a text held in memory, read as UTF-8 whatever its
// declaration says (as XmlDocument::parse(QString) does).
XmlDocument parseWithLargeValues(const QString &text, const XmlParseOptions &options = {});

} // namespace xml
