/*
 * Shows the math server's answer for one expression in a control. ReadXml and WriteXml carry the
 * expression and its options between XML and the fields; CreateControl makes the bare control, and
 * PrepareControl fills it, with text where it can and otherwise with a picture. What depends on
 * the surrounding problem, such as the server address and the log, is asked through a host, which
 * has neutral answers for when there is no problem.
 */
#include "problem/MathImage.h"

#include "equation/KXEqDocument.h"

#include "problem/MathClient.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"

#include <QLocale>
#include <exception>


// ---- TProblemMathImageHost -------------------------------------------------

QString TProblemMathImageHost::MathServerURL() const { return m_problem ? m_problem->Host.MathServerURL : QString(); }
QObject *TProblemMathImageHost::HostControl() const { return m_problem ? m_problem->Host.HostControl.data() : nullptr; }
QString TProblemMathImageHost::GetSourceTag() const { return m_problem ? m_problem->GetSourceTag() : QString(); }
QString TProblemMathImageHost::ExpandReferencesForServer(const QString &expr) { return expr; }

QString TProblemMathImageHost::ExprToDisplayText(const QString &serverText)
{
    return m_problem ? m_problem->ExprToDisplayText(serverText) : serverText;
}

void TProblemMathImageHost::AddLogLine(const QString &line)
{
    if (m_problem)
        m_problem->LogMessage(line);
}

bool TProblemMathImageHost::EditMode() const { return m_problem && m_problem->Modes.EditMode; }

