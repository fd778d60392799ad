// The 3x3 affine matrices of figures and the transform of one element.
// Matrices are row-major and used with row vectors: (x, y) maps to
// (x*M11 + y*M21 + M31, x*M12 + y*M22 + M32); the third column is always
// (0, 0, 1). World space has y growing upwards.
#pragma once

class TQMXExpression;

struct TMatrix3x3
{
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    bool operator==(const TMatrix3x3 &) const = default;
};

void SetIdentity(TMatrix3x3 &m);
void TransformPoint(const TMatrix3x3 &m, double x, double y, double &outX, double &outY);
// C = A * B: applying C is applying A, then B.
TMatrix3x3 MatrixMultiply(const TMatrix3x3 &a, const TMatrix3x3 &b);

struct TDecomposition
{
    double Angle = 0; // degrees, counter-clockwise in world space
    double ScaleX = 1;
    double ScaleY = 1;
};
// Splits the linear part into a rotation and two scales, so that rotating
// by Angle after scaling by (ScaleX, ScaleY) rebuilds it. The angle comes
// from atan2, so every rotation keeps its angle; a mirrored matrix comes
// back as a half turn with one negative scale.
TDecomposition DecomposeTransform(const TMatrix3x3 &m);

// The transform of one element, built from ten expressions of the element
// (not owned) and evaluated anew on every use: the local point is moved by
// -origin, scaled, rotated, then moved by translation + position.
class TTransformMatrix
{
public:
    TTransformMatrix(TQMXExpression *cosine, TQMXExpression *sine, TQMXExpression *scaleX, TQMXExpression *scaleY,
                     TQMXExpression *translationX, TQMXExpression *translationY, TQMXExpression *originX,
                     TQMXExpression *originY, TQMXExpression *positionX, TQMXExpression *positionY);

    // All nine entries from one evaluation of the expressions; raises the
    // expression's error.
    TMatrix3x3 Evaluate() const;
    double GetEntry(int row, int column) const { return Evaluate().m[row][column]; }
    // M := E * M (E first, then the old M); the third column is (0, 0, 1).
    void ApplyTo(TMatrix3x3 &m) const;

private:
    TQMXExpression *m_cos, *m_sin, *m_scaleX, *m_scaleY, *m_transX, *m_transY, *m_originX, *m_originY, *m_posX,
        *m_posY;
};

// The number an expression evaluates to; raises the expression's error or
// the conversion error of a value that is no number.
double EvaluateNumber(TQMXExpression &expression);
