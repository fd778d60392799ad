// The drawn pieces of the problem panel's form: the picture buttons of the
// action and learning-aide rows, the result picture of the status line and
// the bottom bar's shape. Every face is painted with QPainter, so the form
// needs no image files and looks the same on every machine.
#pragma once

#include <QAbstractButton>
#include <QWidget>
#include <functional>

// The five result pictures (and none).
enum class TResultImage { None, Right, Wrong, PartlyRight, InProgress, Updated };

// An action button of the bottom bar: a rounded face with its caption. The
// keyword carries a variant of the button's role ("retry50": Similar
// Exercise restarts for half the points and shows a "50%" badge). A bar
// short of room may make it narrower than its picture, down to its caption.
class TPictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    TPictureButton(const QString &caption, QWidget *parent, QSize picture = QSize(145, 22));
    QString Keyword;
    QSize sizeHint() const override { return size(); }
    // The width of its picture, which it has where there is room.
    int PictureWidth() const { return m_pictureWidth; }
    // The least width that shows its caption (and badge) whole.
    int LeastWidth() const;

private:
    int m_pictureWidth;

protected:
    void paintEvent(QPaintEvent *) override;
};

// A learning-aide button (31 x 22): a glyph that names its command, with the
// hint as tool tip.
class TAideButton : public QAbstractButton
{
    Q_OBJECT
public:
    TAideButton(const QString &command, const QString &hint, QWidget *parent);
    const QString &Command() const { return m_command; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QString m_command;
};

// The rounded end pieces of the learning-aide row (7 x 23).
class TAideEdge : public QWidget
{
public:
    TAideEdge(bool left, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_left;
};

// The 23 x 23 result picture of the status line.
class TResultPicture : public QWidget
{
public:
    explicit TResultPicture(QWidget *parent);
    void SetImage(TResultImage image);
    TResultImage Image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    TResultImage m_image = TResultImage::None;
};

// The bottom bar: filled with its parent's colour, then the bar's shape with
// sharp top and rounded bottom corners. Resizing tells the form, which
// places its buttons from the right.
class TBottomBar : public QWidget
{
public:
    explicit TBottomBar(QWidget *parent);
    std::function<void()> OnResize;
    static QColor BarColor() { return QColor(78, 131, 183); }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
};

// Draws a result picture into a rectangle (also used by the printed
// summary and by tests that look at the pictures).
void PaintResultImage(QPainter &p, const QRectF &r, TResultImage image);