QColor TProblemMathImageHost::EditOutputColor() const
{
    if (!m_problem)
        return QColor(Qt::white);
    const QMXColor c = m_problem->DisplaySettings.EditOutputColor; // 0x00BBGGRR
    // The lowest byte is red: 0x0000FF gives (255, 0, 0).
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// ---- TQMXMathImage ----------------------------------------------------------

TQMXMathImage::TQMXMathImage(TQMXObjectHolder *holder) : TQMXNamedObject(holder)
{
    Tag = QStringLiteral("mathimage");
}

void TQMXMathImage::ReadXml(const xml::XmlElement &element)
{
    TQMXNamedObject::ReadXml(element);
    QMap<QString, QString> attrs;
    for (const char *name : {"plot", "eval", "forceimage", "offset", "plotwidth", "plotheight", "expr"})
        attrs.insert(QLatin1String(name), element.attribute(name));
    ReadAttributes(attrs);
}

void TQMXMathImage::WriteXml(xml::XmlElement &element)
{
    TQMXNamedObject::WriteXml(element);
    for (const auto &[name, value] : WriteAttributes())
        element.setAttribute(name, value);
}

QWidget *TQMXMathImage::CreateControl(QWidget *, const QStringList &, const QString &)
{
    TProblemMathImageHost host(Problem());
    // The control is handed over without a parent, and the caller owns it from here.
    return CreateControl(host).release();
}

void TQMXMathImage::PrepareControl(QWidget *, QWidget *control, int &)
{
    TProblemMathImageHost host(Problem());
    PrepareControl(control, host);
}

// An attribute missing from the map reads as an empty string and so takes its default. Each field
// is set anew, so nothing survives from an earlier reading.
void TQMXMathImage::ReadAttributes(const QMap<QString, QString> &attrs)
{
    Plot = AttrToBool(attrs.value(QStringLiteral("plot")), false);
    Evaluate = AttrToBool(attrs.value(QStringLiteral("eval")), false);
    ForceImage = AttrToBool(attrs.value(QStringLiteral("forceimage")), false);
    Offset = AttrToInt(attrs.value(QStringLiteral("offset")), 0);
    PlotWidth = AttrToInt(attrs.value(QStringLiteral("plotwidth")), 0);
    PlotHeight = AttrToInt(attrs.value(QStringLiteral("plotheight")), 0);
    Expr = attrs.value(QStringLiteral("expr"));
}

// Leaves out values equal to the defaults of ReadAttributes, so they read back the same. A
// negative offset is written, and expr goes out even when empty.
QList<QPair<QString, QString>> TQMXMathImage::WriteAttributes() const
{
    QList<QPair<QString, QString>> out;
    const QString one = QStringLiteral("1");
    if (Evaluate)
        out.append({QStringLiteral("eval"), one});
    if (Plot)
        out.append({QStringLiteral("plot"), one});
    if (Offset != 0)
        out.append({QStringLiteral("offset"), QString::number(Offset)});
    if (PlotWidth != 0)
        out.append({QStringLiteral("plotwidth"), QString::number(PlotWidth)});
    if (PlotHeight != 0)
        out.append({QStringLiteral("plotheight"), QString::number(PlotHeight)});
    if (ForceImage)
        out.append({QStringLiteral("forceimage"), one});
    out.append({QStringLiteral("expr"), Expr});
    return out;
}

TQMXValue TQMXMathImage::GetPropValue(const QString &name)
{
    if (name.isEmpty())
        return Expr;
    return TQMXNamedObject::GetPropValue(name);
}

std::unique_ptr<TMathImageControl> TQMXMathImage::CreateControl(const TMathImageHost &host) const
{
    auto control = std::make_unique<TMathImageControl>();
    control->Offset = Offset;
    control->setEnabled(false); // it takes no input
    if (host.EditMode()) {
        control->Transparent = false;
        control->Color = host.EditOutputColor();
        control->MinWidth = 4;
        control->MinHeight = 10;
    } else {
        control->Transparent = true;
    }
    return control;
}

void TQMXMathImage::FillClient(TMathClient &client, const TMathImageHost &host) const
{
    // Without an address from the host the client keeps DefaultMathServerURL. FontSize and IVar
    // are not set here, so pictures are requested with the client's own 14 and "ivar=no".
    if (!host.MathServerURL().isEmpty())
        client.SetServerURL(host.MathServerURL());
    if (QObject *hc = host.HostControl())
        client.HostControl = hc;
    client.SrcId = host.GetSourceTag();
    client.SetEvaluate(Evaluate);
    client.SetPlot(Plot);
    client.SetPlotWidth(PlotWidth);
    client.SetPlotHeight(PlotHeight);
}

void TQMXMathImage::PrepareControl(QWidget *widget, TMathImageHost &host) const
{
    auto *control = qobject_cast<TMathImageControl *>(widget);
    // This also covers a null widget, as qobject_cast passes null through.
    if (!control)
        return;
    TMathClient client;
    FillClient(client, host);
    const QString text = host.ExpandReferencesForServer(Expr);
    // Takes away the picture of an earlier preparation before the new content comes.
    control->SetImage(nullptr);

    if (!Plot && !ForceImage) {
        // Without Evaluate, "1+1" goes out as "HoldForm[1+1]", and a reply in that form is
        // stripped to "(1+1)". RequestText waits for the server and reports failures as text, so
        // only an exception from the conversion or from SetText leads on to the picture.
        QString reply = client.RequestText(Evaluate ? text : QStringLiteral("HoldForm[") + text + QStringLiteral("]"));
        if (!Evaluate)
            reply = TMathClient::StripHoldForm(reply);
        try {
            const QString display = host.ExprToDisplayText(reply);
            control->InterpretFunctions = true;
            control->SetText(display);
            return;
        } catch (const std::exception &) {
            // Fall back to a picture of the expression.
        }
    }

    // Plot and ForceImage come here directly. The expression is sent without the HoldForm wrapper,
    // and the picture belongs to the local client, which ends with this method.
    if (const QImage *image = client.RequestImage(text)) {
        control->SetImage(image);
        control->Offset = Offset;
        return;
    }
    // InterpretFunctions may still be on from a SetText that threw above, so it is turned off for
    // the message.
    control->InterpretFunctions = false;
    control->SetText(QStringLiteral("!!Error getting image from MathServer"));
    host.AddLogLine(QStringLiteral("MathImage %1 received an error sending the following syntax:").arg(Name()));
    host.AddLogLine(text);
}
