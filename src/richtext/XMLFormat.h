// Pretty-printer for XML documents (the problem's review data): line breaks
// and indentation are chosen per element name by a list of rules, so the
// written text is stable and easy to read and compare.
//
// Breaks are counted: a rule asks for a number of line breaks before and after
// the start and end tags, and breaks just written count towards the next
// request, so an after-end break of one element serves as the before-start
// break of the next. Text is never indented.
#pragma once

#include "platform/xml/XmlDom.h"

#include <QHash>
#include <QString>
#include <vector>

class QIODevice;

enum TXMLFormatIndent { xfSpace, xfTab };

struct TXMLFormatRule {
    QString TagName;          // compared without regard to case
    bool IndentContents = false;
    int LineBreakBeforeStart = 0;
    int LineBreakAfterStart = 0;
    int LineBreakBeforeEnd = 0;
    int LineBreakAfterEnd = 0;
    // Display name: the tag name, or the item's standard name when empty.
    QString DisplayName(int index) const
    {
        return TagName.isEmpty() ? QStringLiteral("TXMLFormatRule%1").arg(index) : TagName;
    }
};

class TXMLFormat
{
public:
    int Indent = 0;                     // spaces per level
    TXMLFormatIndent IndentType = xfSpace; // kept for configuration; indentation is made of spaces
    int RightMargin = 0;                // kept for configuration; lines are never wrapped
    std::vector<TXMLFormatRule> Rules;

    // Appends a rule and returns it for filling in.
    TXMLFormatRule &AddRule(const QString &tagName, bool indentContents, int beforeStart, int afterStart,
                            int beforeEnd, int afterEnd);

    // Writes the whole document as UTF-8 without byte-order mark, every line
    // feed as CR LF, control characters other than tab, CR and LF left out,
    // a lone surrogate as U+FFFD.
    void WriteToStream(QIODevice &stream, const xml::XmlDocument &doc);
    QByteArray WriteToBytes(const xml::XmlDocument &doc);

    // The rule of an element name, or null.
    const TXMLFormatRule *FindRule(const QString &name);

private:
    void WriteDocument(const xml::XmlDocument &doc);
    void WriteNode(const xml::XmlNode &node, int depth);
    void WriteElement(const xml::XmlElement &element, int depth);
    void WriteLineBreaks(int count, bool indent, int depth);
    void WriteIndent(int depth);

    QString m_out;
    int m_pending = 0;
    QHash<QString, int> m_cache; // case-folded name -> rule index
};

// Serialises a string as the pretty-printer's converter does.
QByteArray XmlFormatToUtf8(const QString &text);
