// The symbol palette beside an exercise: an Undo button, the buttons the
// exercise asks for (two to a row), a More button that opens the floating
// palette with further symbols, and a Help button. It serves one equation
// editor at a time, the target, which its owner sets as the focus moves;
// a button inserts its structure or symbol at the target's caret.
//
// The palette never takes the focus: its buttons take no focus, and a
// click on it stops there instead of focusing a parent that would take
// the focus away from the editor being served (the palette keeps the
// focused widget as its focus proxy). Targets and the palette itself are
// re-checked after every call that may free them.
#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class TKXEqEditor;
class TKXEqPaletteButton;
class TfrmMorePalette;

class TfrmToolPalette : public QWidget
{
    Q_OBJECT
public:
    // Gives the palette an editor when none is targeted (an essay inserts
    // a new equation editor at its caret, focuses it and hands it back).
    using TNeedEditorEvent = std::function<TKXEqEditor *(TfrmToolPalette *sender)>;

    explicit TfrmToolPalette(QWidget *parent = nullptr);
    ~TfrmToolPalette() override;

    // ---- the target editor ----
    TKXEqEditor *Editor() const;
    // Follows the editor's undo state with the Undo button while targeted.
    void SetEditor(TKXEqEditor *editor);
    bool EditorOnDemand() const { return m_onDemand; }
    void SetEditorOnDemand(bool on);
    void SetOnNeedEditor(TNeedEditorEvent handler) { m_onNeedEditor = std::move(handler); }

    // ---- buttons ----
    // over, mnum, super, abs, sqrt, nroot, sub, pair.
    void SetDefaultButtons();
    // Replaces the symbol buttons by one for each name the table knows, in
    // table order (names compare without regard to case; unknown names and
    // repeats are skipped), and sizes the palette to them.
    void BuildButtons(const QStringList &names);
    void UpdateButtons();
    // The names for the floating palette; an empty list keeps its default
    // (every button, in groups).
    void SetMoreButtons(const QStringList &names);
    void SetHelpEnabled(bool on);
    // Draws the background again (the panel's colour follows test mode).
    void SetTestMode(bool on);
    // The Help button; raised only when set.
    std::function<void()> OnHelp;

    // The symbol buttons shown, in order.
    const QList<TKXEqPaletteButton *> &SymbolButtons() const { return m_buttons; }
    QStringList ButtonNames() const;
    TKXEqPaletteButton *UndoButton() const { return m_undo; }
    TKXEqPaletteButton *MoreButton() const { return m_more; }
    TKXEqPaletteButton *HelpButton() const { return m_help; }
    TfrmMorePalette *MorePalette() const;

    // The More button: makes the floating palette on first use, gives it
    // the target and shows it without activating it.
    void ShowMorePalette();
    // What a symbol button does (either palette): true when a command ran.
    // Nothing happens without a target (unless one is made on demand) or
    // while the target does not have the focus.
    bool SymbolClicked(const QString &name);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void keepFocusWith(QWidget *now);
    void updateUndo();
    void runCommand(const QString &name);

    QPointer<TKXEqEditor> m_editor;
    QMetaObject::Connection m_undoConnection;
    QMetaObject::Connection m_focusConnection;
    bool m_onDemand = false;
    TNeedEditorEvent m_onNeedEditor;
    QStringList m_moreNames;
    QList<TKXEqPaletteButton *> m_buttons;
    TKXEqPaletteButton *m_undo = nullptr;
    TKXEqPaletteButton *m_more = nullptr;
    TKXEqPaletteButton *m_help = nullptr;
    QPointer<TfrmMorePalette> m_morePalette;
    QImage m_background;
};
