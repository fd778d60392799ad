// The drawing surface every painting routine draws on. It keeps the state
// the drawing code expects of a device context: a pen (lines and outlines),
// a brush (fills, and the text background when solid), a font with its own
// colour, a current position and a drawing origin. Coordinates follow the
// device-context rules: text is placed by its top-left corner, lines leave
// out their end pixel, rectangles and ellipses leave out their right and
// bottom edges, arcs run counter-clockwise from a start to an end point.
//
// Backends: PainterCanvas draws through QPainter on any paint device (bitmap,
// widget, printer); RecordingCanvas (RecordingCanvas.h) writes down each call
// for tests and stands in as a null canvas for fuzzing.
#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/FontValue.h"

#include <QImage>
#include <algorithm>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>
#include <memory>

class QPainter;
class QPaintDevice;

enum class PenStyle { Solid, Dash, Dot, DashDot, Clear };
enum class BrushStyle { Solid, Clear };

struct Pen
{
    TColor color = Colors::clBlack;
    int width = 1;
    PenStyle style = PenStyle::Solid;
    bool operator==(const Pen &) const = default;
};

struct Brush
{
    TColor color = Colors::clWhite;
    BrushStyle style = BrushStyle::Solid;
    bool operator==(const Brush &) const = default;
};

class Canvas
{
public:
    virtual ~Canvas() = default;

    Pen &pen() { return m_pen; }
    const Pen &pen() const { return m_pen; }
    void setPen(const Pen &p) { m_pen = p; }
    Brush &brush() { return m_brush; }
    const Brush &brush() const { return m_brush; }
    void setBrush(const Brush &b) { m_brush = b; }
    FontValue &font() { return m_font; }
    const FontValue &font() const { return m_font; }
    void setFont(const FontValue &f) { m_font = f; }

    // The drawing origin: logical (0, 0) lands on this device point.
    QPoint origin() const { return m_origin; }
    void setOrigin(QPoint p) { m_origin = p; }
    void translate(int dx, int dy) { m_origin += QPoint(dx, dy); }

    // The mirrored mapping of right-to-left reading: logical pixel column x
    // lands on column width - 1 - x (before the origin applies), so shapes
    // are the exact mirror of their left-to-right selves; 0 switches it off.
    // Text and images keep their reading direction: their box is mirrored,
    // not their pixels.
    int mirrorWidth() const { return m_mirrorWidth; }
    void setMirrorWidth(int width) { m_mirrorWidth = std::max(0, width); }

    QPoint penPos() const { return m_penPos; }
    void moveTo(int x, int y) { m_penPos = QPoint(x, y); }
    // A line from the current position to (x, y), without its end pixel.
    void lineTo(int x, int y);
    void line(int x1, int y1, int x2, int y2) { moveTo(x1, y1), lineTo(x2, y2); }
    void polyline(const QVector<QPoint> &points);
    // Outline with the pen, fill with the brush; covers x1..x2-1, y1..y2-1.
    void rectangle(int x1, int y1, int x2, int y2);
    void rectangle(const QRect &r) { rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
    // Fill with the brush colour, no outline.
    void fillRect(const QRect &r);
    void ellipse(int x1, int y1, int x2, int y2);
    // The arc of the ellipse in (x1, y1)-(x2, y2), counter-clockwise from the
    // ray towards (x3, y3) to the ray towards (x4, y4).
    void arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // Text in the current font and font colour, its top-left corner at
    // (x, y); the background is filled when the brush is solid.
    void textOut(int x, int y, const QString &text);
    int textWidth(const QString &text) const;
    void drawImage(int x, int y, const QImage &image);

protected:
    // Backends receive device coordinates (origin applied).
    virtual void doLine(QPoint from, QPoint to) = 0;
    virtual void doRectangle(const QRect &r) = 0; // r covers the filled pixels
    virtual void doFillRect(const QRect &r) = 0;
    virtual void doEllipse(const QRect &r) = 0;
    virtual void doArc(const QRect &r, QPoint start, QPoint end) = 0;
    virtual void doText(QPoint topLeft, const QString &text) = 0;
    virtual void doImage(QPoint topLeft, const QImage &image) = 0;

private:
    QPoint toDevice(QPoint p) const;
    QRect toDevice(const QRect &r) const;

    Pen m_pen;
    Brush m_brush;
    FontValue m_font;
    QPoint m_origin;
    QPoint m_penPos;
    int m_mirrorWidth = 0;
};

// The drawing primitives a canvas implements, as each canvas class declares
// them (QB_CANVAS_PRIMITIVES in its protected part); Canvas says what each
// one draws.
#define QB_CANVAS_PRIMITIVES                                                                                           \
    void doLine(QPoint from, QPoint to) override;                                                                      \
    void doRectangle(const QRect &r) override;                                                                         \
    void doFillRect(const QRect &r) override;                                                                          \
    void doEllipse(const QRect &r) override;                                                                           \
    void doArc(const QRect &r, QPoint start, QPoint end) override;                                                     \
    void doText(QPoint topLeft, const QString &text) override;                                                         \
    void doImage(QPoint topLeft, const QImage &image) override;

// Saves pen, brush, font and origin and puts them back at the end of the
// scope, also when painting throws.
class CanvasStateSaver
{
public:
    explicit CanvasStateSaver(Canvas &c)
        : m_canvas(c), m_pen(c.pen()), m_brush(c.brush()), m_font(c.font()), m_origin(c.origin()),
          m_mirrorWidth(c.mirrorWidth())
    {
    }
    ~CanvasStateSaver()
    {
        m_canvas.setPen(m_pen);
        m_canvas.setBrush(m_brush);
        m_canvas.setFont(m_font);
        m_canvas.setOrigin(m_origin);
        m_canvas.setMirrorWidth(m_mirrorWidth);
    }
    CanvasStateSaver(const CanvasStateSaver &) = delete;
    CanvasStateSaver &operator=(const CanvasStateSaver &) = delete;

private:
    Canvas &m_canvas;
    Pen m_pen;
    Brush m_brush;
    FontValue m_font;
    QPoint m_origin;
    int m_mirrorWidth;
};

// Draws through QPainter. Antialiasing is off so that pixels land where the
// device-context rules put them.
class PainterCanvas final : public Canvas
{
public:
    // Draws with a painter owned elsewhere.
    explicit PainterCanvas(QPainter &painter);
    // Opens its own painter on the device when it first draws, until end()
    // or destruction; the canvas state (pen, brush, font, origin) outlives
    // end(), and the next drawing call opens the painter again.
    explicit PainterCanvas(QPaintDevice *device);
    ~PainterCanvas() override;

    QPainter &painter();
    void end();

protected:
    QB_CANVAS_PRIMITIVES

private:
    void applyPen();
    void applyBrush();
    QPaintDevice *m_device = nullptr;
    std::unique_ptr<QPainter> m_owned;
    QPainter *m_painter = nullptr;
};
