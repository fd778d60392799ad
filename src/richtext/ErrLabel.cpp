#include "richtext/ErrLabel.h"

void TErrLabel::ShowError(const QString &text, const QColor &background, const QColor &textColor, const QFont *font)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    if (font) {
        setFont(*font);
        pal.setColor(QPalette::WindowText, textColor);
    }
    setPalette(pal);
    setText(text);
    // The panel around the view is styled by a style sheet, which overrides
    // a child's palette: the label's own sheet keeps its colours.
    setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; }")
                      .arg(pal.color(QPalette::Window).name(), pal.color(QPalette::WindowText).name()));
    adjustSize();
}

void TErrLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}
