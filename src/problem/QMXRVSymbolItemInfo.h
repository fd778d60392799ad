// A small piece of mathematics inline in problem text: a Greek letter, an
// operator, a short formula, held as equation text and drawn by an equation
// document in the font of one of the view's text styles, so that it sits in
// the line like text. Rich-text XML carries it as "qmxsym" (or, in old
// content, "symbol" with a symbol-font character).
#pragma once

#include "platform/richview/RVItem.h"

#include <QString>
#include <memory>

class TKXEqDocument;

class TQMXRVSymbolItemInfo : public rv::CustomItem
{
public:
    TQMXRVSymbolItemInfo(const QString &text, int textStyleNo);
    ~TQMXRVSymbolItemInfo() override;

    const QString &Text() const { return text; }
    void SetText(const QString &value);
    int TextStyleNo() const { return m_textStyleNo; }

    rv::CustomMetrics measure(const rv::StyleSheet &sheet, int dpi) const override;
    void paint(QPainter &p, const QRectF &rect, qreal baseline, const rv::StyleSheet &sheet, int dpi) const override;

    // The equation text of "&NAME;" for a symbol-font character, or empty
    // when the character is not a known symbol.
    static QString EntityForSymbolChar(QChar c);

private:
    // Builds the document on demand and gives it the font of the text style;
    // unreadable text shows "!!ERROR".
    TKXEqDocument &Document(const rv::StyleSheet &sheet, int dpi) const;

    int m_textStyleNo = 0;
    mutable std::unique_ptr<TKXEqDocument> m_doc;
    mutable QString m_fontKey;
};
