#include "equation/frmToolPalette.h"

#include "equation/KXEqEditor.h"
#include "equation/KXEqPaletteButton.h"
#include "equation/dmPalette.h"
#include "equation/frmMorePalette.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace {

constexpr int kLeft = 5;
constexpr int kGap = 4;

QString buttonObjectName(const QString &prefix, const QString &name)
{
    return prefix + (name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1));
}

} // namespace

TfrmToolPalette::TfrmToolPalette(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmToolPalette"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_undo = new TKXEqPaletteButton(QStringLiteral("undo"), QStringLiteral("Undo"), QSize(54, 19), this);
    m_undo->setObjectName(QStringLiteral("btnPaletteUndo"));
    m_undo->move(kLeft, 6);
    m_more = new TKXEqPaletteButton(QStringLiteral("more"), QStringLiteral("More"), QSize(34, 19), this);
    m_more->setObjectName(QStringLiteral("btnPaletteMore"));
    m_more->setToolTip(QStringLiteral("More symbols"));
    m_help = new TKXEqPaletteButton(QStringLiteral("help"), QStringLiteral("?"), QSize(20, 19), this);
    m_help->setObjectName(QStringLiteral("btnPaletteHelp"));
    m_help->setToolTip(QStringLiteral("Help"));
    connect(m_undo, &QAbstractButton::clicked, this, [this] {
        if (m_editor)
            m_editor->Undo();
    });
    connect(m_more, &QAbstractButton::clicked, this, [this] { ShowMorePalette(); });
    connect(m_help, &QAbstractButton::clicked, this, [this] {
        if (OnHelp)
            OnHelp();
    });
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { keepFocusWith(now); });
    keepFocusWith(QApplication::focusWidget());
    BuildButtons({});
    UpdateButtons();
}

TfrmToolPalette::~TfrmToolPalette()
{
    disconnect(m_undoConnection);
    disconnect(m_focusConnection);
    // A widget going away clears the focus when it has it, and through its
    // proxy the palette would count as having the editor's.
    setFocusProxy(nullptr);
}

// A press on a widget that takes no focus makes Qt offer the focus to its
// parents in turn; the panel around the palette would take it. With the
// focused widget as its focus proxy the palette counts as focused, so the
// offer stops here and the editor keeps the caret.
void TfrmToolPalette::keepFocusWith(QWidget *now)
{
    if (!now || now == this || isAncestorOf(now) || now->window() != window())
        return; // focus left the window: keep the last one for the return
    setFocusProxy(now);
}

// ---------------------------------------------------------------- target

TKXEqEditor *TfrmToolPalette::Editor() const
{
    return m_editor;
}

TfrmMorePalette *TfrmToolPalette::MorePalette() const
{
    return m_morePalette;
}

void TfrmToolPalette::SetEditor(TKXEqEditor *editor)
{
    if (editor == m_editor)
        return;
    disconnect(m_undoConnection);
    m_editor = editor;
    if (editor)
        m_undoConnection = connect(editor, &TKXEqEditor::undoChanged, this, [this] { updateUndo(); });
    UpdateButtons();
    if (m_morePalette)
        m_morePalette->SetEditor(editor);
}

void TfrmToolPalette::SetEditorOnDemand(bool on)
{
    m_onDemand = on;
    UpdateButtons();
}

void TfrmToolPalette::UpdateButtons()
{
    const bool enabled = m_editor || m_onDemand;
    for (TKXEqPaletteButton *b : m_buttons)
        b->setEnabled(enabled);
    m_more->setEnabled(enabled);
    updateUndo();
}

void TfrmToolPalette::updateUndo()
{
    m_undo->setEnabled((m_editor || m_onDemand) && m_editor && m_editor->CanUndo());
}

void TfrmToolPalette::SetHelpEnabled(bool on)
{
    m_help->setEnabled(on);
}

void TfrmToolPalette::SetTestMode(bool)
{
    m_background = QImage();
    update();
}

void TfrmToolPalette::SetMoreButtons(const QStringList &names)
{
    m_moreNames = names;
    if (m_morePalette)
        m_morePalette->BuildButtons(names.isEmpty() ? TdmPalette::Instance().DefaultMoreButtons() : names);
}

// ---------------------------------------------------------------- buttons

void TfrmToolPalette::SetDefaultButtons()
{
    BuildButtons(TdmPalette::DefaultToolButtons());
}

