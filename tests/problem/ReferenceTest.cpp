/*
 * Checks how references of the form ~name in a text are replaced by what the problem's objects
 * answer. A fixture loads a small problem from XML, with text variables whose values the tests set
 * and one stub field whose two answers can be told apart. Text and flag bits then go through the
 * problem's expression context, and the result is compared with a literal string. The later tests
 * put the same context to other uses: reading values by name, evaluating an expression that
 * mentions a variable, and turning math server notation into display text.
 */
#include "problem/TestObjects.h"

#include "expr/QMXExpression.h"
#include "problem/QMXVariable.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

#include <gtest/gtest.h>

namespace {

// An input field that answers its output and the student's response.
class FieldStub : public TQMXNamedObject
{
public:
    explicit FieldStub(TQMXObjectHolder *holder) : TQMXNamedObject(holder) { Tag = QStringLiteral("field"); }
    bool HasProperty(const QString &p) const override
    {
        // The empty name counts as a property too, and GetPropText answers it as it answers
        // output.
        return p.isEmpty() || p == QLatin1String("output") || p == QLatin1String("response");
    }
    // Everything but response gives OUT, so the expanded text shows which property was asked for.
    QString GetPropText(const QString &p) override { return p == QLatin1String("response") ? "RESP" : "OUT"; }
    QWidget *CreateControl(QWidget *, const QStringList &, const QString &) override { return nullptr; }
};

TQMXNamedObject *makeField(TQMXObjectHolder *h) { return new FieldStub(h); }

// Variables whose values are set directly, plus one input field.
struct Refs {
    // Declared before the problem, so the stub's creator is in place when the XML with the field
    // element is loaded and goes only after the problem is destroyed.
    ScopedCreator field{TQMXObjectKind::Field, &makeField};
    TQMXProblem p;
    TQMXProblemContext *ctx = nullptr;

    // Names and extra objects are pasted into the XML unescaped, so they must already be valid
    // there. The extra objects stand between the field and the text variables.
    explicit Refs(const QStringList &textVars, const QString &more = {})
    {
        QString objects = "<field name='fld'/>" + more;
        for (const QString &name : textVars)
            objects += "<var name='" + name + "' type='text'/>";
        p.LoadFromBytes("<qmx><objects>" + objects.toUtf8() + "</objects></qmx>");
        ctx = p.ExprContext();
    }
    TQMXVariable *var(const QString &name) { return qobject_cast<TQMXVariable *>(p.ObjectManager()->FindObject(name)); }
    // The looked-up variable is used unchecked, so the name must belong to a variable of the
    // loaded problem.
    void set(const QString &name, const QString &value) { var(name)->SetValueText(value); }
    QString expand(const QString &text, int flags = 0) { return ctx->ExpandReferencesEx(text, flags); }
};

} // namespace

TEST(References, LongestNameThatNamesAnObject)
{
    Refs both({"x", "x1"});
    both.set("x", "X");
    both.set("x1", "X1");
    EXPECT_EQ(both.expand("~x1y"), "X1y");
    EXPECT_EQ(both.expand("a~x+~x1"), "aX+X1");
    Refs one({"x"});
    one.set("x", "X");
    // With x alone the name ends after x and 1y stays as text: X followed by 1y.
    EXPECT_EQ(one.expand("~x1y"), "X1y");
    EXPECT_EQ(one.expand("~X1y"), "X1y"); // names without regard to case
}

