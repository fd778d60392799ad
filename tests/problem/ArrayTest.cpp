// The array object: splicing lists into one value, the number mask, the
// "length" and 1-based index properties with their errors, references in
// text, re-evaluation after a reset, its element, and its display label.
#include "expr/QMXValueKinds.h"
#include "problem/QMXArray.h"
#include "problem/QMXEquationControls.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXVariable.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// A problem holding the integer variable k, the text variable t and whatever object markup the
// test passes in. The problem owns the arrays, so pointers from array() are valid only as long as
// this object.
struct Arrays {
    TQMXProblem p;
    explicit Arrays(const QString &objects)
    {
        p.LoadFromBytes("<qmx><objects><var name='k' type='int'/><var name='t' type='text'/>" + objects.toUtf8() +
                        "</objects></qmx>");
        // k gets its value after loading, yet arrays that refer to it see 2: their items are
        // evaluated when first read, not while loading.
        setVar("k", Variant(2));
    }
    TQMXArray *array(const char *name) { return qobject_cast<TQMXArray *>(p.ObjectManager()->FindObject(name)); }
    // The name must be that of an existing variable, since the cast result is used unchecked.
    void setVar(const char *name, const Variant &v)
    {
        qobject_cast<TQMXVariable *>(p.ObjectManager()->FindObject(name))->SetValue(v);
    }
    // An empty result means the property was read without an error. Exceptions other than
    // QbException pass through and fail the test.
    QString error(TQMXArray *a, const QString &prop)
    {
        try {
            a->GetPropValue(prop);
        } catch (const QbException &e) {
            return e.message();
        }
        return {};
    }
};

} // namespace

TEST(ArrayValue, ListsAreSplicedAndFailuresGiveNaN)
{
    Arrays s("<array name='A1'><data expr='1'/><data expr='[2, 3, 4]'/><data expr='5'/><data expr='1/0'/></array>");
    TQMXArray *a = s.array("A1");
    ASSERT_NE(a, nullptr);
    // Four data elements give six items: 1, the three spliced from the list, 5, and the failed
    // division.
    EXPECT_EQ(a->GetLength(), 6);
    // Only the five good items are compared; how the failed one is written is left open.
    EXPECT_EQ(a->GetPropText(QString()).left(9), "1,2,3,4,5");
    // GetElementValue counts from 0, so index 3 is the last item of the spliced list and index 6
    // is just past the end.
    EXPECT_EQ(a->GetElementValue(3).toInt(), 4);
    EXPECT_TRUE(std::isnan(a->GetElementValue(5).toDouble()));
    EXPECT_THROW(a->GetElementValue(6), QbException);
    EXPECT_EQ(a->GetPropValue("LENGTH").toInt(), 6);
}

TEST(ArrayValue, FormatMakesNumbersWithTextAndLeavesTextAlone)
{
    Arrays s("<array name='A1' format='$#,###.##'><data expr='1234.5'/><data expr='\"abc\"'/><data expr='-~k*1000'/></array>");
    TQMXArray *a = s.array("A1");
    const Variant first = a->GetElementValue(0);
    // A masked number carries both its formatted text and the unrounded number, so calculations
    // need not parse "$1,234.50" back.
    ASSERT_TRUE(VarIsQMXData(first));
    EXPECT_EQ(first.toString(), "$1,234.50");
    EXPECT_DOUBLE_EQ(VarQMXDataPayload(first)->Number, 1234.5);
    EXPECT_FALSE(VarIsQMXData(a->GetElementValue(1)));
    EXPECT_EQ(a->GetElementValue(1).toString(), "abc");
    // Properties count from 1; a reference in text shows the formatted item.
    EXPECT_EQ(a->GetPropText("1"), "$1,234.50");
    // Item 3 is -2*1000 with k at 2, and its minus sign goes before the currency sign. The
    // brackets mark where a reference ends.
    EXPECT_EQ(s.p.ExprContext()->ExpandReferences("cost ~A1.1 or ~[A1.3]"), "cost $1,234.50 or -$2,000.00");
    // The index may itself be a reference: ~k is 2, which selects the second item.
    EXPECT_EQ(s.p.ExprContext()->ExpandReferences("~A1.~k"), "abc");
}

