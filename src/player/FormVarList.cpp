/*
 * Shows the variables, inputs, meta data and arrays of a problem in four tabs, and lets a
 * variable's value be replaced. SetProblem and showEvent lead to UpdateAll, which fills the tabs
 * from the VarList functions. In the grid a selected row goes to SelectRow, which sets up the edit
 * box and button that Override then uses. Objects are looked up by name when needed, with no
 * pointers kept between events. The constructor restores the window's place, column widths and
 * check box from the registry, and the destructor stores them.
 */
#include "player/FormVarList.h"

#include "platform/settings/RegistryStore.h"
#include "platform/ui/UiService.h"
#include "player/FormArrayView.h"
#include "player/KXStringGrid.h"
#include "player/VarListContent.h"
#include "player/VarListWidgets.h"
#include "problem/QMXArray.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXVariable.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kFormWidth = 342;
constexpr int kFormHeight = 391;

QString section() { return TFrmVarList::RegistryKey() + QStringLiteral("\\TFrmVarList"); }

// Stored names of the first four column widths.
const char *const kWidthNames[] = {"namewidth", "valuewidth", "commonwidth", "constwidth"};
// Starting widths in pixels, in the same order as kWidthNames and the grid's first four columns.
constexpr int kColumnWidths[] = {75, 100, 50, 150};

// A label that ends with an ellipsis when its text does not fit.
class ElidedLabel : public QLabel
{
public:
    using QLabel::QLabel;
    void setFullText(const QString &text)
    {
        // The label's own text may be shortened, so the full text is kept apart and also shown as
        // the tooltip.
        m_full = text;
        setToolTip(text);
        refit();
    }
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        refit();
    }

private:
    // Starts from the full text each time, so a label that grows gets its lost characters back.
    void refit() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width()))); }
    QString m_full;
};

QTextEdit *newMemo(QWidget *parent, const QString &name)
{
    auto *memo = new QTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->document()->setDocumentMargin(5);
    return memo;
}

// Replaces the memo's content with one paragraph per line, grouped into a single edit.
void writeLines(QTextEdit &memo, const QList<VarList::Line> &lines)
{
    memo.clear();
    QTextCursor cursor(memo.document());
    cursor.beginEditBlock();
    bool first = true;
    for (const VarList::Line &line : lines) {
        QTextCharFormat format;
        format.setFontWeight(line.Kind == VarList::Line::Bold ? QFont::Bold : QFont::Normal);
        format.setFontUnderline(line.Kind == VarList::Line::Underline);
        // A cleared document already holds one empty paragraph, which takes the first line. Three
        // lines therefore need two new blocks; inserting one for the first line too would leave a
        // blank line on top.
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), format);
        cursor.setCharFormat(format);
        cursor.insertText(line.Text, format);
        first = false;
    }
    cursor.endEditBlock();
    // Shows the memo from its beginning, wherever the insertion left the view.
    memo.moveCursor(QTextCursor::Start);
}

} // namespace

QString TFrmVarList::RegistryKey() { return QStringLiteral("Software\\Norvanta\\Vestrafol\\Vistrelle"); }

TFrmVarList::TFrmVarList(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmVarList"));
    setWindowTitle(QStringLiteral("Current Variable Values"));
    // Closing frees the window; the owner holds it by a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->tabBar()->setObjectName(QStringLiteral("tabsVarList"));
    layout->addWidget(pgcMain);

    pgcMain->addTab(buildVariablesTab(), QStringLiteral("Variables"));
    memInputs = newMemo(pgcMain, QStringLiteral("memInputs"));
    pgcMain->addTab(memInputs, QStringLiteral("Current Inputs"));
    memMeta = newMemo(pgcMain, QStringLiteral("memMeta"));
    pgcMain->addTab(memMeta, QStringLiteral("Meta Data"));
    lstArrays = VarListWidgets::NewReportList(pgcMain, QStringLiteral("lstArrays"),
                                              {QStringLiteral("Name"), QStringLiteral("Values")});
    // A double-click (or Enter) on an item opens its array.
    connect(lstArrays, &QTreeWidget::itemActivated, this, [this] { ShowSelectedArray(); });
    pgcMain->addTab(lstArrays, QStringLiteral("Arrays"));

    // Comes last, because it sets column widths and the check box, which buildVariablesTab has to
    // create first.
    RestoreState();
}

