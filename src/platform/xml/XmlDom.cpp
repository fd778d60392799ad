/*
 * Parses XML with libxml2 into a tree that an XmlDocument owns, and reads, changes and writes that
 * tree through light node, element and attribute handles. A parse goes from the parse overloads to
 * parseBytes, which publishes a per-thread state, lets the SAX hooks, error callback and entity
 * loader fill or consult it, and then checks well-formedness and depth before handing the tree
 * out. The handles work directly on libxml2's nodes, so they become unusable once the document or
 * the node under them is freed. Reading methods first try to use a single text node in place and
 * fall back to libxml2's gathering calls, which allocate.
 */
#include "platform/xml/XmlDom.h"
#include "platform/xml/XmlLargeValues.h"
#include "platform/core/SharedText.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlIO.h>
#include <libxml/dict.h>

#include <climits>
#include <cstring>
#include <mutex>

namespace xml {

namespace {

// The pointer reaches into the byte array and lives no longer than it. Passing a temporary, as in
// X(tag.toUtf8()), works because the temporary lasts until the end of the full call expression.
inline const xmlChar *X(const QByteArray &b) { return reinterpret_cast<const xmlChar *>(b.constData()); }
inline QString Q(const xmlChar *s) { return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString(); }

// Frees an xmlChar buffer that libxml2 handed over.
QString takeString(xmlChar *s)
{
    // The text is copied into the QString before the buffer is freed. A null buffer gives a null
    // string.
    QString r = Q(s);
    if (s)
        xmlFree(s);
    return r;
}

// A name against a tag without regard to ASCII case, as xmlStrcasecmp
// compares them, in place.
bool sameNameIgnoringCase(const xmlChar *name, const char *tag)
{
    // A null name equals only a null tag, and the byte comparison below is reached with both
    // present.
    if (!name || !tag)
        return static_cast<const void *>(name) == static_cast<const void *>(tag);
    return ascii::sameIgnoringCase(reinterpret_cast<const char *>(name), tag);
}

// xmlHasProp: the element's attribute of the name (its prefix not
// compared), else the default a document type declares for it. The
// element's own attributes are looked through in place.
xmlAttrPtr findAttribute(xmlNodePtr node, const char *name)
{
    // hasAttribute passes its node unchecked and relies on this test for an empty handle.
    if (!node || node->type != XML_ELEMENT_NODE || !name)
        return nullptr;
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        const char *own = reinterpret_cast<const char *>(a->name);
        // Comparing the first characters rejects most names without a call to strcmp. The match is
        // case-sensitive, unlike the match of tags.
        if (own && own[0] == name[0] && strcmp(own, name) == 0)
            return a;
    }
    // Only a document type can declare a default.
    if (!node->doc || !node->doc->intSubset)
        return nullptr;
    // For a default, libxml2 returns the attribute's declaration cast to an attribute. Callers
    // must therefore test for XML_ATTRIBUTE_NODE before they read its children or remove it.
    return xmlHasProp(node, reinterpret_cast<const xmlChar *>(name));
}

// State of the parse running on this thread. libxml2's entity loader is
// process-wide, so it finds the parse it serves through this pointer.
struct ParseState {
    const XmlParseOptions *options = nullptr;
    // True while libxml2 loads the external subset, the period in which entityLoader may answer.
    bool inExternalSubset = false;
    // Set at the first request for the definition, so that entities requested from inside it are
    // refused.
    bool dtdServed = false;
    // The identifiers as the document type gives them. The resolver gets these rather than the
    // address libxml2 passes to the loader.
    QString systemId;
    QString publicId;
    // The first fatal message with its position. Later ones do not replace it, since they often
    // just follow from the first.
    QString lastFatal;
    // Depth of the deepest element the parser made (the root is 1).
    int deepest = 0;
    // The tag still watched for (options->watchTag until it is seen).
    const char *watchTag = nullptr;
};
// Null while no parse from here runs on the thread; the hooks test for that.
thread_local ParseState *tlState = nullptr;

xmlExternalEntityLoader gDefaultLoader = nullptr;

void report(ParseState *state, XmlParseIssue::Level level, const QString &message, int line, int column)
{
    XmlParseIssue issue;
    issue.level = level;
    // libxml2 ends its messages with a line break, which would otherwise land in the middle of the
    // text built below.
    issue.message = message.trimmed();
    issue.line = line;
    issue.column = column;
    issue.detail = QStringLiteral("line %1, column %2").arg(line).arg(column);
    if (level == XmlParseIssue::Fatal && state->lastFatal.isEmpty())
        state->lastFatal = issue.message + QStringLiteral(" (") + issue.detail + QLatin1Char(')');
    if (state->options && state->options->onIssue)
        state->options->onIssue(issue);
}

// Called by libxml2 for each problem it raises during the parse. The state comes from the thread
// pointer, not from the first argument, and the column is in the error's int2 field.
void structuredError(void *, xmlErrorPtr error)
{
    ParseState *state = tlState;
    if (!state || !error)
        return;
    XmlParseIssue::Level level = error->level == XML_ERR_WARNING ? XmlParseIssue::Warning
                                 : error->level == XML_ERR_FATAL ? XmlParseIssue::Fatal
                                                                 : XmlParseIssue::Error;
    report(state, level, Q(reinterpret_cast<const xmlChar *>(error->message)), error->line, error->int2);
}

// Only the document type definition is ever served, and only from the bytes
// the caller's resolver gives. Every other request (external general or
// parameter entities, nested definitions, anything on the network) is refused.
xmlParserInputPtr entityLoader(const char *url, const char *id, xmlParserCtxtPtr ctxt)
{
    // The loader is installed for the whole process, so libxml2 calls made outside parseBytes
    // arrive here too. They get libxml2's own loader without network access.
    ParseState *state = tlState;
    if (!state)
        return xmlNoNetExternalEntityLoader(url, id, ctxt);
    // While the definition is being read, inExternalSubset is still true; dtdServed is what turns
    // away the entities it asks for.
    if (!state->inExternalSubset || state->dtdServed || !state->options || !state->options->dtdResolver) {
        int line = ctxt && ctxt->input ? ctxt->input->line : 0;
        int col = ctxt && ctxt->input ? ctxt->input->col : 0;
        report(state, XmlParseIssue::Warning,
               QStringLiteral("External entity not loaded: %1").arg(QString::fromUtf8(url ? url : id ? id : "")),
               line, col);
        return nullptr;
    }
    // Set before the resolver runs, so a resolver that returns nothing has also used up the one
    // request.
    state->dtdServed = true;
    std::optional<QByteArray> bytes = state->options->dtdResolver(state->systemId, state->publicId);
    if (!bytes)
        return nullptr;
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateMem(bytes->constData(), int(bytes->size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // The input owns its file name and frees it with xmlFree, so it needs a copy of its own; the
    // UTF-8 temporary is gone after this statement.
    input->filename = reinterpret_cast<const char *>(xmlStrdup(X(state->systemId.toUtf8())));
    return input;
}

// SAX hook that wraps libxml2's own handling. The identifiers and the flag must be set before
// xmlSAX2ExternalSubset, because that call reaches entityLoader before it returns.
void externalSubset(void *ctx, const xmlChar *name, const xmlChar *externalId, const xmlChar *systemId)
{
    ParseState *state = tlState;
    if (!state) {
        return;
    }
    state->inExternalSubset = true;
    state->systemId = Q(systemId);
    state->publicId = Q(externalId);
    xmlSAX2ExternalSubset(ctx, name, externalId, systemId);
    state->inExternalSubset = false;
}

// Makes each element as libxml2 does, noting how deep the parser's stack of
// open elements went, so the depth limit needs no second walk of the tree.
void startElementNs(void *ctx, const xmlChar *localname, const xmlChar *prefix, const xmlChar *uri, int nbNamespaces,
                    const xmlChar **namespaces, int nbAttributes, int nbDefaulted, const xmlChar **attributes)
{
    // This must run first: it pushes the new element on the parser's stack, so nodeNr below
    // already counts it and is 1 for the root.
    xmlSAX2StartElementNs(ctx, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, nbDefaulted,
                          attributes);
    const auto *ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    ParseState *state = tlState;
    if (!state)
        return;
    if (ctxt->nodeNr > state->deepest)
        state->deepest = ctxt->nodeNr;
    // watchTag is set only together with tagSeen, so the write needs no null test. The local name
    // is compared, so an element p:item matches the tag item.
    if (state->watchTag && sameNameIgnoringCase(localname, state->watchTag)) {
        *state->options->tagSeen = true;
        state->watchTag = nullptr; // seen once is enough
    }
}

// Installs the process-wide loader a single time, even when threads arrive together. Both ways of
// getting a document, building and parsing, call it first.
void initLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        gDefaultLoader = xmlGetExternalEntityLoader();
        xmlSetExternalEntityLoader(entityLoader);
    });
}

