// The VKL figure text: one element per line, fields split at commas, in a
// screen-like system whose y axis points down and is scaled by 0.78125.
// Every element kind that VKL knows reads its own line here. Bad content
// (a keyword, style or angle outside the tables, a missing field, a field
// that is no number, a text field without its quotes, a point count beyond
// the line) raises a content error; the elements read before it stay.
#include "figure/ArcElement.h"
#include "figure/EllipseElement.h"
#include "figure/LineElement.h"
#include "figure/PolyElement.h"
#include "figure/QMXFigure.h"
#include "figure/RectangleElement.h"
#include "figure/TextElement.h"
#include "figure/Base64Lines.h"
#include "graph/Fixed.h"
#include "graph/KXGeometry.h"
#include "problem/QMXElement.h"

#include <cmath>

namespace {

constexpr double kYScale = 0.78125;

[[noreturn]] void contentError(const QString &text) { throw TQMXParseException(text); }

// Index 0 is the keyword, but the message counts from 1: a line without index 5 reports field 6.
// The result refers into the list, which has to outlive it.
const QString &field(const QStringList &fields, int index)
{
    if (index < 0 || index >= fields.size())
        contentError(QStringLiteral("Missing field %1 in Figure VKL <%2>").arg(index + 1).arg(fields.join(QLatin1Char(','))));
    return fields[index];
}

int intField(const QStringList &fields, int index)
{
    const QString &text = field(fields, index);
    const std::optional<std::int32_t> v = ParseAttrInteger(text.trimmed());
    if (!v)
        contentError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return *v;
}

double realField(const QStringList &fields, int index)
{
    const QString &text = field(fields, index);
    const std::optional<double> v = ParseAttrFloat(text.trimmed());
    if (!v)
        contentError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *v;
}

// x' and y' of the format: rounded, halves to even.
double vx(int x) { return RoundHalfEven(x * 1.0); }
// Each coordinate is rounded by itself, before any difference is taken: 16 gives 12.5 and so 12,
// 48 gives 37.5 and so 38.
double vy(int y) { return RoundHalfEven(y * kYScale); }

QString decimal(double v) { return FormatTrimmedFloat(v); }

} // namespace

void TQMXFigure::LoadFromText(const QString &text) { LoadFromLines(SplitLines(text), 0); }

void TQMXFigure::LoadFromLines(const QStringList &lines, int firstIndex)
{
    using Maker = std::unique_ptr<TAbstractElement> (*)();
    static const std::pair<const char *, Maker> kinds[] = {
        {"LINE", [] { return std::unique_ptr<TAbstractElement>(new TLineElement); }},
        {"RECT", [] { return std::unique_ptr<TAbstractElement>(new TRectangleElement); }},
        {"ELLIPSE", [] { return std::unique_ptr<TAbstractElement>(new TEllipseElement); }},
        {"ARC", [] { return std::unique_ptr<TAbstractElement>(new TArcElement); }},
        {"POLY", [] { return std::unique_ptr<TAbstractElement>(new TPolygonElement); }},
        {"TEXT", [] { return std::unique_ptr<TAbstractElement>(new TTextElement); }},
    };
    QMXColor fore = clBlack, back = clWhite;
    for (int i = std::max(0, firstIndex); i < lines.size(); ++i) {
        // Empty parts are dropped, so an index counts only non-empty fields: in "RECT,,5" the 5 is
        // at index 1.
        const QStringList fields = lines[i].split(QLatin1Char(','), Qt::SkipEmptyParts);
        const QString keyword = fields.value(0).trimmed().toUpper();
        if (keyword.isEmpty() || keyword == QLatin1String("ID") || keyword == QLatin1String("BOUNDS") ||
            keyword == QLatin1String("{") || keyword == QLatin1String("}"))
            continue;
        // Holds for the elements after this line, until the next COLOR.
        if (keyword == QLatin1String("COLOR")) {
            fore = VKLColor(fields.value(1).trimmed());
            back = VKLColor(fields.value(2).trimmed());
            continue;
        }
        Maker maker = nullptr;
        for (const auto &[word, make] : kinds)
            if (keyword == QLatin1String(word))
                maker = make;
        if (!maker)
            contentError(QStringLiteral("Unexpected element in Figure VKL <%1>").arg(keyword));
        // The element joins the figure before it reads its line; if that fails, the handler takes
        // it out again and rethrows, so no half-read element stays behind.
        TAbstractElement *element = AddChild(maker());
        try {
            element->LoadFromVKL(fields, Height);
            element->SetDefaultName();
        } catch (...) {
            RemoveChild(element);
            throw;
        }
        element->ForeColor = fore;
        element->BackColor = back;
    }
}

// A line is stored as a length in the x scale plus a rotation. From (0, 0) to (30, 51) the second
// y becomes 40, so dx is 30, dy is -40 and the length 50. dy is y1 - y2 because y points down in
// VKL and up in the figure.
void TLineElement::LoadFromVKL(const QStringList &f, double height)
{
    Style = VKLLineStyle(field(f, 5).trimmed());
    Thickness = intField(f, 6);
    const double x1 = vx(intField(f, 1)), y1 = vy(intField(f, 2));
    const double x2 = vx(intField(f, 3)), y2 = vy(intField(f, 4));
    const double dx = x2 - x1, dy = y1 - y2;
    SetScaleX(decimal(std::hypot(dx, dy)));
    // A vertical line gets its angle directly: -90 when it runs down, and also when both ends
    // coincide.
    if (x1 != x2)
        SetRotation(decimal(VectorAngle(dy, dx) * 57.295779513082320877));
    else
        SetRotation(dy <= 0 ? QStringLiteral("-90") : QStringLiteral("90"));
    SetTranslationX(QStringLiteral("0"));
    SetTranslationY(QStringLiteral("0"));
    SetPositionX(x1);
    SetPositionY(height - y1);
}

