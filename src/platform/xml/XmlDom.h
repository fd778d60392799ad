// A small DOM over libxml2 for every XML the system reads or writes: problem
// documents, rich text, review data, manifests, navigation lists, server
// replies. Nodes are light handles into a document that `XmlDocument` owns;
// a handle must not outlive its document.
//
// Safety: parsing never touches the network and never loads an external
// entity. The only outside file a parse may read is the document type
// definition, and only through the caller's resolver, which decides which
// file (if any) stands for the system identifier. Input size and nesting
// depth are bounded.
#pragma once

#include "platform/core/Exception.h"
#include "platform/text/AsciiCase.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct _xmlNode;
struct _xmlDoc;
struct _xmlAttr;

namespace xml {

// Raised when a document cannot be parsed (not well formed, too large, too
// deep); the message is the parser's description with its position.
QB_DECLARE_EXCEPTION(XmlParseError, QbException);

enum class NodeKind { Null, Element, Attribute, Text, CData, Comment, ProcessingInstruction, EntityRef, Document, DocumentType, Other };

class XmlElement;
class XmlDocument;

class XmlNode
{
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode *node) : m_node(node) {}

    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    NodeKind kind() const;
    bool isElement() const { return kind() == NodeKind::Element; }
    bool isText() const { NodeKind k = kind(); return k == NodeKind::Text || k == NodeKind::CData; }
    bool isComment() const { return kind() == NodeKind::Comment; }

    // Tag name for elements, target for processing instructions, "#text",
    // "#comment", "#cdata-section" and so on for the others.
    QString nodeName() const;
    // Text of the node and all its descendants.
    QString textContent() const;
    // The text of an element holding one run of plain text, as the
    // document's own UTF-8 bytes read in place (valid while the document
    // lives); nothing otherwise, where `textContent` gathers it.
    std::optional<QByteArrayView> plainText() const;
    // The text as `textContent` reads it, shared with equal short texts read
    // before on this thread.
    QString sharedText() const;

    XmlNode parent() const;
    XmlNode firstChild() const;
    XmlNode lastChild() const;
    XmlNode nextSibling() const;
    QList<XmlNode> children() const;

    // The line of the document the node starts on (1 for the first), or 0
    // when not known (a node made in memory).
    int lineNumber() const;

    XmlElement toElement() const;         // null unless this is an element
    void remove();                        // unlinks and frees the node; the handle becomes null

    // The node written as XML (no declaration), plain or indented.
    QString toString(bool indent = false) const;

    _xmlNode *raw() const { return m_node; }
    _xmlDoc *ownerDocument() const;
    bool operator==(const XmlNode &other) const { return m_node == other.m_node; }

protected:
    _xmlNode *m_node = nullptr;
};

struct XmlAttribute {
    QString name;
    QString value;
};

// One attribute of an element, read in place: walking an element's
// attributes this way makes no text until one is asked for. A handle must
// not outlive its document.
class XmlAttributeNode
{
public:
    XmlAttributeNode() = default;
    explicit XmlAttributeNode(_xmlAttr *attr) : m_attr(attr) {}

    bool isNull() const { return m_attr == nullptr; }
    explicit operator bool() const { return m_attr != nullptr; }
    // Whether its name, with its prefix ("p:name"), is exactly `name`.
    bool hasName(const char *name) const;
    // Name and value as `XmlElement::attributes` gives them.
    QString name() const;
    QString value() const;
    // The name as the document's own bytes, read in place (valid while the
    // document lives); empty for a name with a prefix, which `name` gives.
    QByteArrayView plainName() const;
    // The value written as one run of plain text, as the document's own
    // UTF-8 bytes read in place; nothing otherwise, where `value` reads it.
    std::optional<QByteArrayView> plainValue() const;
    XmlAttributeNode next() const;

private:
    _xmlAttr *m_attr = nullptr;
};

// Whether a tag as `XmlElement::plainTag` reads it is `tag`, without regard
// to ASCII case, as `XmlElement::hasTag` compares them; in place.
inline bool plainTagIs(QByteArrayView plainTag, const char *tag)
{
    return ascii::spells(plainTag.size(), [&plainTag](qsizetype k) { return char16_t(uchar(plainTag[k])); }, tag);
}

class XmlElement : public XmlNode
{
public:
    XmlElement() = default;
    explicit XmlElement(_xmlNode *node);

    QString tagName() const { return nodeName(); }
    // The tag as the document's own UTF-8 bytes, read in place (valid while
    // the document lives); empty for a tag with a prefix, which `tagName`
    // then gives whole.
    QByteArrayView plainTag() const;
    // Tag compared without regard to ASCII case, as content tags are.
    bool hasTag(const char *tag) const;
    bool hasTag(const QString &tag) const;