// Restores libxml2's thread-wide error hooks and our parse pointer.
struct ParseScope {
    // The previous pointer is read before it is replaced. If a callback starts another parse on
    // the same thread, the destructor gives the outer parse its state back.
    explicit ParseScope(ParseState *state) : previous(tlState)
    {
        tlState = state;
        xmlSetStructuredErrorFunc(nullptr, structuredError);
    }
    ~ParseScope()
    {
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        tlState = previous;
    }
    ParseState *previous;
};

// Walks the tree without recursion, so a deep document cannot exhaust the call stack. It stops at
// the first level past the limit: with a limit of 10 a far deeper tree gives 11, which is enough
// for the caller's comparison.
int maxDepthOf(xmlNodePtr root, int limit)
{
    int depth = 1, deepest = 1;
    xmlNodePtr n = root;
    while (n) {
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            if (++depth > deepest)
                deepest = depth;
            if (deepest > limit)
                return deepest;
            continue;
        }
        // Climbs until a node has a following sibling, lowering depth by one per parent. Stopping
        // at root keeps the walk off the root's own siblings, such as comments after it.
        while (n && !n->next && n != root) {
            n = n->parent;
            --depth;
        }
        if (!n || n == root)
            break;
        n = n->next;
    }
    return deepest;
}


// The name with its prefix, such as p:item. Attributes come in cast to nodes, which works because
// both structures begin with the same fields, up to and including ns.
QString nameOf(xmlNodePtr n)
{
    if (n->ns && n->ns->prefix && (n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE))
        return Q(n->ns->prefix) + QLatin1Char(':') + Q(n->name);
    return Q(n->name);
}

