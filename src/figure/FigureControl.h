// The control that shows a figure in problem text: a fixed-size picture
// kept in a 32-bit bitmap, with the shape painter that draws into it and
// the viewport that maps the figure's world onto it. It takes no input and
// gives the text no baseline of its own. On paper it prints itself: the
// figure draws again, as a drawing scaled into the item's box (its
// pictures at their own resolution), through the drawer its owner sets.
#pragma once

#include "figure/ViewPort.h"
#include "graph/Bitmap32.h"
#include "platform/hosted/HostedControl.h"

#include <QWidget>
#include <functional>
#include <memory>

class TGR32ShapePainter;

class TFigureControl : public QWidget, public hosted::HostedControl
{
    Q_OBJECT
public:
    // The largest side a figure picture gets, in pixels.
    static constexpr int kMaxSide = 4096;

    explicit TFigureControl(QWidget *parent = nullptr);
    ~TFigureControl() override;

    Bitmap32 &Buffer() { return m_bitmap; }
    TGR32ShapePainter &Painter() { return *m_painter; }
    TViewPort &ViewPort() { return m_viewport; }

    // Sizes the bitmap and the control (each side within 1 .. kMaxSide).
    void SetFigureSize(int width, int height);
    // The picture as it stands.
    QImage Picture();

    QSize sizeHint() const override;

    // Draws the figure with a painter on a surface of the control's size;
    // without it the control prints its picture.
    std::function<void(TGR32ShapePainter &)> PrintDrawer;
    bool canPrintSelf() const override { return true; }
    void printSelf(const hosted::PrintSelfParams &params) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Bitmap32 m_bitmap;
    std::unique_ptr<TGR32ShapePainter> m_painter;
    TViewPort m_viewport;
};
