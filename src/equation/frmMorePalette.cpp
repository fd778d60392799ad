/*
 * Lays out symbol buttons in a floating window and reports clicks on them by name through
 * OnButtonClick; it runs no command itself. BuildButtons turns the requested names into m_names
 * and SetColumns sets the width; both lead to placeButtons, which makes the buttons, records the
 * separator lines and fits the height. The caption and the main panel are plain widgets, so
 * eventFilter drags the window by the one and paints the other. SetEditor and ShowFor decide when
 * the window is visible.
 */
#include "equation/frmMorePalette.h"

#include "equation/KXEqEditor.h"
#include "equation/KXEqPaletteButton.h"
#include "equation/dmPalette.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kStep = TKXEqPaletteButton::kSize;
constexpr int kGroupGap = 12;
constexpr int kRowStep = 30;
const QColor kMainBorder(120, 147, 195);
const QColor kMainColor(179, 196, 227);

// Raises only the first letter and keeps the rest: "sqrt" gives "btnMoreSqrt".
QString buttonObjectName(const QString &name)
{
    return QStringLiteral("btnMore") + name.left(1).toUpper() + name.mid(1);
}

} // namespace

TfrmMorePalette::TfrmMorePalette(QWidget *owner)
    // A tool-tip window is never activated, on any platform, and floats
    // above the page it serves.
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("frmMorePalette"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(408, 253);

    m_caption = new QWidget(this);
    m_caption->setObjectName(QStringLiteral("pnlCaption"));
    m_caption->setAutoFillBackground(true);
    // setColor without a colour group writes every group, so the strip looks the same although the
    // window never becomes active.
    QPalette cp = m_caption->palette();
    // Always drawn as the active window's caption.
    cp.setColor(QPalette::Window, cp.color(QPalette::Active, QPalette::Highlight));
    cp.setColor(QPalette::WindowText, cp.color(QPalette::Active, QPalette::HighlightedText));
    m_caption->setPalette(cp);
    m_caption->installEventFilter(this);
    m_title = new QLabel(QStringLiteral("Symbols"), m_caption);
    // Presses on the title text reach the caption instead, where they can start a drag.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->move(4, 1);
    m_close = new TKXEqPaletteButton(QStringLiteral("close"), QStringLiteral("X"), QSize(15, 13), m_caption);
    m_close->setObjectName(QStringLiteral("btnMoreClose"));
    // Closing does not set m_hiddenForEditor, so a later SetEditor leaves a palette the student
    // closed shut.
    connect(m_close, &QAbstractButton::clicked, this, [this] { hide(); });

    m_main = new QWidget(this);
    m_main->setObjectName(QStringLiteral("pnlMain"));
    m_main->installEventFilter(this);

    // m_columns is still 0 here, so this call runs the whole layout. The caption, title, close
    // button and main panel must exist by now, because layoutPanels uses them all.
    SetColumns(10);
    // Centred on the screen the first time it shows.
    if (const QScreen *s = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// ---------------------------------------------------------------- editor

TKXEqEditor *TfrmMorePalette::Editor() const
{
    return m_editor;
}

void TfrmMorePalette::SetEditor(TKXEqEditor *editor)
{
    if (editor == m_editor)
        return;
    m_editor = editor;
    if (editor) {
        if (m_hiddenForEditor) {
            m_hiddenForEditor = false;
            show();
        }
    } else if (!m_showing) {
        // Remembers whether the palette was open, so that the next editor brings back only one
        // that was hidden here.
        m_hiddenForEditor = isVisible();
        hide();
    }
}

// m_showing keeps SetEditor from hiding the window when the editor is null, so the palette opens
// even without a target. Clearing m_hiddenForEditor afterwards drops an older hide that this call
// has overtaken.
void TfrmMorePalette::ShowFor(TKXEqEditor *editor)
{
    m_showing = true;
    SetEditor(editor);
    m_showing = false;
    m_hiddenForEditor = false;
    if (!isVisible())
        show();
}

// ---------------------------------------------------------------- layout

void TfrmMorePalette::SetColumns(int n)
{
    n = std::max(1, n);
    if (n == m_columns)
        return;
    m_columns = n;
    // The margins here match those in placeButtons, so exactly n buttons fit. The width is 18 + n
    // * kStep, the panel's is 4 less, and the limit comes to 7 + n * kStep, which is where n
    // buttons starting at x = 7 end.
    resize(2 * (kMainBevel + kPaletteBevel + 5) + n * kStep, height());
    placeButtons();
}

void TfrmMorePalette::DefaultButtons()
{
    BuildButtons(TdmPalette::Instance().DefaultMoreButtons());
}

void TfrmMorePalette::BuildButtons(const QStringList &names)
{
    // Stores the table's own spelling of each name, because placeButtons dereferences the result
    // of the exact Lookup without a test. Unknown names are dropped, repeats are kept, and blank
    // names stay as group separators.
    m_names.clear();
    const TdmPalette &table = TdmPalette::Instance();
    for (const QString &n : names)
        if (n.trimmed().isEmpty())
            m_names << QString();
        else if (const TdmPaletteEntry *e = table.Find(n.trimmed()))
            m_names << e->Name;
    placeButtons();
}

// Places the names run by run, a run being the names between two empty entries. A run that does
// not fit the rest of its row moves whole to a new row, and one wider than a full row is split.
// The width is taken as given; only the height is set here.
void TfrmMorePalette::placeButtons()
{
    // Buttons may be rebuilt from inside a click: free them later.
    for (TKXEqPaletteButton *b : std::as_const(m_buttons)) {
        // Deletion waits for the event loop, so the old buttons must disappear now or they would
        // show among the new ones.
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    m_separators.clear();

    const int mainWidth = width() - 2 * kPaletteBevel;
    const int limit = mainWidth - kMainBevel - 5;
    const int x0 = kMainBevel + 5;
    int x = x0, y = x0;
    const TdmPalette &table = TdmPalette::Instance();
    auto place = [&](const QString &name) {
        auto *b = new TKXEqPaletteButton(*table.Lookup(name), m_main);
        b->setObjectName(buttonObjectName(name));
        b->move(x, y);
        // A child added to a window that is already visible stays hidden until it is shown
        // explicitly.
        b->show();
        // The name is captured by value, since m_names may be rebuilt while the button still
        // exists.
        connect(b, &QAbstractButton::clicked, this, [this, name] {
            if (OnButtonClick)
                OnButtonClick(name);
        });
        m_buttons << b;
        x += kStep;
    };
    auto newRow = [&] {
        y += kRowStep;
        // The line lies 3 pixels above the new row: the second row starts at y = 37 and its line
        // is at 34.
        m_separators << QRect(kMainBevel, y - 3, mainWidth - 2 * kMainBevel, 1);
        x = x0;
    };
    for (qsizetype i = 0; i < m_names.size();) {
        if (m_names[i].isEmpty()) {
            x += kGroupGap;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < m_names.size() && !m_names[end].isEmpty())
            ++end;
        const int run = int(end - i);
        if (x + kStep * run > limit && x != x0) {
            newRow();
            // i has not moved, and x is now x0, so the second pass cannot ask for another new row
            // and the loop goes on.
            continue; // the run again, from the row's start
        }
        if (x + kStep * run > limit) {
            // Longer than a row: as many as fit, then on new rows.
            for (; i < end; ++i) {
                // With 10 columns a run of 25 is split into 10, 10 and 5. The test for x0 avoids
                // leaving an empty row.
                if (x + kStep > limit && x != x0)
                    newRow();
                place(m_names[i]);
            }
        } else {
            for (; i < end; ++i)
                place(m_names[i]);
        }
    }
    // One row (y = 7) gives a height of 63, and each further row adds 30.
    resize(width(), y + 35 + kCaptionHeight + 2 * kPaletteBevel);
    // Called directly because a hidden widget gets its resize event only when it is shown, and an
    // unchanged size sends none.
    layoutPanels();
    m_main->update();
}

void TfrmMorePalette::layoutPanels()
{
    const int w = width() - 2 * kPaletteBevel;
    m_caption->setGeometry(kPaletteBevel, kPaletteBevel, w, kCaptionHeight);
    m_close->move(w - m_close->width() - 2, 2);
    m_title->resize(std::max(0, m_close->x() - 6), kCaptionHeight - 2);
    m_main->setGeometry(kPaletteBevel, kPaletteBevel + kCaptionHeight, w,
                        std::max(0, height() - 2 * kPaletteBevel - kCaptionHeight));
}

void TfrmMorePalette::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    layoutPanels();
}

// ---------------------------------------------------------------- painting and dragging

void TfrmMorePalette::paintEvent(QPaintEvent *)
{
    // The raised bevel of the whole palette.
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, palette().color(QPalette::Window));
    for (int i = 0; i < kPaletteBevel; ++i) {
        const QRect b = r.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(palette().color(i == 0 ? QPalette::Light : QPalette::Midlight));
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(palette().color(i == 0 ? QPalette::Shadow : QPalette::Dark));
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
    }
}

bool TfrmMorePalette::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_main && e->type() == QEvent::Paint) {
        QPainter p(m_main);
        const QRect r = m_main->rect();
        p.fillRect(r, kMainColor);
        p.setPen(kMainBorder);
        // drawRect covers one pixel more than the rectangle's width and height, hence the extra
        // -1: on a panel 100 wide the two frames span columns 0 to 99 and 1 to 98.
        for (int i = 0; i < kMainBevel; ++i)
            p.drawRect(r.adjusted(i, i, -i - 1, -i - 1));
        for (const QRect &s : std::as_const(m_separators))
            p.fillRect(s, kMainBorder);
        // Stops the panel's own paint handling; the buttons are child widgets and still paint
        // themselves.
        return true;
    }
    const bool mouse = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove ||
                       e->type() == QEvent::MouseButtonRelease;
    if (watched == m_caption && mouse) {
        auto *me = static_cast<QMouseEvent *>(e);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (me->button() == Qt::LeftButton) {
                m_dragging = true;
                // Keeps the grip point: with the window at (100, 100) and a press at (130, 105)
                // the offset is (30, 5), so a pointer at (200, 150) moves the window to (170,
                // 145).
                m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (m_dragging) {
                move(me->globalPosition().toPoint() - m_dragOffset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}
