// Nodes that change the text style of their content without drawing
// anything of their own: bold or italic (@b, @i) and a font size change
// (@SIZE). The registration here also adds the @INPUT field (KXEqObject.h).
#pragma once

#include "equation/KXEqComposite.h"
#include "equation/KXEqObject.h"

class TKXEqItalic : public TKXEqStack
{
public:
    enum Style : int { Bold = 0, Italic = 1 };
    explicit TKXEqItalic(int style = Italic) : m_style(style) { AddEmptyArgs(1); }

    TKXEqMetrics Measure() override;
    // Bold or italic over the style passed down.
    FontValue OwnStyle(const FontValue &inherited) const override;
    void PlaceChildren() override;
    void Draw(Canvas &canvas) override {}
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return m_style == Bold ? QStringLiteral("b") : QStringLiteral("i"); }
    QString ClassName() const override { return QStringLiteral("TKXEqItalic"); }

private:
    int m_style;
};

// Font size of its row changed by a number of points; the resulting size is
// kept within kMinPoints..kMaxPoints.
class TKXEqBigger : public TKXEqComposite
{
public:
    static constexpr int kMinPoints = 1;
    static constexpr int kMaxPoints = 500;

    explicit TKXEqBigger(int points = 1) : m_points(points) { AddEmptyArgs(1); }

    TKXEqMetrics Measure() override;
    // The style passed down, the given number of points larger.
    FontValue OwnStyle(const FontValue &inherited) const override;
    void PlaceChildren() override {}
    void Draw(Canvas &canvas) override {}
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetText() const override;
    QString GetCommandName() const override { return QStringLiteral("SIZE"); }
    QString ClassName() const override { return QStringLiteral("TKXEqBigger"); }
    // "{" row [";" [sign] text] "}"
    void ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry) override;

    int Points() const { return m_points; }
    void SetPoints(int n);
    // Raises "Invalid parameter for number of points in @SIZE." when the text
    // is not an integer.
    void SetPointsText(const QString &text);

private:
    int m_points;
};

void RegisterEqStyleKinds(class TKXEqRegistry &registry);
