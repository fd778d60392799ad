// The accounting grid's hints (what the student answered in a locked wrong
// cell, or why a cell shows "!!ERROR"), its context menu (clipboard commands
// on the in-place editor, "Save Table...") and the saving of the table as
// comma-separated values.
#include "answers/QMXAccountingGrid.h"

#include "answers/KXGridGuard.h"
#include "answers/QMXAccountingCsv.h"
#include "answers/QMXAccountingInPlaceEdit.h"
#include "answers/QMXAccountingTable.h"
#include "platform/ui/UiService.h"
#include "problem/QMXProblem.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QSaveFile>
#include <QToolTip>

// ---- hints ----

QString TQMXAccountingGrid::HintFor(int col, int row)
{
    // The error text is stored in the cell before any branch, so asking for a hint also refreshes
    // ErrorHint, even when another hint is returned.
    TQMXAccountingCell *cell = CellAt(col, row);
    if (!cell)
        return {};
    // The error of the cell's text as it is now.
    cell->ErrorHint = TQMXAccountingShownCell::Of(*cell, m_kind).Error;
    // The output copy shows the correct answers, so it leaves here with only an error. The
    // response copy goes on to the test below, and an empty response there reads "You answered:
    // nothing".
    if (m_kind.Output)
        return cell->ErrorHint;
    if (m_table->Locked && cell->IsInput() && !cell->IsCorrect()) {
        const QString response = cell->GetResponseText();
        return QStringLiteral("You answered: ") + (response.isEmpty() ? QStringLiteral("nothing") : response);
    }
    return cell->ErrorHint;
}

void TQMXAccountingGrid::mouseMoveEvent(QMouseEvent *e)
{
    TKXDrawGrid::mouseMoveEvent(e);
    KXGridGuarded("hint", [&] {
        QString hint;
        // (-1, -1) means no cell. It stays so while the editor is visible or the mouse is outside
        // the cells, and the empty hint then clears the tooltip.
        QPoint cell(-1, -1);
        const TKXInplaceEdit *editor = InplaceEditor();
        if (!(editor && editor->isVisible())) {
            // MouseCoord gets a point relative to ClientRect: with its corner at (2, 2), a mouse
            // at (50, 30) is looked up as (48, 28). CellRect results are shifted back the other
            // way for QToolTip.
            const QPoint p = e->position().toPoint() - ClientRect().topLeft();
            const TCellCoord at = MouseCoord(p.x(), p.y());
            if (at.X >= 0 && at.Y >= 0) {
                // Each column under a span maps to its anchor, so moving within a wide cell
                // doesn't count as changing cells.
                cell = QPoint(SpanAnchor(at.X, at.Y), at.Y);
                hint = HintFor(cell.x(), cell.y());
            }
        }
        // A hint showing for another cell goes; the new cell's shows at once,
        // as the "You answered" popups of the other answers do.
        const bool moved = cell != m_hintCell;
        m_hintCell = cell;
        // Set even when the cell is the same, because its hint can change under a resting mouse;
        // event() shows this stored text later.
        setToolTip(hint);
        if (!moved)
            return;
        QToolTip::hideText();
        if (!hint.isEmpty())
            QToolTip::showText(e->globalPosition().toPoint(), hint, this,
                               CellRect(cell.x(), cell.y()).translated(ClientRect().topLeft()));
    });
}

bool TQMXAccountingGrid::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        // Returning true here keeps the base class from handling a tooltip request that has no
        // text.
        if (toolTip().isEmpty()) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        // The hint stays while the mouse is over its cell.
        QRect area = rect();
        if (m_hintCell.x() >= 0)
            area = CellRect(m_hintCell.x(), m_hintCell.y()).translated(ClientRect().topLeft());
        QToolTip::showText(help->globalPos(), toolTip(), this, area);
        return true;
    }
    return TKXDrawGrid::event(e);
}

// ---- context menu ----