    // Attributes are matched by exact name. A missing attribute reads as an
    // empty text.
    QString attribute(const QString &name) const;
    QString attribute(const char *name) const;
    std::optional<QString> attributeIfPresent(const char *name) const;
    // The value of an attribute written as plain text, as the document's own
    // UTF-8 bytes read in place (valid while the document lives); nothing
    // when the attribute is missing or its value is more than one run of
    // text (entity references, defaults), which `attribute` then reads.
    std::optional<QByteArrayView> plainAttribute(const char *name) const;
    // The value as `attribute` reads it, shared with equal short values read
    // before on this thread (names, formats and words repeat from element
    // to element), so a repeated value is not made again.
    QString sharedAttribute(const char *name) const;
    bool hasAttribute(const char *name) const;
    void setAttribute(const QString &name, const QString &value);
    void setAttribute(const char *name, const QString &value);
    void removeAttribute(const char *name);
    QList<XmlAttribute> attributes() const;
    // The first attribute, in document order, read in place.
    XmlAttributeNode firstAttribute() const;

    // Child elements, skipping other nodes; `tag` is matched without case.
    XmlElement firstChildElement() const;
    XmlElement firstChildElement(const char *tag) const;
    XmlElement nextSiblingElement() const;
    XmlElement nextSiblingElement(const char *tag) const;
    QList<XmlElement> childElements() const;
    QList<XmlElement> childElements(const char *tag) const;
    // All descendant elements with the tag (case-insensitive), document order.
    QList<XmlElement> elementsByTagName(const char *tag) const;

    // Building: the new node is appended as the last child.
    XmlElement appendElement(const QString &tag);
    XmlNode appendText(const QString &text);
    // Appends a deep copy of a node of any document.
    XmlNode appendCopy(const XmlNode &node);
    // Replaces all children by one text node.
    void setText(const QString &text);
    void removeChildren();
};

struct XmlParseIssue {
    enum Level { Warning, Error, Fatal } level = Error;
    QString message;  // the parser's description, without trailing line break
    QString detail;   // where it happened: "line L, column C"
    int line = 0;
    int column = 0;
};

struct XmlParseOptions {
    // Every warning and error the parser reports, in order, fatal ones
    // included, before the parse fails.
    std::function<void(const XmlParseIssue &)> onIssue;
    // Called when the document names an external document type definition.
    // Returns the definition's bytes, or nothing to go on without it. Unset:
    // external definitions are not loaded at all.
    std::function<std::optional<QByteArray>(const QString &systemId, const QString &publicId)> dtdResolver;
    // Validate against the document type definition (errors go to onIssue
    // as Error; parsing goes on).
    bool validate = false;
    // Drops whitespace-only text between elements. Off by default, since
    // whitespace in mixed content is text.
    bool dropBlankText = false;
    // Keeps each short text (up to 15 bytes: most blanks between elements,
    // numbers, names) inside its node instead of a block of its own, which
    // makes the parse and the freeing cheaper. libxml2 does not promise that
    // such a tree may be changed: only for a document that is read.
    bool compactText = false;
    // When both are set, *tagSeen tells whether the document has an element
    // of the tag `watchTag` (compared without ASCII case, as hasTag does),
    // so a caller looking for one can skip the walk. A document with a
    // document type always answers true.
    const char *watchTag = nullptr;
    bool *tagSeen = nullptr;
    qsizetype maxBytes = 64 * 1024 * 1024;
    int maxDepth = 256;
};

class XmlDocument
{
public:
    XmlDocument();                         // an empty document without root
    ~XmlDocument();
    XmlDocument(XmlDocument &&other) noexcept;
    XmlDocument &operator=(XmlDocument &&other) noexcept;
    XmlDocument(const XmlDocument &) = delete;
    XmlDocument &operator=(const XmlDocument &) = delete;

    // Parses bytes (encoding from the declaration, UTF-8 by default).
    // Raises XmlParseError when the document is not well formed.
    static XmlDocument parse(const QByteArray &bytes, const XmlParseOptions &options = {});
    static XmlDocument parse(const QString &text, const XmlParseOptions &options = {});

    bool isNull() const { return m_doc == nullptr; }
    XmlElement documentElement() const;
    // Creates the root element, replacing any previous root.
    XmlElement createRoot(const QString &tag);
    // Replaces the root by a deep copy of an element of any document.
    XmlElement setRootCopy(const XmlElement &element);
    XmlDocument clone() const;

    // Writes the document with an XML declaration, UTF-8.
    QByteArray toByteArray(bool indent = false) const;
    QString toString(bool indent = false) const;

    _xmlDoc *raw() const { return m_doc; }

private:
    explicit XmlDocument(_xmlDoc *doc) : m_doc(doc) {}
    static XmlDocument parseBytes(const QByteArray &bytes, const XmlParseOptions &options, const char *encoding);
    _xmlDoc *m_doc = nullptr;
};

} // namespace xml
