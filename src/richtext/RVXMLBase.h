// The small, lenient XML tree that carries rich-text XML ("rvxml" documents).
//
// It is deliberately not the general DOM: rich text stored by earlier versions
// of the product is often not well formed (stray end tags, unescaped quotes in
// old writers), and such text must still load. So the parser never rejects a
// document: a missing terminator ends the parse with what was read, an end tag
// closes the current element whatever its name. The writer produces one
// element per line.
//
// Text is held as QString. "Narrow" text is the text of ordinary elements,
// whose numeric references below 256 are Windows-1252 codes; "wide" text is the
// text of the elements named in the tree's wide-text list ("utext"), whose
// references are UTF-16 code units. Characters outside the basic plane are
// written as one "&#codepoint;" and read in that form or as a surrogate pair.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

class TXMLTag;
class TXMLTree;

// The written length of an element's text (wide or narrow) where the caller
// knows it without escaping it, else -1.
using XmlTextLengthHint = std::function<qsizetype(const QString &text, bool wide)>;

struct TXMLAttr {
    QString Name;
    QString Value;
};

// Attributes of one element, in document order; duplicate names are all kept.
class TXMLAttrList
{
public:
    TXMLAttr *Add(const QString &name, const QString &value);
    // First attribute whose name equals name without regard to case, or null.
    TXMLAttr *Find(const QString &name) const;
    // Value of Find(name), or an empty text.
    QString Value(const QString &name) const;
    int Count() const { return int(m_items.size()); }
    TXMLAttr *Items(int index) const { return m_items[size_t(index)].get(); }
    void Clear() { m_items.clear(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<TXMLAttr>> m_items;
};

// Children of one element, owned, in document order.
class TXMLTagList
{
public:
    // Creates a child from a tag text (a bare name, or name and attributes)
    // and appends it.
    TXMLTag *Add(const QString &tagText, TXMLTag *parent, TXMLTree *tree);
    // Appends a deep copy of tag.
    TXMLTag *AddCopy(const TXMLTag &tag, TXMLTag *parent, TXMLTree *tree);
    TXMLTag *Find(const QString &name) const;
    int Count() const { return int(m_items.size()); }
    TXMLTag *Items(int index) const { return m_items[size_t(index)].get(); }
    TXMLTag *GetItem(int index) const { return index >= 0 && index < Count() ? Items(index) : nullptr; }
    void Clear() { m_items.clear(); }
    void RemoveLast()
    {
        if (!m_items.empty())
            m_items.pop_back();
    }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::unique_ptr<TXMLTag>> m_items;
};

class TXMLTag
{
public:
    // The node of a tag text such as the content between "<" and ">".
    TXMLTag(const QString &tagText, TXMLTree *tree, TXMLTag *parent);
    virtual ~TXMLTag();
    TXMLTag(const TXMLTag &) = delete;
    TXMLTag &operator=(const TXMLTag &) = delete;

    QString Name;
    QString Text;       // narrow text (also the written text of an element with Wide set)
    QString WideText;   // text of wide-text elements as read
    int Level = -1;
    bool CDATA = false;
    bool Wide = false;  // Text is written as wide text
    TXMLTagList Items;
    TXMLAttrList Attr;
    TXMLTag *Parent = nullptr;
    TXMLTree *Tree = nullptr;

    bool HasName(const char *name) const { return Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
    // Copies name, texts, flags, attributes and children (deeply) from src.
    void AssignFrom(const TXMLTag &src);
};

class TXMLTree : public TXMLTag
{
public:
    explicit TXMLTree(const QString &encoding = QStringLiteral("UTF-8"));

    QStringList WideNames;  // compared without regard to case
    QString Encoding;
    QString BaseFilePath;
    // Bounds of the parser: deeper elements and longer texts are not read.
    int MaxDepth = 200;
    qsizetype MaxLength = 16 * 1024 * 1024;
    qsizetype MaxElements = 500000;
    // Set by Parse when a bound cut the document short.
    bool Truncated = false;

    bool IsWideName(const QString &name) const;
    void AddWideName(const QString &name);

    // Replaces the children and attributes by the parsed document.
    void Parse(QStringView text);
    // Reads the stream from its position to its end (UTF-8) and parses it.
    void LoadFromStream(QIODevice &stream);
    // Clears lines and writes the first child (the root element) into it.
    void WriteLines(QStringList &lines, bool indent) const;
    // The declaration, CR LF, then the lines each ended by CR LF.
    QString SaveToString(bool indent) const;
    // SaveToString(indent).size(), found without writing the text; the
    // hint, where given, tells the length of texts it knows.
    qsizetype SavedLength(bool indent, const XmlTextLengthHint &hint = {}) const;
    void SaveToStream(QIODevice &stream, bool indent) const;

private:
    void setElementText(TXMLTag *tag, QStringView text) const;
};

// Escapes of the tree.
QString EscapeXmlText(QStringView text);
QString EscapeXmlAttr(QStringView text);
QString EscapeXmlWideText(QStringView text);
// EscapeXmlText(text).size(), or EscapeXmlWideText(text).size() where wide,
// counted without writing. Additive: the length of a text is the sum of
// those of its pieces cut between code points.
qsizetype XmlTextLength(QStringView text, bool wide);
QString EscapeXmlChars(QStringView text);
QString DecodeXmlText(QStringView text, bool attribute = false);
QString DecodeXmlWideText(QStringView text);

// 1-based position of part in text at or after start (1-based); 0 when none.
int PosFrom(const QString &part, const QString &text, int start);
// Replaces every occurrence, searching on after each inserted replacement.
QString ReplaceAllFrom(const QString &text, const QString &part, const QString &replacement);
