// The small rich-text editor: the view with a caret. The student types,
// starts paragraphs with Enter, deletes with Backspace and Delete, selects
// with the mouse or Shift and the arrows (by word with Ctrl, by a page with
// PageUp and PageDown), copies, cuts and pastes plain text, undoes and
// redoes, and the owner inserts controls (an equation editor) at the caret.
// Every edit formats again the paragraphs it touched and emits changed(). Read-only,
// it shows its text and lets it be selected and copied, nothing more.
//
// The edits themselves are EditModel's, so they are tested without a window.
#pragma once

#include "platform/richview/RVEditModel.h"
#include "platform/richview/RichView.h"

#include <QRegion>
#include <QTimer>
#include <map>

class QFontMetricsF;

namespace rv {

class RichViewEdit : public RichView {
    Q_OBJECT
public:
    explicit RichViewEdit(QWidget *parent = nullptr, std::shared_ptr<StyleSheet> sheet = {});
    ~RichViewEdit() override;

    EditModel &editModel() { return model_; }
    void setReadOnly(bool ro) override;

    // Inserts a control at the caret in an item named name and text style
    // textStyleNo; the editor owns the item (and with it the control). The
    // item, or null when read-only (the control then stays the caller's).
    ControlItem *insertControl(QWidget *control, const QString &name, int textStyleNo = 0);

    // Edits as the keys do; each formats and emits changed() when it changed the document.
    void insertText(const QString &text);
    // Typed text: a run of it is one undo step.
    void typeText(const QString &text);
    void copy() const;
    void cut();
    void paste();
    // Undoes (redoes) the last edit as the keys do (Ctrl+Z; Ctrl+Y and
    // Ctrl+Shift+Z): the document, the caret and the selection come back.
    void undo();
    void redo();

    // The caret's rectangle in viewport coordinates (valid after a format).
    QRect caretRect() const;
    // The place under a viewport point.
    EditPos posAtPoint(QPoint viewportPos) const;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // The document changed by an edit of the editor.
    void changed();
    // Text of that many characters is about to replace the selection (typed,
    // pasted or inserted).
    void aboutToInsert(qsizetype length);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    // After an edit: format, bring the caret into view, tell the owner.
    void edited(bool changedDocument);
    void moveCaret(int index, bool extend);
    void moveVertically(int lines, bool extend);
    void moveToLineEdge(bool end, bool extend);
    // PageUp and PageDown: the caret moves by the height of the text in sight.
    void moveByPage(int direction, bool extend);
    int visibleHeight() const;
    // After an undo or a redo: the controls take the text styles their
    // items have again.
    void restyleControls();
    const QFontMetricsF &metrics(int textStyleNo) const;
    // The text box holding the position (or the item's box), with the x of the position.
    const rv::Box *boxAt(EditPos pos, qreal &x) const;
    void ensureCaretVisible();
    void restartBlink();

    EditModel model_;
    QTimer blink_;
    bool caretOn_ = true;
    // The caret's pixels the screen shows: what paints drew of it and no
    // paint has covered since, moved with the view's scrolls. An edit or a
    // blink repaints them wherever the caret is now.
    QRegion caretShown_;
    // Whether the last paint drew a selection (an edit then repaints only
    // what it changed).
    bool paintedSelection_ = false;
    bool selecting_ = false;
    mutable std::map<int, std::unique_ptr<QFontMetricsF>> metrics_;
};

} // namespace rv
