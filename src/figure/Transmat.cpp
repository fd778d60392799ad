/*
 * Builds and combines the matrices that place figure elements. TTransformMatrix evaluates its ten
 * expressions into one matrix, ApplyTo puts that in front of the matrix handed in, TransformPoint
 * maps points through a matrix, and DecomposeTransform recovers the angle and scales. All of it
 * assumes row vectors, so translation sits in the third row and products read left to right.
 */
#include "figure/Transmat.h"

#include "expr/QMXExpression.h"

#include <cmath>

void SetIdentity(TMatrix3x3 &m) { m = TMatrix3x3{}; }

void TransformPoint(const TMatrix3x3 &m, double x, double y, double &outX, double &outY)
{
    outX = x * m.m[0][0] + y * m.m[1][0] + m.m[2][0];
    outY = x * m.m[0][1] + y * m.m[1][1] + m.m[2][1];
}

TMatrix3x3 MatrixMultiply(const TMatrix3x3 &a, const TMatrix3x3 &b)
{
    TMatrix3x3 c;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            double sum = 0;
            for (int j = 0; j < 3; ++j)
                sum += a.m[r][j] * b.m[j][k];
            c.m[r][k] = sum;
        }
    return c;
}

TDecomposition DecomposeTransform(const TMatrix3x3 &m)
{
    constexpr double radToDeg = 57.295779513082320877;
    const double theta = std::atan2(m.m[0][1], m.m[0][0]);
    const double s = std::sin(theta), c = std::cos(theta);
    TDecomposition d;
    // Divides by the sine unless it is near zero, where the cosine is near 1 or -1. A quarter turn
    // with scales 2 and 3 has the rows (0, 2) and (-3, 0): theta is 90 degrees, s is 1, and the
    // scales come out as 2 and 3.
    if (std::fabs(s) > 1e-6) {
        d.ScaleX = m.m[0][1] / s;
        d.ScaleY = -m.m[1][0] / s;
    } else {
        d.ScaleX = m.m[0][0] / c;
        d.ScaleY = m.m[1][1] / c;
    }
    d.Angle = theta * radToDeg;
    return d;
}

double EvaluateNumber(TQMXExpression &expression) { return expression.EvaluateDouble(); }

TTransformMatrix::TTransformMatrix(TQMXExpression *cosine, TQMXExpression *sine, TQMXExpression *scaleX,
                                   TQMXExpression *scaleY, TQMXExpression *translationX,
                                   TQMXExpression *translationY, TQMXExpression *originX, TQMXExpression *originY,
                                   TQMXExpression *positionX, TQMXExpression *positionY)
    : m_cos(cosine), m_sin(sine), m_scaleX(scaleX), m_scaleY(scaleY), m_transX(translationX),
      m_transY(translationY), m_originX(originX), m_originY(originY), m_posX(positionX), m_posY(positionY)
{
}

TMatrix3x3 TTransformMatrix::Evaluate() const
{
    const double c = EvaluateNumber(*m_cos), s = EvaluateNumber(*m_sin);
    const double sx = EvaluateNumber(*m_scaleX), sy = EvaluateNumber(*m_scaleY);
    const double ox = EvaluateNumber(*m_originX), oy = EvaluateNumber(*m_originY);
    const double tx = EvaluateNumber(*m_transX), ty = EvaluateNumber(*m_transY);
    const double px = EvaluateNumber(*m_posX), py = EvaluateNumber(*m_posY);
    TMatrix3x3 e;
    e.m[0][0] = c * sx;
    e.m[0][1] = s * sx;
    e.m[1][0] = -s * sy;
    e.m[1][1] = c * sy;
    // Sends the origin exactly to translation plus position. Unturned, with ox 0.5, sx 40, tx 0
    // and px 100, the entry is -20 + 100 = 80, so local x 0, 0.5 and 1 land on 80, 100 and 120.
    e.m[2][0] = -ox * sx * c + oy * sy * s + tx + px;
    e.m[2][1] = -ox * sx * s - oy * sy * c + ty + py;
    return e;
}

void TTransformMatrix::ApplyTo(TMatrix3x3 &m) const
{
    const TMatrix3x3 e = Evaluate();
    // The product is collected in r because each sum still reads the old m.
    TMatrix3x3 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += e.m[row][k] * m.m[k][col];
            r.m[row][col] = sum;
        }
    r.m[0][2] = 0;
    r.m[1][2] = 0;
    r.m[2][2] = 1;
    m = r;
}