// Set only while parseWithLargeValues runs: lifts libxml2's limit on the
// length of one value for that parse.
thread_local bool t_largeValues = false;

} // namespace

// ---- XmlNode ----

NodeKind XmlNode::kind() const
{
    if (!m_node)
        return NodeKind::Null;
    switch (m_node->type) {
    case XML_ELEMENT_NODE: return NodeKind::Element;
    case XML_ATTRIBUTE_NODE: return NodeKind::Attribute;
    case XML_TEXT_NODE: return NodeKind::Text;
    case XML_CDATA_SECTION_NODE: return NodeKind::CData;
    case XML_COMMENT_NODE: return NodeKind::Comment;
    case XML_PI_NODE: return NodeKind::ProcessingInstruction;
    case XML_ENTITY_REF_NODE: return NodeKind::EntityRef;
    case XML_DOCUMENT_NODE: return NodeKind::Document;
    // libxml2 has two node types around document types; both appear as one kind.
    case XML_DTD_NODE:
    case XML_DOCUMENT_TYPE_NODE: return NodeKind::DocumentType;
    default: return NodeKind::Other;
    }
}

// Text, CDATA, comment and document nodes get the fixed names of the DOM. Elements give their
// prefixed name, and a processing instruction gives its target.
QString XmlNode::nodeName() const
{
    if (!m_node)
        return {};
    switch (m_node->type) {
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    default: return nameOf(m_node);
    }
}

int XmlNode::lineNumber() const
{
    if (!m_node)
        return 0;
    // xmlGetLineNo returns -1 when it finds no line. That, zero and values beyond the int range
    // all become 0, the same answer as for an empty handle.
    const long line = xmlGetLineNo(m_node);
    return line > 0 && line <= INT_MAX ? int(line) : 0;
}

QString XmlNode::textContent() const
{
    if (!m_node)
        return QString();
    // The common case, an element holding one run of text, reads that text
    // where it is rather than through a gathered copy.
    if (const std::optional<QByteArrayView> plain = plainText())
        return QString::fromUtf8(*plain);
    // Gathers the text of all descendants in document order into a new buffer, which takeString
    // frees.
    return takeString(xmlNodeGetContent(m_node));
}

// Gives a view only when the element's sole child is a text node. Empty elements, CDATA sections
// and mixed content give nothing, so no value does not mean no text. The view points into the tree
// and ends when that text is changed or freed.
std::optional<QByteArrayView> XmlNode::plainText() const
{
    const xmlNode *only = m_node && m_node->type == XML_ELEMENT_NODE ? m_node->children : nullptr;
    if (!only || only->next || only->type != XML_TEXT_NODE || !only->content)
        return std::nullopt;
    return QByteArrayView(reinterpret_cast<const char *>(only->content));
}

