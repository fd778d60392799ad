// Superscripts, subscripts and combined scripts. A script is drawn in a
// font 0.66 times its parent's; the row that holds it raises or lowers it
// against the node before it (see TKXEqRow), so the script node itself only
// sizes its row.
#pragma once

#include "equation/KXEqComposite.h"

class TKXEqSuperScript : public TKXEqStack
{
public:
    TKXEqSuperScript() { AddEmptyArgs(1); }
    explicit TKXEqSuperScript(TKXEqRow *script) { AddArg(script); }

    TKXEqMetrics Measure() override;
    // A script is set smaller than the row around it.
    FontValue OwnStyle(const FontValue &inherited) const override;
    void PlaceChildren() override;
    void Draw(Canvas &canvas) override {}
    TKXEqRow *GetRowBelow(int index) override { return GetParentRow(); }
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return QStringLiteral("Sup"); }
    QString ClassName() const override { return QStringLiteral("TKXEqSuperScript"); }
    TKXEqScriptKind ScriptKind() const override { return TKXEqScriptKind::Superscript; }
};

class TKXEqSubScript : public TKXEqSuperScript
{
public:
    TKXEqSubScript() = default;
    explicit TKXEqSubScript(TKXEqRow *script) : TKXEqSuperScript(script) {}

    TKXEqRow *GetRowAbove(int index) override { return GetParentRow(); }
    TKXEqRow *GetRowBelow(int index) override { return nullptr; }
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return QStringLiteral("Sub"); }
    QString ClassName() const override { return QStringLiteral("TKXEqSubScript"); }
    TKXEqScriptKind ScriptKind() const override { return TKXEqScriptKind::Subscript; }
};

// Base, superscript and subscript in one node.
class TKXEqSupSub : public TKXEqComposite
{
public:
    TKXEqSupSub() { AddEmptyArgs(3); }

    TKXEqMetrics Measure() override;
    // The scripts (not the base) are set smaller.
    FontValue ChildStyle(const TKXEqNode *child) const override;
    void PlaceChildren() override;
    void Draw(Canvas &canvas) override {}
    std::unique_ptr<TKXEqNode> Clone() const override;
    void WriteXml(QStringList &lines, int depth) const override;
    QString GetCommandName() const override { return QStringLiteral("SupSub"); }
    QString ClassName() const override { return QStringLiteral("TKXEqSupSub"); }
};
