// The label that problem text shows in place of a control that could not be
// made: the object it names is missing, or making its control failed. It
// keeps the object's name so the text can be saved back and the label can
// become the real control once the object exists.
#pragma once

#include <QEvent>
#include <QLabel>

class TErrLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TErrLabel(QWidget *parent = nullptr) : QLabel(parent) {}
    QString ObjectName;

    // Shows the text in the colours on an opaque background, in the font
    // when one is given, and takes the text's size.
    void ShowError(const QString &text, const QColor &background, const QColor &textColor, const QFont *font);

protected:
    // The view gives a hosted control its text style's font; the label
    // keeps fitting its caption.
    void changeEvent(QEvent *event) override;
};