QString XmlNode::sharedText() const
{
    if (const std::optional<QByteArrayView> plain = plainText())
        return sharedtext::ofUtf8(*plain);
    return textContent();
}

XmlNode XmlNode::parent() const { return XmlNode(m_node ? m_node->parent : nullptr); }
XmlNode XmlNode::firstChild() const { return XmlNode(m_node ? m_node->children : nullptr); }
XmlNode XmlNode::lastChild() const { return XmlNode(m_node ? m_node->last : nullptr); }
XmlNode XmlNode::nextSibling() const { return XmlNode(m_node ? m_node->next : nullptr); }

// The list is built before it is returned, so a caller can remove the nodes it loops over without
// losing its place.
QList<XmlNode> XmlNode::children() const
{
    QList<XmlNode> list;
    for (xmlNodePtr c = m_node ? m_node->children : nullptr; c; c = c->next)
        list.append(XmlNode(c));
    return list;
}

_xmlDoc *XmlNode::ownerDocument() const { return m_node ? m_node->doc : nullptr; }

// A node of another kind gives an empty element, on which the reading methods return empty
// results.
XmlElement XmlNode::toElement() const { return isElement() ? XmlElement(m_node) : XmlElement(); }

// Frees the node with its whole subtree and clears this handle. Other handles to the node or to
// anything below it are left pointing at freed memory and must not be used.
void XmlNode::remove()
{
    if (!m_node)
        return;
    // xmlFreeNode does not detach the node, so without this step the parent and siblings would
    // keep links to it.
    xmlUnlinkNode(m_node);
    xmlFreeNode(m_node);
    m_node = nullptr;
}

QString XmlNode::toString(bool indent) const
{
    if (!m_node)
        return {};
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, m_node->doc, m_node, 0, indent ? 1 : 0);
    // Copies the text out of the buffer, which is freed on the next line.
    QString s = Q(xmlBufferContent(buffer));
    xmlBufferFree(buffer);
    return s;
}

// ---- XmlElement ----

XmlElement::XmlElement(_xmlNode *node) : XmlNode(node && node->type == XML_ELEMENT_NODE ? node : nullptr) {}

// Compares the stored name, which for a parsed element with a namespace lacks the prefix: p:item
// answers to item, not to p:item.
bool XmlElement::hasTag(const char *tag) const
{
    return m_node && sameNameIgnoringCase(m_node->name, tag);
}

bool XmlElement::hasTag(const QString &tag) const { return hasTag(tag.toUtf8().constData()); }

// Reads the element's own value or the default from the document type. A missing attribute gives a
// null string.
QString XmlElement::attribute(const char *name) const
{
    if (!m_node)
        return QString();
    const xmlAttr *a = findAttribute(m_node, name);
    if (!a)
        return QString();
    // A value written as plain text is read in place; entity references and
    // defaults from the document type take libxml2's own way.
    const xmlNode *only = a->type == XML_ATTRIBUTE_NODE ? a->children : nullptr;
    if (only && !only->next && only->type == XML_TEXT_NODE && only->content)
        return Q(only->content);
    return takeString(xmlGetProp(m_node, reinterpret_cast<const xmlChar *>(name)));
}

QString XmlElement::attribute(const QString &name) const { return attribute(name.toUtf8().constData()); }

// No value means either that the attribute is missing or that it is not one run of text, so a
// caller must ask attribute or hasAttribute to tell these apart. The view ends when the attribute
// is set again or removed.
std::optional<QByteArrayView> XmlElement::plainAttribute(const char *name) const
{
    if (!m_node)
        return std::nullopt;
    const xmlAttr *a = findAttribute(m_node, name);
    const xmlNode *only = a && a->type == XML_ATTRIBUTE_NODE ? a->children : nullptr;
    if (!only || only->next || only->type != XML_TEXT_NODE || !only->content)
        return std::nullopt;
    return QByteArrayView(reinterpret_cast<const char *>(only->content));
}

// The fallback covers missing attributes as well as values that are not one run of text.
QString XmlElement::sharedAttribute(const char *name) const
{
    if (const std::optional<QByteArrayView> plain = plainAttribute(name))
        return sharedtext::ofUtf8(*plain);
    return attribute(name);
}

// An empty view stands for both an empty handle and an element with a prefix; nodeName gives the
// full name of the latter.
QByteArrayView XmlElement::plainTag() const
{
    if (!m_node || m_node->type != XML_ELEMENT_NODE || !m_node->name || (m_node->ns && m_node->ns->prefix))
        return QByteArrayView();
    return QByteArrayView(reinterpret_cast<const char *>(m_node->name));
}