TEST(ArrayValue, IndexErrors)
{
    Arrays s("<array name='A1'><data expr='[10, 20]'/></array><array name='E'/>");
    TQMXArray *a = s.array("A1");
    EXPECT_EQ(s.array("E")->GetPropValue("length").toInt(), 0);
    EXPECT_EQ(s.error(a, "0"), "Array index is out of bounds");
    EXPECT_EQ(s.error(a, "3"), "Array index is out of bounds");
    EXPECT_EQ(s.error(a, "x"), "Array index is not an integer");
    EXPECT_EQ(s.error(a, "1.5"), "Array index is not an integer");
    // No message means success: the index is expanded and calculated first, so ~k gives item 2 and
    // ~k-1 gives item 1.
    EXPECT_EQ(s.error(a, "~k"), "");
    EXPECT_EQ(a->GetPropText("~k"), "20");
    EXPECT_EQ(a->GetPropText("~k-1"), "10");
    EXPECT_TRUE(a->HasProperty("2"));
    EXPECT_TRUE(a->HasProperty("Length"));
    EXPECT_FALSE(a->HasProperty("x"));
}

TEST(ArrayValue, ResetEvaluatesAgain)
{
    Arrays s("<array name='A1'><data expr='~k*10'/></array>");
    TQMXArray *a = s.array("A1");
    EXPECT_EQ(a->GetPropText("1"), "20");
    s.setVar("k", Variant(3));
    EXPECT_EQ(a->GetPropText("1"), "20"); // kept until reset
    // Setting a variable does not tell the arrays that use it; whoever changes one has to reset
    // them to get 30 here instead of the kept 20.
    s.p.ObjectManager()->ResetArrays();
    EXPECT_EQ(a->GetPropText("1"), "30");
}

TEST(ArrayXml, TrailingBlankElementsAreDroppedAndTheRestWrittenBack)
{
    Arrays s("<array name='A1' format='#,###'><data expr='1'/><data expr=''/><data expr='2'/><DATA expr=' '/>"
             "<data expr=''/><other/></array>");
    TQMXArray *a = s.array("A1");
    // The blank between 1 and 2 counts, because dropping it would move 2 to another index; what
    // follows 2 leaves no element.
    ASSERT_EQ(a->GetElementCount(), 3);
    EXPECT_EQ(a->GetElement(1)->Text(), "");
    const QByteArray xml = a->SaveToBytes();
    EXPECT_TRUE(xml.contains("format=\"#,###\"")) << xml.constData();
    EXPECT_EQ(xml.count("<data "), 3);
    // The copy is not made by the problem's loader, so it is given the problem before it reads its
    // XML.
    TQMXArray copy(nullptr);
    copy.SetProblem(&s.p);
    copy.LoadFromBytes(xml);
    EXPECT_EQ(copy.GetElementCount(), 3);
    EXPECT_EQ(copy.Format, "#,###");
    a->AddElement("7", 0);
    EXPECT_EQ(a->GetElementValue(0).toInt(), 7);
    // Reading item 0 has already evaluated the array, and the next read still gives 1 without a
    // reset: deleting an element discards the kept values.
    a->DeleteElement(0);
    EXPECT_EQ(a->GetElementValue(0).toInt(), 1);
}

TEST(ArrayControl, LabelShowsTheItemOrTheErrorAsHint)
{
    Arrays s("<array name='A1' format='$#,###'><data expr='[1500, 2500]'/></array>");
    TQMXArray *a = s.array("A1");
    // The property path "2" is stored with the label and picks the item when PrepareControl fills
    // it.
    std::unique_ptr<QWidget> item(a->CreateControl(nullptr, {}, "2"));
    auto *label = qobject_cast<TQMXEqLabel *>(item.get());
    ASSERT_NE(label, nullptr);
    int shift = 0;
    a->PrepareControl(nullptr, label, shift);
    EXPECT_FALSE(label->isEnabled());
    EXPECT_EQ(label->EqDocument().LastText(), "$2,500");
    EXPECT_TRUE(label->toolTip().isEmpty());
    std::unique_ptr<QWidget> zero(a->CreateControl(nullptr, {}, "0"));
    // A bad index does not throw out of PrepareControl; the label shows a marker and the hint
    // carries the reason.
    a->PrepareControl(nullptr, zero.get(), shift);
    EXPECT_EQ(qobject_cast<TQMXEqLabel *>(zero.get())->GetText(), "!ERROR");
    EXPECT_EQ(zero->toolTip(), "Array index is out of bounds");
    // With object names shown while editing, the label names the reference.
    s.p.Modes.EditMode = true;
    s.p.Modes.ShowObjectNames = true;
    // Preparing the same label again replaces its contents, so a change of mode needs no new
    // control.
    a->PrepareControl(nullptr, label, shift);
    EXPECT_EQ(label->EqDocument().LastText(), "~A1.2");
}
