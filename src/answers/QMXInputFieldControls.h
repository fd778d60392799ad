// The controls of an input field in problem text: the answer editor, which
// marks a locked wrong answer with the shared red corner mark and shows the
// student's own answer in the shared "You answered" popup on hover
// (QMXAnswerLook, QMXAnsweredPopup), and the label that shows the
// field's correct answer (".output") or the student's answer (".response").
#pragma once

#include "problem/QMXEquationControls.h"

#include <QColor>
#include <QPointer>

class TQMXInputField;

class TQMXEqEditorField : public TQMXEqEditor
{
    Q_OBJECT
public:
    explicit TQMXEqEditorField(TQMXInputField *field, QWidget *parent = nullptr);
    // The narrowest answer box, in ems of its font.
    static constexpr double kEmptyBoxEms = 3;

    QPointer<TQMXInputField> FInputField;
    // The background the current look paints.
    QColor Background() const { return m_background; }
    void SetLook(const QColor &background, const QColor &shadow, const QColor &light);
    // Whether the corner marker is drawn now.
    bool ShowsMarker() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;

private:
    QColor m_background = Qt::white;
};

class TQMXEqLabelField : public TQMXEqLabel
{
    Q_OBJECT
public:
    explicit TQMXEqLabelField(const QString &property, QWidget *parent = nullptr)
        : TQMXEqLabel(parent), Property(property) {}
    QString Property; // "output", "response" or as written in the control item
};

class FontValue;
// Sets up a label that shows an answer's property in the text (read-only,
// transparent, sized by its owner) in the text's font where there is one.
TQMXEqLabelField *SetUpPropertyLabel(TQMXEqLabelField *label, const FontValue *font);