// Tells an absent attribute from an empty one. A default declared by the document type counts as
// present.
std::optional<QString> XmlElement::attributeIfPresent(const char *name) const
{
    if (!hasAttribute(name))
        return std::nullopt;
    return attribute(name);
}

bool XmlElement::hasAttribute(const char *name) const
{
    return findAttribute(m_node, name) != nullptr;
}

// Replaces the value or adds the attribute. The value is plain text, so characters such as & are
// passed as they are and escaped when the tree is written. Views of the old value end here.
void XmlElement::setAttribute(const char *name, const QString &value)
{
    if (m_node)
        xmlSetProp(m_node, reinterpret_cast<const xmlChar *>(name), X(value.toUtf8()));
}

void XmlElement::setAttribute(const QString &name, const QString &value)
{
    setAttribute(name.toUtf8().constData(), value);
}

void XmlElement::removeAttribute(const char *name)
{
    if (!m_node)
        return;
    // A default belongs to the document type, not to the element, so it is left alone. After its
    // own value is removed, an attribute with a declared default still reads as that default.
    if (xmlAttrPtr a = findAttribute(m_node, name); a && a->type == XML_ATTRIBUTE_NODE)
        xmlRemoveProp(a);
}

// Lists the element's own attributes with prefixed names and entity references resolved. Defaults
// found through the document type and namespace declarations, which libxml2 keeps in a separate
// list, are not included.
QList<XmlAttribute> XmlElement::attributes() const
{
    QList<XmlAttribute> list;
    for (xmlAttrPtr a = m_node ? m_node->properties : nullptr; a; a = a->next)
        list.append({nameOf(reinterpret_cast<xmlNodePtr>(a)), takeString(xmlNodeListGetString(m_node->doc, a->children, 1))});
    return list;
}

XmlAttributeNode XmlElement::firstAttribute() const
{
    return XmlAttributeNode(m_node && m_node->type == XML_ELEMENT_NODE ? m_node->properties : nullptr);
}

// Compares against the full name without building it. For p:id the prefix p matches, the colon is
// checked at index 1, and id is compared with the rest; px:id fails at the colon.
bool XmlAttributeNode::hasName(const char *name) const
{
    if (!m_attr || !m_attr->name || !name)
        return false;
    const char *own = reinterpret_cast<const char *>(m_attr->name);
    if (m_attr->ns && m_attr->ns->prefix) {
        const char *prefix = reinterpret_cast<const char *>(m_attr->ns->prefix);
        const size_t length = strlen(prefix);
        // If strncmp finds the prefix equal, name holds at least length characters, so reading
        // name[length] stays within the string or its terminator.
        if (strncmp(name, prefix, length) != 0 || name[length] != ':')
            return false;
        name += length + 1;
    }
    return strcmp(own, name) == 0;
}

QString XmlAttributeNode::name() const
{
    return m_attr ? nameOf(reinterpret_cast<xmlNodePtr>(m_attr)) : QString();
}

QString XmlAttributeNode::value() const
{
    if (!m_attr)
        return QString();
    // A value written as one run of plain text is read in place.
    const xmlNode *only = m_attr->children;
    if (only && !only->next && only->type == XML_TEXT_NODE && only->content)
        return Q(only->content);
    return takeString(xmlNodeListGetString(m_attr->doc, m_attr->children, 1));
}

// Empty for an attribute with a prefix, for which name gives the full text.
QByteArrayView XmlAttributeNode::plainName() const
{
    if (!m_attr || !m_attr->name || (m_attr->ns && m_attr->ns->prefix))
        return QByteArrayView();
    return QByteArrayView(reinterpret_cast<const char *>(m_attr->name));
}

// Nothing for values that hold more than one text node or none; value handles those. The view
// lasts as long as the attribute keeps this value.
std::optional<QByteArrayView> XmlAttributeNode::plainValue() const
{
    const xmlNode *only = m_attr ? m_attr->children : nullptr;
    if (!only || only->next || only->type != XML_TEXT_NODE || !only->content)
        return std::nullopt;
    return QByteArrayView(reinterpret_cast<const char *>(only->content));
}

XmlAttributeNode XmlAttributeNode::next() const { return XmlAttributeNode(m_attr ? m_attr->next : nullptr); }

