#include "equation/KXEqEditor.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/text/KeyText.h"
#include "platform/ui/UiService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

TKXEqEditor::TKXEqEditor(QWidget *parent)
    : QWidget(parent), m_font(TKXEqNode::DefaultEquationFont()), m_highlight(QApplication::palette().color(QPalette::Highlight))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setCursor(Qt::IBeamCursor);
    resize(250, 250);
    TKXEqDocument &doc = EqDocument();
    doc.Editable = true;
    doc.Container = this;
    doc.SetFont(m_font);
    doc.OnCreateControl = [this](TKXEqDocument *, const QString &name) -> QWidget * {
        if (!OnCreateEditor)
            return nullptr;
        TKXEqEditor *nested = OnCreateEditor(this, name);
        if (nested)
            nested->m_parentEditor = this;
        return nested;
    };
    m_model.OnChanged = [this] { contentChanged(); };
    m_model.OnUndoChanged = [this] { emit undoChanged(); };
    m_model.OnCaretMoved = [this] {
        restartCaret();
        update();
    };
    m_blink.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 500);
    connect(&m_blink, &QTimer::timeout, this, [this] {
        m_caretOn = !m_caretOn;
        update();
    });
    updateColors();
}

TKXEqEditor::~TKXEqEditor()
{
    m_model.OnChanged = nullptr;
    m_model.OnUndoChanged = nullptr;
    m_model.OnCaretMoved = nullptr;
}

void TKXEqEditor::SetText(const QString &text, int maxLength)
{
    try {
        m_model.SetText(text, maxLength);
    } catch (...) {
        update();
        throw;
    }
    // A host that sets the text changes the content as typing does.
    contentChanged();
}

void TKXEqEditor::Clear()
{
    m_model.Clear();
}

void TKXEqEditor::SetReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    setFocusPolicy(on ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(on ? Qt::ArrowCursor : Qt::IBeamCursor);
    if (on && hasFocus())
        clearFocus();
    updateColors();
    update();
}

void TKXEqEditor::SetHighlightColor(const QColor &c)
{
    m_highlight = c;
    update();
}

void TKXEqEditor::SetAutoSize(bool on)
{
    m_autoSize = on;
    AdjustSize();
}

void TKXEqEditor::SetBevelWidth(int w)
{
    m_bevelWidth = std::max(0, w);
    AdjustSize();
    update();
}

void TKXEqEditor::SetMinimumEms(double ems)
{
    m_minimumEms = std::max(0.0, ems);
    AdjustSize();
    update();
}

void TKXEqEditor::SetEqFont(const FontValue &font)
{
    m_font = font;
    EqDocument().SetFont(font);
    AdjustSize();
    update();
}

void TKXEqEditor::updateColors()
{
    EqDocument().SetColorize(isEnabled() && !m_readOnly);
}

int TKXEqEditor::Descent()
{
    return EqDocument().GetDescent() + m_bevelWidth;
}

QSize TKXEqEditor::sizeHint() const
{
    auto &doc = const_cast<TKXEqEditor *>(this)->EqDocument();
    const int minimum = m_minimumEms > 0 ? int(std::lround(m_minimumEms * std::abs(m_font.pixelSize()))) : 0;
    return QSize(std::max(doc.GetWidth(), minimum), doc.GetHeight()) + QSize(2 * m_bevelWidth, 2 * m_bevelWidth);
}

QVariant TKXEqEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query != Qt::ImCursorRectangle)
        return QWidget::inputMethodQuery(query);
    try {
        return const_cast<TKXEqEditor *>(this)->m_model.CaretRect().translated(docOrigin());
    } catch (...) {
        return QRect();
    }
}

void TKXEqEditor::AdjustSize()
{
    if (!m_autoSize)
        return;
    const QSize s = sizeHint();
    if (s.width() < 1 || s.height() < 1)
        return;
    if (s != size())
        resize(s);
    updateGeometry();
}

void TKXEqEditor::contentChanged()
{
    AdjustSize();
    update();
    emit changed();
}

void TKXEqEditor::restartCaret()
{
    m_caretOn = true;
    if (hasFocus() && !m_readOnly)
        m_blink.start();
}

// ---- events --------------------------------------------------------------------