void TQMXAccountingGrid::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("AccountingGridMenu"));
    // The editor is looked up when the action fires, not when the menu is built, so the commands
    // reach the current one and do nothing if there is none.
    const auto add = [this](const QString &text, const char *shortcut, auto work) {
        QAction *action = m_menu->addAction(text);
        if (shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(action, &QAction::triggered, this, [this, work] {
            if (QLineEdit *editor = InplaceEditor())
                work(editor);
        });
        return action;
    };
    m_cut = add(QStringLiteral("Cut"), "Ctrl+X", [](QLineEdit *e) { e->cut(); });
    m_copy = add(QStringLiteral("Copy"), "Ctrl+C", [](QLineEdit *e) { e->copy(); });
    m_paste = add(QStringLiteral("Paste"), "Ctrl+V", [](QLineEdit *e) { e->paste(); });
    // With nothing selected, del() would remove the character after the cursor; updateMenu enables
    // this only for a selection.
    m_delete = add(QStringLiteral("Delete"), nullptr, [](QLineEdit *e) { e->del(); });
    m_menu->addSeparator();
    add(QStringLiteral("Select All"), "Ctrl+A", [](QLineEdit *e) { e->selectAll(); });
    QAction *save = m_menu->addAction(QStringLiteral("Save Table..."));
    connect(save, &QAction::triggered, this, [this] { KXGridGuarded("save", [&] { SaveTable(); }); });
}

void TQMXAccountingGrid::updateMenu()
{
    const TKXInplaceEdit *editor = InplaceEditor();
    // False without an editor, which is what lets the lines below dereference the pointer after
    // testing only this flag.
    const bool selected = editor && editor->hasSelectedText();
    m_cut->setEnabled(selected && !editor->isReadOnly());
    m_copy->setEnabled(selected);
    m_delete->setEnabled(selected && !editor->isReadOnly());
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // Paste needs no selection, only a writable editor and some clipboard text.
    m_paste->setEnabled(editor && !editor->isReadOnly() && clipboard && !clipboard->text().isEmpty());
}

void TQMXAccountingGrid::contextMenuEvent(QContextMenuEvent *e)
{
    KXGridGuarded("menu", [&] {
        updateMenu();
        // Not modal: the menu's actions run from the event loop.
        m_menu->popup(e->globalPos());
    });
    // Accepting keeps the event from going on to the parent widget.
    e->accept();
}

// ---- saving ----

QList<QStringList> TQMXAccountingGrid::TableTexts()
{
    QList<QStringList> rows;
    if (!m_table)
        return rows;
    const TQMXProblem *problem = m_table->Problem();
    const QChar sign = TQMXAccountingShownCell::CurrencySign(problem ? int(problem->Currency) : 0);
    for (int r = 0; r < m_table->GetRowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < m_table->GetColCount(); ++c) {
            TQMXAccountingCell *cell = m_table->GetCell(c, r);
            // An empty slot still adds a text, so later cells keep their column.
            if (!cell) {
                texts << QString();
                continue;
            }
            // Unlike drawCell, this doesn't pass the text through ToDashes, so hyphens aren't
            // turned into dashes for the file.
            const TQMXAccountingShownCell shown = TQMXAccountingShownCell::Of(*cell, m_kind);
            QString text = shown.Text.trimmed();
            if (shown.Currency)
                text.prepend(sign);
            texts << text;
        }
        rows << texts;
    }
    return rows;
}

void TQMXAccountingGrid::SaveTable()
{
    const QString path = Ui::service().saveFileName(QStringLiteral("Save Table"), QStringLiteral("CSV files (*.csv)"),
                                                    QStringLiteral("csv"), this);
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(TQMXAccountingCsv::Write(TableTexts())) < 0 || !file.commit()) {
        Ui::service().messageDlg(QStringLiteral("The table could not be saved to %1: %2").arg(path, file.errorString()),
                                 MsgKind::Error, mbOK, QString(), this);
        return;
    }
    Ui::service().messageDlg(QStringLiteral("File ") + path + QStringLiteral("has been saved."), MsgKind::Information,
                             mbOK, QString(), this);
}
