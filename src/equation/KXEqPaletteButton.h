// One button of the symbol palettes. Its face is drawn by the equation
// engine itself: a small editor model runs the button's own command once,
// so the face shows exactly what a click inserts (a root with its empty
// box, a fraction, the symbol). Buttons without a table entry (Undo, More,
// Help) show a caption instead.
//
// The button never takes the keyboard focus: the editor it serves keeps
// the caret while the student clicks.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <memory>

class TKXEqEditModel;
struct TdmPaletteEntry;

class TKXEqPaletteButton : public QAbstractButton
{
    Q_OBJECT
public:
    static QColor FaceColor() { return QColor(159, 189, 214); }
    static constexpr int kSize = 27;

    // A symbol button for a table entry; its name is the entry's name.
    TKXEqPaletteButton(const TdmPaletteEntry &entry, QWidget *parent);
    // A caption button (Undo, More, Help) of the given size.
    TKXEqPaletteButton(const QString &name, const QString &caption, QSize size, QWidget *parent);
    ~TKXEqPaletteButton() override;

    // The table name ("sqrt"), or the caption button's name.
    const QString &Name() const { return m_name; }
    // The face's equation text (empty for caption buttons).
    QString FaceText() const;

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    void init(QSize size);

    QString m_name;
    QSize m_size;
    std::unique_ptr<TKXEqEditModel> m_face;
    // Measured once: the face's size and the scale that fits it in.
    QSize m_faceSize;
    double m_scale = 1.0;
    bool m_hover = false;
};