QStringList TfrmToolPalette::ButtonNames() const
{
    QStringList names;
    for (const TKXEqPaletteButton *b : m_buttons)
        names << b->Name();
    return names;
}

void TfrmToolPalette::BuildButtons(const QStringList &names)
{
    // A button may be rebuilt from inside its own click (the command can
    // make the owner lay the problem out again): free them later.
    for (TKXEqPaletteButton *b : std::as_const(m_buttons)) {
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();

    QSet<QString> wanted;
    for (const QString &n : names)
        wanted.insert(n.trimmed().toLower());
    int x = kLeft, y = m_undo->geometry().bottom() + 1 + kGap;
    int bottom = m_undo->geometry().bottom() + 1;
    for (const TdmPaletteEntry &e : TdmPalette::Instance().Entries()) {
        if (!wanted.remove(e.Name))
            continue;
        auto *b = new TKXEqPaletteButton(e, this);
        b->setObjectName(buttonObjectName(QStringLiteral("btnPalette"), e.Name));
        b->move(x, y);
        b->setEnabled(m_editor || m_onDemand);
        b->show();
        const QString name = e.Name;
        connect(b, &QAbstractButton::clicked, this, [this, name] { runCommand(name); });
        m_buttons << b;
        bottom = y + TKXEqPaletteButton::kSize;
        if (m_buttons.size() % 2) {
            x += TKXEqPaletteButton::kSize;
        } else {
            x = kLeft;
            y += TKXEqPaletteButton::kSize;
        }
    }
    m_more->move(kLeft, bottom + kGap);
    m_help->move(m_more->geometry().right() + 1, m_more->y());
    resize(m_help->geometry().right() + 1 + 3, m_help->geometry().bottom() + 1 + kGap);
    update();
}

// ---------------------------------------------------------------- clicks

void TfrmToolPalette::runCommand(const QString &name)
{
    try {
        SymbolClicked(name);
    } catch (const std::exception &e) {
        // A failed insertion leaves the equation as it was; nothing escapes
        // the click.
        qWarning("Palette button %s: %s", qPrintable(name), e.what());
    } catch (...) {
        qWarning("Palette button %s failed", qPrintable(name));
    }
}

bool TfrmToolPalette::SymbolClicked(const QString &name)
{
    QPointer<TKXEqEditor> editor = m_editor;
    if (!editor) {
        if (!m_onDemand || !m_onNeedEditor)
            return false;
        QPointer<TfrmToolPalette> self(this);
        TNeedEditorEvent ask = m_onNeedEditor; // the handler may replace itself
        editor = ask(this);
        if (!self)
            return false;
        if (editor)
            SetEditor(editor);
    }
    // Only the editor with the caret takes a command.
    if (!editor || QApplication::focusWidget() != editor.data() || editor->ReadOnly())
        return false;
    const TdmPaletteEntry *entry = TdmPalette::Instance().Find(name);
    if (!entry)
        return false;
    TdmPalette::Perform(editor->Model(), *entry);
    return true;
}

void TfrmToolPalette::ShowMorePalette()
{
    if (!m_morePalette) {
        m_morePalette = new TfrmMorePalette(this);
        m_morePalette->BuildButtons(m_moreNames.isEmpty() ? TdmPalette::Instance().DefaultMoreButtons() : m_moreNames);
        m_morePalette->OnButtonClick = [this](const QString &name) { runCommand(name); };
    }
    m_morePalette->ShowFor(m_editor);
}

// ---------------------------------------------------------------- painting

void TfrmToolPalette::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_background = QImage();
}

void TfrmToolPalette::paintEvent(QPaintEvent *)
{
    if (m_background.size() != size()) {
        // The strip in the face colour on the column's colour, its right
        // side rounded.
        m_background = QImage(size(), QImage::Format_ARGB32_Premultiplied);
        const QWidget *p = parentWidget();
        m_background.fill((p ? p : this)->palette().color(QPalette::Window));
        QPainter bp(&m_background);
        bp.setRenderHint(QPainter::Antialiasing);
        const qreal w = width(), h = height();
        const qreal r = std::min({12.0, w / 2, h / 2});
        QPainterPath path;
        path.moveTo(0, 0);
        path.lineTo(w - r, 0);
        path.quadTo(w, 0, w, r);
        path.lineTo(w, h - r);
        path.quadTo(w, h, w - r, h);
        path.lineTo(0, h);
        path.closeSubpath();
        bp.fillPath(path, TKXEqPaletteButton::FaceColor());
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_background);
}