// Starts with n itself, so a caller that wants the following match must pass n->next. A null tag
// accepts any element.
static xmlNodePtr nextElement(xmlNodePtr n, const char *tag)
{
    for (; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && (!tag || sameNameIgnoringCase(n->name, tag)))
            return n;
    return nullptr;
}

XmlElement XmlElement::firstChildElement() const { return XmlElement(m_node ? nextElement(m_node->children, nullptr) : nullptr); }
XmlElement XmlElement::firstChildElement(const char *tag) const { return XmlElement(m_node ? nextElement(m_node->children, tag) : nullptr); }
XmlElement XmlElement::nextSiblingElement() const { return XmlElement(m_node ? nextElement(m_node->next, nullptr) : nullptr); }
XmlElement XmlElement::nextSiblingElement(const char *tag) const { return XmlElement(m_node ? nextElement(m_node->next, tag) : nullptr); }

QList<XmlElement> XmlElement::childElements() const { return childElements(nullptr); }

// Looks at direct children, while elementsByTagName covers all levels below. A null tag takes
// every child element.
QList<XmlElement> XmlElement::childElements(const char *tag) const
{
    QList<XmlElement> list;
    for (xmlNodePtr n = m_node ? nextElement(m_node->children, tag) : nullptr; n; n = nextElement(n->next, tag))
        list.append(XmlElement(n));
    return list;
}

// Finds matching descendants in document order, the element itself excluded. A null tag finds
// nothing here.
QList<XmlElement> XmlElement::elementsByTagName(const char *tag) const
{
    QList<XmlElement> list;
    if (!m_node)
        return list;
    // Iterative pre-order walk; the tree's depth is bounded by the parser.
    xmlNodePtr n = m_node->children;
    while (n && n != m_node) {
        if (n->type == XML_ELEMENT_NODE && sameNameIgnoringCase(n->name, tag))
            list.append(XmlElement(n));
        if (n->type == XML_ELEMENT_NODE && n->children) {
            n = n->children;
            continue;
        }
        // Climbs to the nearest ancestor with a following sibling. Reaching m_node again means
        // that its subtree is done; going on would leave it.
        while (n && n != m_node && !n->next)
            n = n->parent;
        if (!n || n == m_node)
            break;
        n = n->next;
    }
    return list;
}

// The tag is stored whole and without a namespace, so a tag given as p:item stays one name, and
// hasTag then matches p:item. The tree owns the new element.
XmlElement XmlElement::appendElement(const QString &tag)
{
    if (!m_node)
        return {};
    xmlNodePtr child = xmlNewDocNode(m_node->doc, nullptr, X(tag.toUtf8()), nullptr);
    return XmlElement(xmlAddChild(m_node, child));
}

XmlNode XmlElement::appendText(const QString &text)
{
    if (!m_node)
        return {};
    // When the last child is already text, libxml2 appends to it and frees the new node, so the
    // returned handle may be of a node that was there before.
    return XmlNode(xmlAddChild(m_node, xmlNewDocText(m_node->doc, X(text.toUtf8()))));
}

XmlNode XmlElement::appendCopy(const XmlNode &node)
{
    if (!m_node || node.isNull())
        return {};
    // A deep copy made for this document, so the source may belong to another one and stays
    // unchanged.
    xmlNodePtr copy = xmlDocCopyNode(node.raw(), m_node->doc, 1);
    if (!copy)
        return {};
    xmlNodePtr added = xmlAddChild(m_node, copy); // may merge text into the previous text node
    return XmlNode(added);
}

// The old children are freed first; otherwise the text would be added after them. Attributes are
// kept.
void XmlElement::setText(const QString &text)
{
    removeChildren();
    appendText(text);
}

void XmlElement::removeChildren()
{
    if (!m_node)
        return;
    // Unlinking moves m_node->children on to the next child, so the loop reads it afresh each time
    // and never follows a link of a freed node.
    while (xmlNodePtr c = m_node->children) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
}

// ---- XmlDocument ----

XmlDocument::XmlDocument()
{
    initLibrary();
    m_doc = xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0"));
    // Names are interned, as in parsed documents, so building and copying
    // trees does not allocate a string per node name.
    if (m_doc)
        m_doc->dict = xmlDictCreate();
}

// Frees the whole tree, and with it the nodes that any remaining handles point to.
XmlDocument::~XmlDocument()
{
    if (m_doc)
        xmlFreeDoc(m_doc);
}

