// The drawing-tool palette: one button per drawing tool the attached graph
// offers (one pressed at a time, all up allowed), and Help, Color, Delete
// and Clear All. It drives one graph manager at a time: a tool button
// selects its tool on the manager, and the manager's tool changes press the
// matching button. The problem panel moves it from graph to graph as the
// focus moves; the graph window and the stand-alone grapher own one each.
//
// Which tool buttons show: a tool the manager's factory makes and the
// graph allows (the graph control's DrawingTools; the standard set when it
// names none). Polygon and text belong to the standard set only with the
// extra tools switched on. The palette never takes the keyboard focus, so
// the graph keeps it while the student picks tools.
#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>

class TGraphManager;
class TQMXImageButton;

class TfrmGraphPalette : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmGraphPalette(QWidget *parent = nullptr);
    ~TfrmGraphPalette() override;

    // Attaches the palette to a manager (null detaches). The old manager
    // selects no tool; the new one takes the tool the old one had when it
    // offers it, else keeps its own.
    void SetManager(TGraphManager *manager);
    TGraphManager *Manager() const;

    // Lays the tool buttons out again for the graph's current tools.
    void RefreshTools();

    void SetShowExtraTools(bool value);

    // Enables Delete and Color while the selection tool has an object, and
    // Clear All while student-drawn objects exist.
    void UpdateButtons();

    // The tool kinds whose buttons are shown now, in palette order.
    QList<int> ShownTools() const;
    // The button of a tool kind (null for kinds without one).
    TQMXImageButton *ToolButton(int kind) const;

    // Presses a button as the student would: a tool, or "help", "color",
    // "delete", "clearall".
    void Press(const QString &which);

    // The help button was pressed.
    std::function<void(TfrmGraphPalette *)> OnHelp;

    // The question before Clear All removes the drawing.
    static QString ClearAllQuestion();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    void toolChanged();
    void toolClicked(int kind);
    void clearAll();
    void recolor();
    void layoutButtons();
    QList<int> allowedTools() const;

    QPointer<TGraphManager> m_manager;
    bool m_extraTools = false;
    // The tool of the last manager, for the next one.
    int m_rememberedTool = 0;
    std::map<int, TQMXImageButton *> m_tools;
    TQMXImageButton *m_btnHelp = nullptr;
    TQMXImageButton *m_btnColor = nullptr;
    TQMXImageButton *m_btnDelete = nullptr;
    TQMXImageButton *m_btnClearAll = nullptr;
    QImage m_background;
};
