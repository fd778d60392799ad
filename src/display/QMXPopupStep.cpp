#include "display/QMXPopupStep.h"

#include "display/QMXPopupStepPanel.h"
#include "problem/AttrParsers.h"
#include "problem/QMXLinks.h"
#include "problem/QMXProblem.h"
#include "problem/QMXProblemContext.h"
#include "problem/QMXResources.h"

TQMXPopupStep::TQMXPopupStep(TQMXObjectHolder *holder) : TQMXNamedObject(holder)
{
    Tag = QStringLiteral("popupstep");
    m_message.SetProblem(Problem());
}

void TQMXPopupStep::SetProblem(TQMXProblem *problem)
{
    TQMXNamedObject::SetProblem(problem);
    m_message.SetProblem(problem);
}

QString TQMXPopupStep::expand(const QString &text)
{
    TQMXProblem *problem = Problem();
    if (!problem || text.isEmpty())
        return text;
    try {
        return problem->ExprContext()->ExpandReferences(text);
    } catch (const std::exception &) {
        return text;
    }
}

QString TQMXPopupStep::GetTitleText()
{
    if (TooltipText.isEmpty())
        return GetResourceKindName(0);
    return expand(TooltipText);
}

QString TQMXPopupStep::GetLinkText() { return expand(HyperlinkText); }

bool TQMXPopupStep::IsActive() const
{
    const TQMXProblem *problem = Problem();
    if (!problem)
        return true;
    if (problem->Modes.EditMode)
        return false;
    return !(InvisibleTest && problem->Modes.TestItem);
}

QString TQMXPopupStep::GetURL() const { return QMXLinks::WebAddress(URL); }

bool TQMXPopupStep::PrintsSteps() const
{
    const TQMXProblem *problem = Problem();
    return !IsWebLink && !NoPrint && !(InvisibleTest && problem && problem->Modes.TestItem);
}

void TQMXPopupStep::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    IsHyperlink = AttrToBool(element.attribute("ishyperlink"), false);
    if (IsHyperlink)
        HyperlinkText = element.attribute("hyperlinktext");
    else
        IconIndex = AttrToInt(element.attribute("iconindex"), 0);
    TooltipText = element.attribute("tooltiptext");
    URL = element.attribute("url");
    IsWebLink = AttrToBool(element.attribute("isweblink"), false);
    InvisibleTest = AttrToBool(element.attribute("invisibletest"), false);
    Rollover = AttrToBool(element.attribute("rollover"), false);
    OverrideTooltip = AttrToBool(element.attribute("overridetooltip"), false);
    NoPrint = AttrToBool(element.attribute("noprint"), false);
    for (const xml::XmlNode &node : element.children()) {
        xml::XmlElement child = node.toElement();
        // The message element is named exactly so.
        if (!child.isNull() && child.tagName() == QLatin1String("message"))
            m_message.ReadXml(child);
    }
}

void TQMXPopupStep::WriteXml(xml::XmlElement &element)
{
    TQMXNamedObject::WriteXml(element);
    if (IsHyperlink) {
        element.setAttribute("ishyperlink", QStringLiteral("1"));
        element.setAttribute("hyperlinktext", HyperlinkText);
    } else {
        element.setAttribute("iconindex", QString::number(IconIndex));
    }
    element.setAttribute("tooltiptext", TooltipText);
    element.setAttribute("url", URL);
    const std::pair<const char *, bool> flags[] = {{"isweblink", IsWebLink},
                                                   {"invisibletest", InvisibleTest},
                                                   {"rollover", Rollover},
                                                   {"overridetooltip", OverrideTooltip},
                                                   {"noprint", NoPrint}};
    for (const auto &[name, on] : flags)
        if (on)
            element.setAttribute(name, QStringLiteral("1"));
    if (m_message.GetStepCount() > 0) {
        xml::XmlElement message = element.appendElement(QStringLiteral("message"));
        m_message.WriteXml(message);
    }
}

QWidget *TQMXPopupStep::CreateControl(QWidget *, const QStringList &, const QString &)
{
    auto *panel = new TQMXPopupStepPanel(this);
    panel->Refresh();
    return panel;
}

void TQMXPopupStep::PrepareControl(QWidget *, QWidget *control, int &)
{
    if (auto *panel = qobject_cast<TQMXPopupStepPanel *>(control))
        panel->Refresh();
}

void TQMXPopupStep::UpdateMeta()
{
    TQMXProblem *problem = Problem();
    if (!problem || !IsWebLink || URL.trimmed().isEmpty())
        return;
    problem->SetMetaValue(QStringLiteral("url.") + Name(), GetURL());
    if (!HyperlinkText.trimmed().isEmpty())
        problem->SetMetaValue(QStringLiteral("url.") + Name() + QStringLiteral(".title"), HyperlinkText);
}
