// The display-only equation control: it owns an equation document and
// paints it aligned inside its area, or paints plain text instead (in text
// mode, or ErrorText in place of an equation that failed to parse). Problem
// text, answers in review, graph labels and the response hint show
// equations through it.
#pragma once

#include "utils/KXAlignment.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqNumberSettings.h"

#include <QWidget>
#include <memory>


class TKXEqLabel : public QWidget
{
    Q_OBJECT

public:
    explicit TKXEqLabel(QWidget *parent = nullptr);
    ~TKXEqLabel() override;

    TKXEqDocument &EqDocument() { return *m_doc; }

    // Shows the text. Unless in text mode the text is read as equation
    // text; a syntax error shows ErrorText, sets EqError and raises
    // EKXEqError after the label was resized.
    void SetText(const QString &text);
    // As SetText, without raising: false on a syntax error.
    bool TrySetText(const QString &text);
    // The stored text in text mode, else the document's equation text.
    QString GetText() const;

    void ApplyNumberSettings(const TKXEqNumberSettings &settings);

    bool TextMode() const { return m_textMode; }
    void SetTextMode(bool on);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool on);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    bool IncludeLeading() const { return m_includeLeading; }
    void SetIncludeLeading(bool on);
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment a);
    TKXVAlignment VAlignment() const { return m_valignment; }
    void SetVAlignment(TKXVAlignment a);
    QString ErrorText() const { return m_errorText; }
    void SetErrorText(const QString &t);
    bool EqError() const { return m_eqError; }
    const FontValue &EqFont() const { return m_font; }
    void SetEqFont(const FontValue &font);
    // The background colour when not transparent.
    QColor Color() const { return m_color; }
    void SetColor(const QColor &c);

    int Ascent();
    int Descent();
    // Width and height of what is shown.
    QSize GetContentExtent();
    QSize sizeHint() const override;
    void AdjustSize();
    // Where the content's top-left lands in the client area under the
    // alignments.
    QPoint ContentOffset();
    // Draws the label's content at `origin` of the painter (used by paint
    // and by printing).
    void PaintContent(QPainter &painter, QPoint origin);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    bool showsText() const { return m_textMode || m_eqError; }
    QString shownText() const { return m_eqError ? m_errorText : m_text; }
    QSize contentSize(bool withLeading);

    std::unique_ptr<TKXEqDocument> m_doc;
    FontValue m_font;
    QString m_text;
    QString m_errorText = QStringLiteral("!!ERROR");
    bool m_textMode = false;
    bool m_transparent = true;
    bool m_autoSize = true;
    bool m_includeLeading = false;
    bool m_eqError = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    TKXVAlignment m_valignment = TKXVAlignment::taTop;
    QColor m_color = Qt::white;
};
