// The control in which the student types an equation: a thin view over
// TKXEqEditModel inside a sunken bevelled panel. It paints the document,
// the selection (merged over the equation so it stays readable) and a
// blinking caret, turns Qt key, character and mouse events into model
// calls, and grows with its content when AutoSize is on.
//
// Hosts (an answer field in rich text) use: SetText/GetText, the document's
// number settings (ApplyNumberSettings or EqDocument()), the changed /
// undoChanged / returnPressed / tabOut signals, SetReadOnly for the locked
// look, and Descent() to place the control on the text baseline.
#pragma once

#include "equation/KXEqEditModel.h"
#include "equation/KXEqNumberSettings.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

class TKXEqEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TKXEqEditor(QWidget *parent = nullptr);
    ~TKXEqEditor() override;

    TKXEqEditModel &Model() { return m_model; }
    TKXEqDocument &EqDocument() { return m_model.Document(); }

    // Raises EKXEqError on a syntax error (the caret is then at the start)
    // and on a text longer than maxLength (see TKXEqEditModel::SetText).
    // Emits changed, as typing does.
    void SetText(const QString &text, int maxLength = TKXEqEditModel::kMaxLoadedLength);
    QString GetText() const { return m_model.GetText(); }
    void Clear();
    bool IsEmpty() const { return m_model.IsEmpty(); }

    void ApplyNumberSettings(const TKXEqNumberSettings &settings) { settings.ApplyTo(EqDocument()); }

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool on);
    QColor HighlightColor() const { return m_highlight; }
    void SetHighlightColor(const QColor &c);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int w);
    const FontValue &EqFont() const { return m_font; }
    void SetEqFont(const FontValue &font);
    // The narrowest the auto-sized content gets, in ems of the font: an
    // empty answer box stays wide enough to see and to click.
    void SetMinimumEms(double ems);

    // The document's descent plus the bevel width: how far the control
    // reaches below the baseline of its equation.
    int Descent();
    // The document's size plus the bevel on each side.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void AdjustSize();

    bool CanUndo() const { return m_model.CanUndo(); }
    int UndoDepth() const { return m_model.UndoDepth(); }
    void Undo() { m_model.Undo(); }

    // Makes the editor of an embedded @INPUT field; none without a handler.
    std::function<TKXEqEditor *(TKXEqEditor *sender, const QString &name)> OnCreateEditor;
    // Answers the cursor rectangle (the caret, or the selection) in the
    // editor's own pixels, so that a scrolling host can keep it in sight.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void changed();
    void undoChanged();
    // Enter or Return was pressed (the editor does not use them).
    void returnPressed();
    // Tab or Shift+Tab found no further field in the equation.
    void tabOut(bool backward);
    // Left or Right (without Shift) found the caret at that end of the
    // equation: a host that flows the equation in its own text takes the
    // caret on from there.
    void arrowOut(bool backward);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void contentChanged();
    void updateColors();
    void restartCaret();
    QPoint docOrigin() const { return QPoint(m_bevelWidth, m_bevelWidth); }

    TKXEqEditModel m_model;
    FontValue m_font;
    QColor m_highlight;
    bool m_readOnly = false;
    bool m_autoSize = false;
    int m_bevelWidth = 2;
    double m_minimumEms = 0;
    bool m_caretOn = true;
    QTimer m_blink;
    TKXEqEditor *m_parentEditor = nullptr;
};