void TRectangleElement::LoadFromVKL(const QStringList &f, double height)
{
    const double x1 = vx(intField(f, 1)), y1 = vy(intField(f, 2));
    // The second y loses one unit before scaling: 65 becomes 64 * 0.78125 = 50. Converting to
    // double first keeps the subtraction from overflowing int.
    const double x2 = vx(intField(f, 3)), y2 = RoundHalfEven((double(intField(f, 4)) - 1) * kYScale);
    const double wy1 = height - y1, wy2 = height - y2;
    const double left = std::min(x1, x2), right = std::max(x1, x2);
    // World y grows upwards, so top is the smaller value, the lower edge. The corners may come in
    // either order.
    const double top = std::min(wy1, wy2), bottom = std::max(wy1, wy2);
    FillStyle = VKLFillWithWarning(field(f, 5).trimmed());
    SetScaleX(decimal(right - left));
    SetScaleY(decimal(bottom - top));
    SetPositionX(left);
    SetPositionY(top);
}

void TEllipseElement::LoadFromVKL(const QStringList &f, double height)
{
    const int cx = intField(f, 1), cy = intField(f, 2);
    SetScaleX(decimal(RoundHalfEven(2.0 * intField(f, 3))));
    // Doubled before rounding: a vertical radius of 3 gives 4.6875 and so 5, where rounding the
    // radius first would give 4.
    SetScaleY(decimal(RoundHalfEven(2.0 * intField(f, 4) * kYScale)));
    FillStyle = VKLFillWithWarning(field(f, 5).trimmed());
    // With the origin in the middle of the unit square, the position is the centre.
    SetOriginX(0.5);
    SetOriginY(0.5);
    SetPositionX(vx(cx));
    SetPositionY(height - vy(cy));
}

void TArcElement::LoadFromVKL(const QStringList &f, double height)
{
    const double x1 = vx(intField(f, 1)), y1 = vy(intField(f, 2));
    const double x2 = vx(intField(f, 3)), y2 = vy(intField(f, 4));
    const int angle = VKLArcAngle(field(f, 5).trimmed());
    const double dx = x2 - x1, dy = y1 - y2;
    double px = x1, py = height - y1, w = dx, h = dy;
    // The angle picks the corner where the arc starts, and the signed sizes lead to the opposite
    // one; Draw finds the quarter from how those ends lie. From (0, 0) to (40, 64) with height 100
    // and angle 180, the start is (40, 50), w is -40 and h is 50.
    switch (angle) {
    case 90: px = x2, w = -dx; break;
    case 180: px = x2, py = height - y2, w = -dx, h = -dy; break;
    case 270: py = height - y2, h = -dy; break;
    default: break;
    }
    SetPositionX(px);
    SetPositionY(py);
    SetScaleX(decimal(w));
    SetScaleY(decimal(h));
}

void TPolygonElement::LoadFromVKL(const QStringList &f, double height)
{
    // With n = 3 the line needs 9 fields: keyword, count, six coordinates and the fill word at
    // index 8. The check works in 64 bits, as doubling a large count would overflow int.
    const int n = intField(f, 1);
    // The points and the fill word must all be on the line.
    if (n < 0 || qint64(n) * 2 + 3 > f.size())
        contentError(QStringLiteral("Point count %1 beyond the line in Figure VKL <%2>").arg(n).arg(f.join(QLatin1Char(','))));
    TDoublePtList points;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int k = 1; k <= n; ++k) {
        const double x = realField(f, 2 * k) * 1.0, y = height - realField(f, 2 * k + 1) * kYScale;
        points.Add(x, y);
        minX = k == 1 ? x : std::min(minX, x);
        maxX = k == 1 ? x : std::max(maxX, x);
        minY = k == 1 ? y : std::min(minY, y);
        maxY = k == 1 ? y : std::max(maxY, y);
    }
    const double w = maxX - minX, h = maxY - minY;
    // Corners become fractions of the bounding box, whose size goes into the scale: with x from 10
    // to 50, 20 becomes 0.25. A side of 1e-6 or less gives 0, which avoids dividing by zero.
    for (int i = 0; i < points.Count(); ++i) {
        points.SetX(i, w > 1e-6 ? (points.GetX(i) - minX) / w : 0);
        points.SetY(i, h > 1e-6 ? (points.GetY(i) - minY) / h : 0);
    }
    SetOriginX(0);
    SetOriginY(0);
    SetPoints(points);
    SetScaleX(decimal(w));
    SetScaleY(decimal(h));
    SetPositionX(minX);
    SetPositionY(minY);
    FillStyle = VKLFillWithWarning(field(f, 2 * n + 2).trimmed());
}

void TTextElement::LoadFromVKL(const QStringList &f, double height)
{
    const double x = vx(intField(f, 1)), y = vy(intField(f, 2));
    const QString &quoted = field(f, 3);
    // At least two characters, so that the length passed to mid below is not negative.
    if (quoted.size() < 2)
        contentError(QStringLiteral("Text field <%1> without its quotes in Figure VKL").arg(quoted));
    Text = quoted.mid(1, quoted.size() - 2);
    SetPositionX(x);
    SetPositionY(height - y - 1);
}
