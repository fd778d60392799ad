// The floating symbol palette the More button opens: a small borderless
// window with a caption strip (drag it to move the window, X to close) and
// the buttons in groups, a group that does not fit the rest of a row
// starting a new row under a separator line. It never takes activation, so
// the editor it serves keeps the focus while the student clicks; it hides
// while no editor is served and comes back when one is.
#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class TKXEqEditor;
class TKXEqPaletteButton;
class QLabel;

class TfrmMorePalette : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPaletteBevel = 2;
    static constexpr int kMainBevel = 2;
    static constexpr int kCaptionHeight = 17;

    // `owner` is the tool palette; the window is owned by its window.
    explicit TfrmMorePalette(QWidget *owner);

    TKXEqEditor *Editor() const;
    // Without an editor the palette hides (remembering that it was shown);
    // with one it comes back.
    void SetEditor(TKXEqEditor *editor);
    // Gives the editor and shows the palette without activating it.
    void ShowFor(TKXEqEditor *editor);

    int Columns() const { return m_columns; }
    // Makes the palette wide enough for n buttons in a row.
    void SetColumns(int n);
    // Lays out a button for each name the table knows; an empty name
    // separates groups.
    void BuildButtons(const QStringList &names);
    void DefaultButtons();
    const QList<TKXEqPaletteButton *> &Buttons() const { return m_buttons; }
    // The rectangles of the separator lines, in the main panel's coordinates.
    const QList<QRect> &Separators() const { return m_separators; }
    QWidget *MainPanel() const { return m_main; }

    // Raised with the clicked button's name.
    std::function<void(const QString &name)> OnButtonClick;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void layoutPanels();
    void placeButtons();

    QPointer<TKXEqEditor> m_editor;
    bool m_hiddenForEditor = false;
    bool m_showing = false;
    int m_columns = 0;
    QStringList m_names;
    QWidget *m_caption = nullptr;
    QLabel *m_title = nullptr;
    TKXEqPaletteButton *m_close = nullptr;
    QWidget *m_main = nullptr;
    QList<TKXEqPaletteButton *> m_buttons;
    QList<QRect> m_separators;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
