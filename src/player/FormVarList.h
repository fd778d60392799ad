// The variable inspector ("Current Variable Values"): a diagnostic window
// for authors previewing a problem. Four tabs show the problem's variables
// with their values, formats and constraints (and the solutions and scores
// of its input fields and accounting tables), what every active answer
// expects, the meta values, and the arrays. The one change it makes is
// Override: a variable takes the typed value and the owner shows the
// problem again with it.
//
// It shows solutions: the panel opens it only outside graded work. Its
// place, the expand box and the first four column widths are kept in the
// user settings between runs.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTreeWidget;
class RegistryStore;
class TKXStringGrid;
class TQMXProblem;

class TFrmVarList : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmVarList(QWidget *owner);
    // Keeps the window state.
    ~TFrmVarList() override;

    // The key under which the window state is kept (section "TFrmVarList"
    // below it).
    static QString RegistryKey();

    // Stores the problem (none: nullptr); when the window shows, fills all.
    void SetProblem(TQMXProblem *problem);
    TQMXProblem *Problem() const { return m_problem; }
    // FillVariables, FillArrays, FillInputs (with the meta data). Also run
    // when the window is shown.
    void UpdateAll();
    void FillVariables();
    void FillArrays();
    void FillInputs();

    // The current row's variable takes the edit box's text; then
    // OnOverride. Nothing for the header, a row of another object, or an
    // unknown name.
    void Override();
    // Called after an override (the owner shows the problem again and
    // hands it back).
    std::function<void(TFrmVarList *sender)> OnOverride;

    // Opens a window over the array of the selected item of the arrays
    // list; nothing without a selected array.
    void ShowSelectedArray();

    QTabWidget *pgcMain = nullptr;
    QLabel *lblVariable = nullptr;
    QLineEdit *edtVariable = nullptr;
    QPushButton *btnOVerride = nullptr;
    TKXStringGrid *grdVariables = nullptr;
    QCheckBox *chbExpand = nullptr;
    QTextEdit *memInputs = nullptr;
    QTextEdit *memMeta = nullptr;
    QTreeWidget *lstArrays = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildVariablesTab();
    void SelectRow(int row);
    void RestoreState();
    void SaveState();

    TQMXProblem *m_problem = nullptr;
    bool m_filling = false;
};