// The grid and the check box are still alive here: QWidget deletes its children after this body
// has run.
TFrmVarList::~TFrmVarList() { SaveState(); }

QWidget *TFrmVarList::buildVariablesTab()
{
    auto *page = new QWidget(pgcMain);
    page->setObjectName(QStringLiteral("tabVariables"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *top = new QWidget(page);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(4, 4, 4, 4);
    // SelectRow casts lblVariable back to ElidedLabel, so the label must be created as that type.
    auto *label = new ElidedLabel(top);
    label->setObjectName(QStringLiteral("lblVariable"));
    label->setFixedWidth(75);
    lblVariable = label;
    edtVariable = new QLineEdit(top);
    edtVariable->setObjectName(QStringLiteral("edtVariable"));
    // Sends the box's keys through eventFilter, which turns Up and Down into moves in the grid.
    edtVariable->installEventFilter(this);
    btnOVerride = new QPushButton(QStringLiteral("Override"), top);
    btnOVerride->setObjectName(QStringLiteral("btnOVerride"));
    btnOVerride->setAutoDefault(false);
    // Editing starts locked; SelectRow unlocks the box and the button when the row names a
    // variable.
    btnOVerride->setEnabled(false);
    edtVariable->setReadOnly(true);
    topRow->addWidget(lblVariable);
    topRow->addWidget(edtVariable, 1);
    topRow->addWidget(btnOVerride);
    column->addWidget(top);

    grdVariables = new TKXStringGrid(page);
    grdVariables->setObjectName(QStringLiteral("grdVariables"));
    grdVariables->Model().SetColCount(VarList::ColumnCount);
    grdVariables->Model().SetHeader(VarList::ColumnTitles());
    // Each of the first four columns is at least as wide as its title.
    QHeaderView *header = grdVariables->horizontalHeader();
    // Room for the header's margin on both sides and 2 pixels more. With a margin of 4 this is 10,
    // so an 80-pixel title widens a 75-pixel column to 90, while a 60-pixel title leaves it at 75.
    const int titleMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    for (int c = 0; c < 4; ++c)
        grdVariables->SetColWidth(
            c, std::max(kColumnWidths[c],
                        header->fontMetrics().horizontalAdvance(VarList::ColumnTitles().at(c)) + titleMargin));
    column->addWidget(grdVariables, 1);

    auto *bottom = new QWidget(page);
    auto *bottomRow = new QHBoxLayout(bottom);
    bottomRow->setContentsMargins(4, 4, 4, 4);
    chbExpand = new QCheckBox(QStringLiteral("Expand Input Variable Values"), bottom);
    chbExpand->setObjectName(QStringLiteral("chbExpand"));
    bottomRow->addWidget(chbExpand);
    column->addWidget(bottom);

    connect(grdVariables, &TKXStringGrid::RowSelected, this, [this](int row) { SelectRow(row); });
    connect(btnOVerride, &QPushButton::clicked, this, [this] { Override(); });
    // Enter does what the button does, and like the button it has no effect while overriding is
    // disabled.
    connect(edtVariable, &QLineEdit::returnPressed, this, [this] {
        if (btnOVerride->isEnabled())
            Override();
    });
    // The clicked signal comes from the user and not from setChecked, so restoring the stored
    // state does not start a fill.
    connect(chbExpand, &QCheckBox::clicked, this, [this] {
        if (m_problem)
            FillVariables();
    });
    return page;
}

// ---- window state ----

void TFrmVarList::RestoreState()
{
    const RegistryStore store(RegistryHive::CurrentUser);
    const QString key = section();
    // The current width is the default, so a missing value keeps what buildVariablesTab worked out
    // from the titles.
    for (int c = 0; c < 4; ++c)
        grdVariables->SetColWidth(c, store.readInteger(key, QLatin1String(kWidthNames[c]), grdVariables->ColWidth(c)));
    chbExpand->setChecked(store.readBool(key, QStringLiteral("chbExpand.Checked"), false));

    QRect place(0, 0, kFormWidth, kFormHeight);
    const QRect desktop = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                           : QRect(0, 0, 1024, 768);
    // The fallback is the standard size centred on the primary screen, or on an assumed 1024 by
    // 768 area when there is no screen.
    place.moveCenter(desktop.center());
    // The presence of "Left" decides whether a stored place is used; its other three values fall
    // back one by one. Width and height are raised to at least 100, so a stored 0 cannot give an
    // empty window.
    if (store.valueExists(key, QStringLiteral("Left"))) {
        const QRect stored(store.readInteger(key, QStringLiteral("Left"), place.left()),
                           store.readInteger(key, QStringLiteral("Top"), place.top()),
                           std::max(100, store.readInteger(key, QStringLiteral("Width"), place.width())),
                           std::max(100, store.readInteger(key, QStringLiteral("Height"), place.height())));
        // A place on a screen that is gone would hide the window: keep it
        // only where some screen shows it.
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->availableGeometry().intersects(stored)) {
                place = stored;
                break;
            }
    }
    resize(place.size());
    move(place.topLeft());
    // Applied after the size and position, so that leaving the maximized state returns the window
    // to the place set above.
    if (store.readInteger(key, QStringLiteral("WindowState"), 0) == 2)
        setWindowState(Qt::WindowMaximized);
}

void TFrmVarList::SaveState()
{
    RegistryStore store(RegistryHive::CurrentUser);
    const QString key = section();
    const bool maximized = windowState() & Qt::WindowMaximized;
    // A maximized or minimized window stores the place it would return to, not the one it has now.
    // Otherwise pos and size are taken, which are the values RestoreState passes to move and
    // resize.
    const QRect normal = maximized || isMinimized() ? normalGeometry() : QRect(pos(), size());
    // An invalid rectangle is not written, so the place stored earlier survives.
    if (normal.isValid()) {
        store.writeInteger(key, QStringLiteral("Left"), normal.left());
        store.writeInteger(key, QStringLiteral("Top"), normal.top());
        store.writeInteger(key, QStringLiteral("Width"), normal.width());
        store.writeInteger(key, QStringLiteral("Height"), normal.height());
    }
    store.writeInteger(key, QStringLiteral("WindowState"), maximized ? 2 : 0);
    store.writeBool(key, QStringLiteral("chbExpand.Checked"), chbExpand->isChecked());
    for (int c = 0; c < 4; ++c)
        store.writeString(key, QLatin1String(kWidthNames[c]), QString::number(grdVariables->ColWidth(c)));
}

// ---- filling ----

void TFrmVarList::SetProblem(TQMXProblem *problem)
{
    m_problem = problem;
    // A hidden window is not filled now; showEvent does that when it appears.
    if (isVisible())
        UpdateAll();
}

void TFrmVarList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    UpdateAll();
}