// The source is left without a tree. Its reading methods then give empty results, and createRoot
// or setRootCopy starts a new one.
XmlDocument::XmlDocument(XmlDocument &&other) noexcept : m_doc(other.m_doc) { other.m_doc = nullptr; }

XmlDocument &XmlDocument::operator=(XmlDocument &&other) noexcept
{
    if (this != &other) {
        // The tree held so far is freed, so handles into it end here. The self-assignment test
        // above keeps the document from freeing the tree it is about to keep.
        if (m_doc)
            xmlFreeDoc(m_doc);
        m_doc = other.m_doc;
        other.m_doc = nullptr;
    }
    return *this;
}

XmlDocument XmlDocument::parse(const QString &text, const XmlParseOptions &options)
{
    // A QString has no encoding of its own to declare: hand the parser UTF-8
    // and tell it so, whatever the declaration says.
    return parseBytes(text.toUtf8(), options, "UTF-8");
}

XmlDocument XmlDocument::parse(const QByteArray &bytes, const XmlParseOptions &options)
{
    // With no encoding given, libxml2 works it out from the byte order mark or the XML
    // declaration.
    return parseBytes(bytes, options, nullptr);
}

namespace {

// Runs `parse` with libxml2's value limit lifted, unless the document
// declares a document type (`declaresType`).
template <typename Parse>
XmlDocument parseLarge(bool declaresType, const XmlParseOptions &options, Parse parse)
{
    // Lifting the value limit relaxes the parser's other built-in limits too, which matters for
    // entities that a document type can define. Such a document is turned down before the parser
    // starts.
    if (declaresType) {
        const QString msg = QStringLiteral("A document type declaration is not allowed here");
        // No ParseState exists yet, so the issue goes straight to the callback instead of through
        // report.
        if (options.onIssue) {
            XmlParseIssue issue;
            issue.level = XmlParseIssue::Fatal;
            issue.message = msg;
            options.onIssue(issue);
        }
        throw XmlParseError(msg);
    }
    // The flag is cleared by a destructor because parse throws on a bad document; a flag left set
    // would lift the limit for later parses on this thread.
    struct Scope {
        Scope() { t_largeValues = true; }
        ~Scope() { t_largeValues = false; }
    } scope;
    return parse();
}

} // namespace

// The text is searched for anywhere, so a document that merely mentions it in a comment or CDATA
// section is refused as well.
XmlDocument parseWithLargeValues(const QByteArray &bytes, const XmlParseOptions &options)
{
    return parseLarge(bytes.contains("<!DOCTYPE"), options, [&] { return XmlDocument::parse(bytes, options); });
}

XmlDocument parseWithLargeValues(const QString &text, const XmlParseOptions &options)
{
    return parseLarge(text.contains(QLatin1String("<!DOCTYPE")), options,
                      [&] { return XmlDocument::parse(text, options); });
}

