// Every answer control that shows numbers takes the problem's whole number
// style: the SI thousands grouping, its character and the decimal comma.
#include "answers/QMXFillIn.h"
#include "answers/QMXFillInControl.h"
#include "answers/QMXInputField.h"
#include "answers/QMXInputFieldControls.h"
#include "answers/QMXMultChoice.h"
#include "problem/QMXEquationControls.h"
#include "problem/QMXObjectHolder.h"
#include "problem/QMXObjectManager.h"
#include "problem/QMXProblem.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

// The style of the equation document a control shows its numbers with.
std::optional<TKXNumberStyle> StyleOf(QWidget *control)
{
    // The casts try one control type after another; a control that is none of these, or a null
    // one, falls through to the end.
    if (auto *editor = qobject_cast<TKXEqEditor *>(control))
        return editor->EqDocument().Numbers;
    if (auto *label = qobject_cast<TKXEqLabel *>(control))
        return label->EqDocument().Numbers;
    if (auto *fill = qobject_cast<TQMXFillInControl *>(control))
        return fill->Choices().ItemLook().Numbers.Style;
    // An empty optional keeps an unknown control apart from one holding the default style. The
    // first style tested is the default, so returning a plain TKXNumberStyle here would let such a
    // control pass.
    return std::nullopt;
}

// The name can be the same for each object because each case builds its own problem. Callers use
// the raw pointer only to create a control and do not delete it.
template <class Kind> Kind *Add(TQMXProblem &problem, const QByteArray &xml)
{
    auto *object = new Kind(problem.ObjectManager()->Holder());
    object->SetName(QStringLiteral("A1"));
    object->SetProblem(&problem);
    object->LoadFromBytes(xml);
    return object;
}

} // namespace

TEST(AnswerNumberStyle, EveryControlTakesTheProblemsStyle)
{
    // The last two styles differ in both the character and the final flag, so a control that
    // ignored either could not match both.
    const TKXNumberStyle styles[] = {
        {},
        {true, QChar(u'\''), true},
        {true, QChar(u'.'), false},
    };
    struct Case {
        const char *what;
        std::function<QWidget *(TQMXProblem &)> make;
    };
    const Case cases[] = {
        {"input field editor",
         [](TQMXProblem &p) { return Add<TQMXInputField>(p, "<field/>")->CreateControl(nullptr, {}, QString()); }},
        {"input field output",
         [](TQMXProblem &p) { return Add<TQMXInputField>(p, "<field/>")->CreateControl(nullptr, {}, "output"); }},
        {"multiple choice output",
         [](TQMXProblem &p) {
             return Add<TQMXMultChoice>(p, "<multchoice/>")->CreateControl(nullptr, {}, "output");
         }},
        {"fill-in list",
         [](TQMXProblem &p) { return Add<TQMXFillIn>(p, "<fillin/>")->CreateControl(nullptr, {}, QString()); }},
    };
    for (const TKXNumberStyle &style : styles)
        for (const Case &c : cases) {
            TQMXProblem problem;
            // Set before the control is made, as nothing passes the style on afterwards.
            problem.Numbers = style;
            std::unique_ptr<QWidget> control(c.make(problem));
            ASSERT_NE(control, nullptr) << c.what;
            const std::optional<TKXNumberStyle> seen = StyleOf(control.get());
            ASSERT_TRUE(seen.has_value()) << c.what;
            // A mismatch lets the remaining combinations run, unlike the ASSERT lines, which end
            // the test. The character prints as its code, 39 for the apostrophe.
            EXPECT_EQ(*seen, style) << c.what << " with thousands " << int(style.ThousandsSeparator().unicode());
        }
}