void TFrmVarList::UpdateAll()
{
    FillVariables();
    FillArrays();
    FillInputs();
}

void TFrmVarList::FillVariables()
{
    if (!m_problem)
        return;
    {
        // Replacing the rows may select rows on the way. The flag makes SelectRow ignore those
        // calls, and the rollback restores it even if an exception leaves the block.
        const QScopedValueRollback<bool> filling(m_filling, true);
        grdVariables->SetRows(VarList::VariableRows(*m_problem, chbExpand->isChecked()));
    }
    // Must stay outside the block above: while m_filling is set this call would return at once,
    // and the edit box would keep the previous row's value.
    SelectRow(grdVariables->Row());
}

void TFrmVarList::FillArrays()
{
    lstArrays->clear();
    if (m_problem)
        VarListWidgets::FillReportList(*lstArrays, VarList::ArrayItems(*m_problem));
}

void TFrmVarList::FillInputs()
{
    if (!m_problem) {
        memInputs->clear();
        memMeta->clear();
        return;
    }
    writeLines(*memInputs, VarList::InputLines(*m_problem));
    memMeta->setPlainText(VarList::MetaLines(*m_problem).join(QLatin1Char('\n')));
}

// ---- selection and override ----

void TFrmVarList::SelectRow(int row)
{
    // Filling runs the selection once at its end.
    if (m_filling)
        return;
    TQMXNamedObject *object = nullptr;
    // The name column is the key from a grid row to its object. An unknown name or no row leaves
    // object null, which empties the label and locks the editing.
    if (m_problem && m_problem->ObjectManager() && row >= 0)
        object = m_problem->ObjectManager()->FindObject(grdVariables->Cell(VarList::colName, row));
    edtVariable->setText(row >= 0 ? grdVariables->Cell(VarList::colValues, row) : QString());
    static_cast<ElidedLabel *>(lblVariable)->setFullText(object ? object->Name() : QString());
    // qobject_cast gives null for a null object as well as for one of another class, so this one
    // test covers both. The value of a row that is not a variable can be read but not changed.
    const bool variable = qobject_cast<TQMXVariable *>(object) != nullptr;
    btnOVerride->setEnabled(variable);
    edtVariable->setReadOnly(!variable);
}