bool TKXEqEditor::event(QEvent *e)
{
    // Tab moves between the fields of the equation instead of the focus.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

void TKXEqEditor::keyPressEvent(QKeyEvent *e)
{
    if (m_readOnly) {
        e->ignore();
        return;
    }
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit returnPressed();
        e->accept();
        return;
    }
    try {
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            const bool backward = key == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
            TKXEqRow *row = m_model.CaretRow();
            const int pos = m_model.CaretPos();
            m_model.KeyDown(key, e->modifiers());
            if (row == m_model.CaretRow() && pos == m_model.CaretPos())
                emit tabOut(backward);
            e->accept();
            return;
        }
        // Left or Right that cannot move the caret leaves the equation, for a
        // host that listens (an essay flows the equation in its text).
        if ((key == Qt::Key_Left || key == Qt::Key_Right) &&
            !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
            isSignalConnected(QMetaMethod::fromSignal(&TKXEqEditor::arrowOut))) {
            TKXEqRow *row = m_model.CaretRow();
            const int pos = m_model.CaretPos();
            m_model.KeyDown(key, e->modifiers());
            // Stepping out of a part (a fraction's denominator) onto an end
            // of the whole equation leaves it at once: what the student types
            // next follows the equation, not the part left a moment ago.
            TKXEqRow *whole = &m_model.Document();
            const bool toEnd = row != whole && m_model.CaretRow() == whole &&
                               m_model.CaretPos() ==
                                   (key == Qt::Key_Left || whole->GetCount() == 0 ? 0 : whole->GetCaretLength());
            if ((row == m_model.CaretRow() && pos == m_model.CaretPos()) || toEnd)
                emit arrowOut(key == Qt::Key_Left);
            update();
            e->accept();
            return;
        }
        if (m_model.KeyDown(key, e->modifiers())) {
            e->accept();
            return;
        }
        const QString text = e->text();
        if (!(e->modifiers() & Qt::ControlModifier) && !text.isEmpty()) {
            bool taken = false;
            bool refused = false;
            for (QChar c : text) {
                taken = m_model.KeyPress(c) || taken;
                refused = refused || m_model.RefusedForLength();
            }
            if (refused) {
                // The student is told why the typing stopped; nothing is
                // dropped without a word.
                e->accept();
                Ui::service().messageDlg(
                    QStringLiteral("This answer cannot grow any longer: it is at its limit of %L1 characters. "
                                   "The last change was not kept.")
                        .arg(TKXEqEditModel::kMaxTextLength),
                    MsgKind::Warning, mbOK, QString(), this);
                return;
            }
            // A character the equation does not take is refused here: handed
            // on, it would be typed into the text around the equation (an
            // essay) while the caret stays in the equation.
            if (taken || keytext::typesText(text)) {
                e->accept();
                return;
            }
        }
    } catch (const std::exception &) {
        // An edit that fails leaves the model as it was; nothing escapes
        // the event handler.
    }
    QWidget::keyPressEvent(e);
}

void TKXEqEditor::mousePressEvent(QMouseEvent *e)
{
    if (m_readOnly || e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    const QPoint p = e->position().toPoint() - docOrigin();
    m_model.ClickAt(p.x(), p.y());
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    update();
}

void TKXEqEditor::mouseMoveEvent(QMouseEvent *e)
{
    if (m_readOnly || !(e->buttons() & Qt::LeftButton))
        return;
    const QPoint p = e->position().toPoint() - docOrigin();
    m_model.DragTo(p.x(), p.y());
}

void TKXEqEditor::focusInEvent(QFocusEvent *e)
{
    restartCaret();
    update();
    QWidget::focusInEvent(e);
}

void TKXEqEditor::focusOutEvent(QFocusEvent *e)
{
    m_blink.stop();
    update();
    QWidget::focusOutEvent(e);
}

void TKXEqEditor::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        updateColors();
        update();
    }
    QWidget::changeEvent(e);
}

void TKXEqEditor::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A nested editor keeps its field on the baseline of the parent's
    // equation.
    if (m_parentEditor) {
        m_parentEditor->EqDocument().SetControlBaseline(this, -Descent());
        m_parentEditor->EqDocument().Invalidate();
        m_parentEditor->AdjustSize();
        m_parentEditor->update();
    }
}

void TKXEqEditor::paintEvent(QPaintEvent *e)
{
    QPainter painter(this);
    const QRect r = rect();
    // Only the part being painted is cleared.
    painter.fillRect(r & e->rect(), isEnabled() && !m_readOnly ? palette().color(QPalette::Base) : palette().color(QPalette::Window));
    // The sunken bevel: dark above and left, light below and right.
    for (int i = 0; i < m_bevelWidth; ++i) {
        const QRect b = r.adjusted(i, i, -i - 1, -i - 1);
        painter.setPen(palette().color(i == 0 ? QPalette::Mid : QPalette::Dark));
        painter.drawLine(b.topLeft(), b.topRight());
        painter.drawLine(b.topLeft(), b.bottomLeft());
        painter.setPen(palette().color(i == 0 ? QPalette::Light : QPalette::Midlight));
        painter.drawLine(b.bottomLeft(), b.bottomRight());
        painter.drawLine(b.topRight(), b.bottomRight());
    }
    // The equation is clipped to the inside of the bevel and to the part
    // being painted: only the nodes that reach into it are drawn, so a
    // scrolled view of a large equation costs what it shows.
    const QRect inner = r.adjusted(m_bevelWidth, m_bevelWidth, -m_bevelWidth, -m_bevelWidth);
    // A recording (a printout) is not clipped to the editor's inside: a
    // text that ends at its baseline (a denominator of digits) reaches a
    // little past the bottom on paper, and the printout gives it that room.
    if (painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Picture)
        painter.setClipRect(inner & e->rect());
    try {
        TKXEqDocument &doc = EqDocument();
        PainterCanvas canvas(painter);
        canvas.setFont(m_font);
        canvas.setOrigin(docOrigin());
        canvas.setBrush(Brush{Colors::clWhite, BrushStyle::Clear});
        canvas.pen().color = m_font.color;
        doc.Paint(canvas);
        const bool active = hasFocus() && isEnabled() && !m_readOnly;
        if (active && m_model.HasSelection()) {
            const QRect sel = m_model.SelectionRect().translated(docOrigin()).adjusted(0, 0, 1, 1);
            painter.save();
            painter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
            painter.fillRect(sel, m_highlight);
            painter.restore();
        } else if (active && m_caretOn) {
            // The caret at the start or the end of the equation stands one
            // pixel outside the content; keep it inside the bevel, where the
            // clip lets it show.
            const QRect caret = m_model.CaretRect().translated(docOrigin());
            const int x = std::clamp(caret.left(), m_bevelWidth, std::max(m_bevelWidth, width() - m_bevelWidth - 1));
            painter.fillRect(QRect(x, std::max(0, caret.top()), 1, caret.height()), Colors::toQColor(m_font.color));
        }
    } catch (...) {
        // Painting never throws out of the event handler.
    }
}
