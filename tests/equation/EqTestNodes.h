// Node kinds for layout tests: a leaf of fixed size (optionally a script)
// that counts its measurements and drawings, a composite holding argument rows side by
// side, and a fraction that answers its parts for the mixed-number rule.
#pragma once

#include "equation/KXEqDocument.h"
#include "equation/KXEqRow.h"

struct FixedLeaf : TKXEqNode
{
    FixedLeaf(int ascent, int descent, int width, TKXEqScriptKind script = TKXEqScriptKind::None)
        : a(ascent), d(descent), w(width), script(script)
    {
    }
    TKXEqMetrics Measure() override
    {
        ++measures;
        return {d, a, w, 10};
    }
    void PlaceChildren() override {}
    void Draw(Canvas &c) override
    {
        ++draws;
        c.rectangle(0, 0, w, a + d);
    }
    std::unique_ptr<TKXEqNode> Clone() const override { return std::make_unique<FixedLeaf>(a, d, w, script); }
    void WriteXml(QStringList &lines, int) const override { lines << QStringLiteral("<fixed/>"); }
    QString GetText() const override { return QStringLiteral("#"); }
    QString ClassName() const override { return QStringLiteral("FixedLeaf"); }
    TKXEqScriptKind ScriptKind() const override { return script; }
    int a, d, w;
    TKXEqScriptKind script;
    int measures = 0;
    int draws = 0;
};

// Argument rows laid side by side on their top edges.
struct TestComposite : TKXEqList
{
    explicit TestComposite(int rows = 1)
    {
        for (int i = 0; i < rows; ++i)
            Add(new TKXEqRow);
    }
    TKXEqRow *Arg(int i) const { return static_cast<TKXEqRow *>(GetChild(i)); }
    TKXEqMetrics Measure() override
    {
        ++measures;
        TKXEqMetrics m;
        for (TKXEqNode *c : GetChildren()) {
            m.ascent = std::max(m.ascent, c->GetAscent());
            m.descent = std::max(m.descent, c->GetDescent());
            m.width += c->GetWidth();
        }
        m.emSize = 10;
        return m;
    }
    void PlaceChildren() override
    {
        int x = 0;
        for (TKXEqNode *c : GetChildren()) {
            c->SetPosition(x, GetAscent() - c->GetAscent());
            x += c->GetWidth();
        }
    }
    void Draw(Canvas &) override {}
    std::unique_ptr<TKXEqNode> Clone() const override
    {
        auto c = std::make_unique<TestComposite>(0);
        ClonedChildrenInto(*c);
        return c;
    }
    void WriteXml(QStringList &lines, int) const override {}
    QString GetText() const override
    {
        QString t = QStringLiteral("@T");
        for (TKXEqNode *c : GetChildren())
            t += u'{' + c->GetText() + u'}';
        return t;
    }
    QString ClassName() const override { return QStringLiteral("TestComposite"); }
    int measures = 0;
};

struct TestFraction : TestComposite
{
    TestFraction() : TestComposite(2) {}
    bool GetFractionParts(const TKXEqNode *&num, const TKXEqNode *&den) const override
    {
        num = GetChild(0);
        den = GetChild(1);
        return true;
    }
    QString GetText() const override
    {
        return QStringLiteral("@DIV{") + GetChild(0)->GetText() + QStringLiteral("}{") + GetChild(1)->GetText() + u'}';
    }
};

// An embedded field: the document lists it wherever it sits in the tree.
struct InputLeaf : FixedLeaf
{
    InputLeaf() : FixedLeaf(10, 2, 20) {}
    bool IsInputNode() const override { return true; }
    QString ClassName() const override { return QStringLiteral("InputLeaf"); }
};