void TFrmVarList::Override()
{
    const int row = grdVariables->Row();
    if (!m_problem || !m_problem->ObjectManager() || row < 0)
        return;
    // The object is looked up again instead of being remembered from SelectRow, so one removed in
    // the meantime is not touched.
    auto *variable = qobject_cast<TQMXVariable *>(
        m_problem->ObjectManager()->FindObject(grdVariables->Cell(VarList::colName, row)));
    if (!variable)
        return;
    // The callback runs inside the try too, so an error raised while the new value is being
    // applied elsewhere is reported like a value that SetValueText rejects. The grid is not filled
    // again here.
    try {
        variable->SetValueText(edtVariable->text());
        if (OnOverride)
            OnOverride(this);
    } catch (...) {
        // Called within the handler, while the exception is still the current one.
        Ui::service().messageDlg(VarList::CurrentErrorMessage(), MsgKind::Error, mbOK, {}, this);
    }
}

bool TFrmVarList::eventFilter(QObject *watched, QEvent *event)
{
    // Both halves of the key stroke are taken from the edit box, but the grid moves on the
    // release. From row 3, Up asks for row 2 and Down for row 4, and the row change then reaches
    // SelectRow through RowSelected.
    if (watched == edtVariable && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // Releasing Up or Down walks the grid; the edit box keeps the focus.
            if (event->type() == QEvent::KeyRelease && grdVariables->RowCount() > 0)
                grdVariables->SetRow(grdVariables->Row() + (key == Qt::Key_Up ? -1 : 1));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmVarList::ShowSelectedArray()
{
    const QList<QTreeWidgetItem *> selected = lstArrays->selectedItems();
    if (selected.isEmpty() || !m_problem || !m_problem->ObjectManager())
        return;
    // The item's first column holds the array's name. A name that no longer belongs to an array
    // opens nothing.
    auto *array = qobject_cast<TQMXArray *>(m_problem->ObjectManager()->FindObject(selected.first()->text(0)));
    if (!array)
        return;
    // A new window is made on each call, with this one as its parent: it goes when it is closed,
    // or at the latest with the inspector.
    auto *window = new TfrmArrayView(this);
    window->ShowArray(*array);
    window->show();
}