TEST(References, UnknownNamesCyclesAndDots)
{
    Refs r({"a", "b", "price"});
    r.set("a", "~a");
    r.set("b", "<~a|~b>");
    r.set("price", "5");
    // A reference that cannot be resolved stays exactly as written, brackets included, and a dot
    // with no property after it is ordinary punctuation. In ~~price the first tilde has no name
    // and stays, while the second reference becomes 5.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"~nosuch", "~nosuch"},
        {"~[nosuch]", "~[nosuch]"},
        {"~", "~"},
        {"~a", "~a"},          // expands once, the inner reference stays
        {"~b", "<~a|~b>"},
        {"~price. ", "5. "},
        {"~price.", "5."},
        {"~[price]x", "5x"},   // the closing bracket is consumed
        {"~[price.bogus]x", "~[price.bogus]x"},
        {"~~price", "~5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(r.expand(c.in), c.out) << c.in;
}

TEST(References, PropertiesAndFlagBits)
{
    Refs r({"t"}, "<var name='n' type='real' format='#,###.#'/><var name='s' type='symbolic'/>");
    r.set("t", "hello");
    r.var("n")->SetValueText("1,234.5");
    r.var("s")->SetValueText("x^2");
    // A property written in the text wins over the flag: ~fld.output gives OUT even with
    // erResponse. A real number is wrapped in @CNUM unless erPlainCNum or erFormattedText asks
    // otherwise, and parentheses go around the finished text.
    const struct {
        const char *in;
        int flags;
        const char *out;
    } cases[] = {
        {"~fld", 0, "OUT"},
        {"~fld", erResponse, "RESP"},
        {"~fld.output", erResponse, "OUT"},
        {"~t", erParenthesize, "(hello)"},
        {"~n", 0, "@CNUM{1234.5}"},
        {"~n", erPlainCNum, "1234.5"},
        {"~n", erPlainCNum | erParenthesize, "(1234.5)"},
        {"~n", erFormattedText, "1,234.5"},
        {"~t", erFormattedText, "hello"},
        {"~s", 0, "x^2"},
        {"~[s.eq]!", 0, "x@SUP{2}!"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(r.expand(c.in, c.flags), c.out) << c.in << " " << c.flags;
    const QString eq = r.expand("~s", erSymbolicEq);
    EXPECT_EQ(eq, r.var("s")->GetEqText());
    // Rules out that both sides of the comparison above merely fell back to the plain text.
    EXPECT_NE(eq, "x^2");
    EXPECT_EQ(r.expand("~s", erSymbolicEq | erParenthesize), "(x^2)");
}

TEST(References, ValuesThroughTheContext)
{
    // The constraint allows only 7, so the value is known although the test never sets it.
    Refs r({"t"}, "<var name='i' type='int'><constraint><incl><expr>7</expr></incl></constraint></var>");
    r.set("t", "abc");
    EXPECT_EQ(r.ctx->GetValue("i", false).toDouble(), 7.0);
    EXPECT_EQ(r.ctx->GetValue("T", false).toString(), "abc");
    EXPECT_EQ(r.ctx->GetVarText("i"), "7");
    EXPECT_THROW(r.ctx->GetValue("zz", false), QbException);
    QList<QPair<QString, TQMXNamedObject *>> vars;
    r.ctx->GetVariables(vars);
    ASSERT_EQ(vars.size(), 2);
    EXPECT_EQ(vars[0].first, "i");
    // Expressions of the problem see the variables.
    auto e = TQMXExpression::CreateWithText(r.ctx, "~i*2+$Sum(1,2)");
    // 7*2 + (1+2) = 17.
    EXPECT_EQ(e->Evaluate().toDouble(), 17.0);
    EXPECT_EQ(r.ctx->GetModelArity("$sum"), -1);
    // The property after the dot is ignored and so is case: the variable itself is found.
    EXPECT_EQ(r.ctx->FindObject("I.eq"), r.var("i"));
}

TEST(References, MathServerAnswerAsDisplayText)
{
    Refs r(QStringList{});
    const QString squared = r.ctx->ExprToDisplayText("Sin[x]^2");
    const QString plain = r.ctx->ExprToDisplayText("(Sin[x])^2");
    EXPECT_EQ(squared, plain);
    EXPECT_NE(r.ctx->ExprToDisplayText("x<=1").indexOf("&le;"), -1);
    EXPECT_NE(r.ctx->ExprToDisplayText("x>=\\[Alpha]").indexOf("&ge;"), -1);
}
