#include "problem/MathImage.h"

#include "equation/KXEqDocument.h"
#include "platform/graphics/Canvas.h"

#include "problem/MathClient.h"
#include "problem/AttrParsers.h"
#include "problem/QMXProblem.h"

#include <QLocale>
#include <QPainter>
#include <exception>


// ---- TMathImageControl ----------------------------------------------------

TMathImageControl::TMathImageControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void TMathImageControl::SetImage(const QImage *image)
{
    if (!image) {
        m_image = QImage();
    } else {
        m_image = image->copy();
        resize(m_image.width(), m_image.height());
    }
    update();
}

TMathImageControl::~TMathImageControl() = default;

TKXEqDocument *TMathImageControl::Equation() const
{
    const QFont f = font();
    const QString key = m_text + QLatin1Char('\n') + f.toString() + QString::number(Currency) +
                        (Numbers.SIComma ? QLatin1Char('1') : QLatin1Char('0'));
    if (key == m_docKey)
        return m_docFailed ? nullptr : m_doc.get();
    m_docKey = key;
    m_doc = std::make_unique<TKXEqDocument>();
    m_doc->SetInterpretFunctions(InterpretFunctions);
    m_doc->Numbers = Numbers;
    m_doc->CurrencyType = TKXCurrency(std::clamp(Currency, 0, 3));
    FontValue fv(f.family(), f.pointSize() > 0 ? f.pointSize() : std::max(1, f.pixelSize() * 72 / 96),
                 (f.bold() ? fsBold : 0u) | (f.italic() ? fsItalic : 0u));
    m_doc->SetFont(fv);
    m_docFailed = false;
    try {
        m_doc->SetText(m_text);
        m_doc->UpdateLayout();
    } catch (...) {
        m_docFailed = true;
    }
    return m_docFailed ? nullptr : m_doc.get();
}

void TMathImageControl::SetText(const QString &text)
{
    m_text = text;
    AutoSize();
    update();
}

QSize TMathImageControl::sizeHint() const
{
    if (HasImage())
        return m_image.size();
    if (TKXEqDocument *doc = m_text.isEmpty() ? nullptr : Equation())
        return QSize(std::max(MinWidth, doc->GetWidth()), std::max(MinHeight, doc->GetHeight()));
    const QFontMetrics fm(font());
    return QSize(std::max(MinWidth, fm.horizontalAdvance(m_text)), std::max(MinHeight, fm.height()));
}

bool TMathImageControl::CanAutoSize(int &newWidth, int &newHeight) const
{
    if (HasImage()) {
        if (Align == TControlAlign::alNone || Align == TControlAlign::alLeft || Align == TControlAlign::alRight)
            newWidth = m_image.width();
        if (Align == TControlAlign::alNone || Align == TControlAlign::alTop || Align == TControlAlign::alBottom)
            newHeight = m_image.height();
        return true;
    }
    const QSize s = sizeHint();
    newWidth = s.width();
    newHeight = s.height();
    return true;
}

void TMathImageControl::AutoSize()
{
    int w = width(), h = height();
    if (CanAutoSize(w, h))
        resize(w, h);
}

bool TMathImageControl::GetBaseline(int &descent) const
{
    if (HasImage()) {
        descent = -Offset;
        return true;
    }
    if (TKXEqDocument *doc = m_text.isEmpty() ? nullptr : Equation()) {
        descent = doc->GetDescent() + std::max(0, height() - doc->GetHeight());
        return true;
    }
    descent = QFontMetrics(font()).descent();
    return true;
}

void TMathImageControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!Transparent)
        p.fillRect(rect(), Color);
    if (HasImage()) {
        p.drawImage(0, 0, m_image);
        return;
    }
    if (TKXEqDocument *doc = m_text.isEmpty() ? nullptr : Equation()) {
        PainterCanvas canvas(p);
        doc->Paint(canvas);
        return;
    }
    const QFontMetrics fm(font());
    p.drawText(0, fm.ascent(), m_text);
}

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
    return CreateControl(host).release();
}

void TQMXMathImage::PrepareControl(QWidget *, QWidget *control, int &)
{
    TProblemMathImageHost host(Problem());
    PrepareControl(control, host);
}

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
    if (!control)
        return;
    TMathClient client;
    FillClient(client, host);
    const QString text = host.ExpandReferencesForServer(Expr);
    control->SetImage(nullptr);

    if (!Plot && !ForceImage) {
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

    if (const QImage *image = client.RequestImage(text)) {
        control->SetImage(image);
        control->Offset = Offset;
        return;
    }
    control->InterpretFunctions = false;
    control->SetText(QStringLiteral("!!Error getting image from MathServer"));
    host.AddLogLine(QStringLiteral("MathImage %1 received an error sending the following syntax:").arg(Name()));
    host.AddLogLine(text);
}
