/*
 * Turns a point or a pair of texts into the "(x,y)" shown in the answer box, and passes marker
 * moves on to the answer object as its response. The owner is held weakly, so every use of it is
 * checked first.
 */
#include "graphing/points/QMXXYEdit.h"

#include "graphing/points/QMXXYCursor.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"

TQMXXYEdit::TQMXXYEdit(TQMXXYCursor *owner, const QString &propPath) : TQMXPointAnswerBox(propPath), m_owner(owner) {}

void TQMXXYEdit::ShowPoint(std::optional<double> x, std::optional<double> y)
{
    if (!m_owner)
        return;
    ShowBoxText(QLatin1Char('(') + m_owner->ValueText(x) + QLatin1Char(',') + m_owner->ValueText(y) + QLatin1Char(')'));
}

void TQMXXYEdit::ShowCustomAnswer(const QString &xText, const QString &yText)
{
    TQMXProblem *problem = m_owner ? m_owner->Problem() : nullptr;
    // Each text is expanded on its own: one that fails is shown as typed, while the other still
    // appears expanded. Without a problem both stay as typed.
    const auto expand = [problem](const QString &text) {
        if (!problem)
            return text;
        try {
            return problem->ExprContext()->ExpandReferences(text);
        } catch (const std::exception &) {
            return text;
        }
    };
    ShowBoxText(QLatin1Char('(') + expand(xText) + QLatin1Char(',') + expand(yText) + QLatin1Char(')'));
}

void TQMXXYEdit::MarkerMoved(TKXGraphBlob *, double &x, double &y, TKXGraphBlobState)
{
    TQMXXYCursor *owner = m_owner.data();
    if (owner && owner->Problem() && owner->Problem()->AcceptsInput()) {
        owner->ResponseX = x;
        owner->ResponseY = y;
    }
    ShowPoint(x, y);
}

void TQMXXYEdit::BoxResized()
{
    if (m_owner)
        m_owner->ControlResized(this);
}