// Checks the size, runs the parser with the hooks in place, then checks the result. Each failure
// ends in XmlParseError. A non-null encoding overrides what the document declares.
XmlDocument XmlDocument::parseBytes(const QByteArray &bytes, const XmlParseOptions &options, const char *encoding)
{
    initLibrary();
    ParseState state;
    state.options = &options;
    // Cleared before the first check that can throw, so the caller does not read an answer left
    // from an earlier parse.
    if (options.tagSeen) {
        *options.tagSeen = false;
        state.watchTag = options.watchTag;
    }
    // The limit itself is allowed: with maxBytes 100, a document of 100 bytes passes and one of
    // 101 is refused.
    if (bytes.size() > options.maxBytes) {
        QString msg = QStringLiteral("Document too large: %1 bytes (limit %2)").arg(bytes.size()).arg(options.maxBytes);
        report(&state, XmlParseIssue::Fatal, msg, 0, 0);
        throw XmlParseError(msg);
    }
    if (bytes.isEmpty()) {
        QString msg = QStringLiteral("Document is empty");
        report(&state, XmlParseIssue::Fatal, msg, 1, 1);
        throw XmlParseError(msg);
    }

    // Must be in place before the parser runs, since the hooks find the state through it. Its
    // destructor also runs when an exception is thrown below.
    ParseScope scope(&state);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw XmlParseError(QStringLiteral("Out of memory"));
    // These replace entries in this context's own handler table, so other parsers in the process
    // keep theirs.
    ctxt->sax->externalSubset = externalSubset;
    ctxt->sax->serror = structuredError;
    ctxt->sax->startElementNs = startElementNs;

    // XML_PARSE_NOENT puts the text of entities in place of references, which lets more values be
    // read as a single text node.
    int flags = XML_PARSE_NONET | XML_PARSE_NOENT;
    // Without this flag libxml2 does not ask for the external definition, and the resolver would
    // not be called. Validation needs the definition too.
    if (options.dtdResolver || options.validate)
        flags |= XML_PARSE_DTDLOAD;
    if (options.validate)
        flags |= XML_PARSE_DTDVALID;
    if (options.dropBlankText)
        flags |= XML_PARSE_NOBLANKS;
    // Keeps short texts inside their nodes to save allocations. libxml2 expects a tree built this
    // way to be read, not modified.
    if (options.compactText)
        flags |= XML_PARSE_COMPACT;
    if (t_largeValues)
        flags |= XML_PARSE_HUGE;

    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, encoding, flags);
    // Must be read before the context is freed. The tree is separate from the context and outlives
    // it.
    bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);

    // libxml2 can return a partial tree for a malformed document, so both the tree and the flag
    // are tested, and such a tree is freed.
    if (!doc || !wellFormed) {
        if (doc)
            xmlFreeDoc(doc);
        QString msg = state.lastFatal.isEmpty() ? QStringLiteral("Document is not well formed") : state.lastFatal;
        throw XmlParseError(msg);
    }
    // From here result owns the tree, so the depth error below frees it when it throws.
    XmlDocument result(doc);
    // Entities of a document type copy elements in without the parser's
    // element hook.
    if (options.tagSeen && (doc->intSubset || doc->extSubset))
        *options.tagSeen = true;
    if (xmlNodePtr root = xmlDocGetRootElement(doc)) {
        // Without a document type there are no entities to copy elements
        // in, so every element went through startElementNs; otherwise the
        // tree is walked.
        const bool counted = !doc->intSubset && !doc->extSubset;
        // With maxDepth 3, a deepest level of 3 passes and 4 is refused.
        if ((counted ? state.deepest : maxDepthOf(root, options.maxDepth)) > options.maxDepth) {
            QString msg = QStringLiteral("Document nested deeper than %1 levels").arg(options.maxDepth);
            report(&state, XmlParseIssue::Fatal, msg, 0, 0);
            throw XmlParseError(msg);
        }
    }
    return result;
}

XmlElement XmlDocument::documentElement() const { return XmlElement(m_doc ? xmlDocGetRootElement(m_doc) : nullptr); }

XmlElement XmlDocument::createRoot(const QString &tag)
{
    // A document that was moved from has no tree and gets a fresh one here.
    if (!m_doc)
        *this = XmlDocument();
    xmlNodePtr root = xmlNewDocNode(m_doc, nullptr, X(tag.toUtf8()), nullptr);
    // xmlDocSetRootElement detaches the old root and returns it without freeing it, so it is freed
    // here. Handles into the old root end with it.
    if (xmlNodePtr old = xmlDocSetRootElement(m_doc, root))
        xmlFreeNode(old);
    return XmlElement(root);
}

XmlElement XmlDocument::setRootCopy(const XmlElement &element)
{
    if (!m_doc)
        *this = XmlDocument();
    // An empty element leaves the present root in place.
    if (element.isNull())
        return {};
    // Copied before the old root is freed, so the element may come from this same document, even
    // from the root being replaced.
    xmlNodePtr copy = xmlDocCopyNode(element.raw(), m_doc, 1);
    if (xmlNodePtr old = xmlDocSetRootElement(m_doc, copy))
        xmlFreeNode(old);
    return XmlElement(copy);
}

// Copies the whole tree, so changes to either document do not show in the other.
XmlDocument XmlDocument::clone() const { return XmlDocument(m_doc ? xmlCopyDoc(m_doc, 1) : nullptr); }

QByteArray XmlDocument::toByteArray(bool indent) const
{
    if (!m_doc)
        return {};
    xmlChar *mem = nullptr;
    int size = 0;
    // libxml2 allocates the output, XML declaration included; it is copied into the byte array and
    // then freed.
    xmlDocDumpFormatMemoryEnc(m_doc, &mem, &size, "UTF-8", indent ? 1 : 0);
    QByteArray out(reinterpret_cast<const char *>(mem), size);
    xmlFree(mem);
    return out;
}

// The bytes are written as UTF-8 whatever the source's encoding was, so they can be decoded as
// such.
QString XmlDocument::toString(bool indent) const { return QString::fromUtf8(toByteArray(indent)); }

} // namespace xml
