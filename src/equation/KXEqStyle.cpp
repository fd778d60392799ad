#include "equation/KXEqStyle.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqUtils.h"

#include <QWidget>

// ---- TKXEqItalic ----------------------------------------------------------------

FontValue TKXEqItalic::OwnStyle(const FontValue &inherited) const
{
    FontValue font = inherited;
    font.setStyleFlag(m_style == Bold ? fsBold : fsItalic, true);
    return font;
}

TKXEqMetrics TKXEqItalic::Measure()
{
    TKXEqMetrics m;
    if (TKXEqRow *row = GetArg(0)) {
        m.ascent = row->GetAscent();
        m.descent = row->GetDescent();
        m.width = row->GetWidth();
    }
    m.emSize = EqFontHeight(GetTextMetrics());
    return m;
}

void TKXEqItalic::PlaceChildren()
{
    if (TKXEqRow *row = GetArg(0))
        row->SetPosition(0, 0);
}

std::unique_ptr<TKXEqNode> TKXEqItalic::Clone() const
{
    auto node = std::make_unique<TKXEqItalic>(m_style);
    node->FreeChildren();
    CloneArgsInto(*node);
    return node;
}

void TKXEqItalic::WriteXml(QStringList &lines, int depth) const
{
    const QString element = GetCommandName();
    lines << u'<' + element + u'>';
    WriteArgsXml(lines, depth);
    lines << QString(depth, u' ') + QStringLiteral("</") + element + u'>';
}

// ---- TKXEqBigger ----------------------------------------------------------------

void TKXEqBigger::SetPoints(int n)
{
    if (n != m_points) {
        m_points = n;
        InvalidateUpward();
    }
}

void TKXEqBigger::SetPointsText(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EKXEqError(QStringLiteral("Invalid parameter for number of points in @SIZE."));
    SetPoints(n);
}

FontValue TKXEqBigger::OwnStyle(const FontValue &inherited) const
{
    FontValue font = inherited;
    const long long size = static_cast<long long>(font.size) + m_points;
    font.size = int(std::clamp<long long>(size, kMinPoints, kMaxPoints));
    return font;
}

TKXEqMetrics TKXEqBigger::Measure()
{
    const FontValue &font = GetFont();
    TKXEqMetrics m;
    if (TKXEqRow *row = GetArg(0)) {
        m.ascent = row->GetAscent();
        m.descent = row->GetDescent();
        m.width = row->GetWidth();
    }
    m.emSize = EqEmWidth(font);
    return m;
}

std::unique_ptr<TKXEqNode> TKXEqBigger::Clone() const
{
    auto node = std::make_unique<TKXEqBigger>(m_points);
    node->FreeChildren();
    CloneArgsInto(*node);
    return node;
}

void TKXEqBigger::WriteXml(QStringList &lines, int depth) const
{
    QString open = QString(depth, u' ') + QStringLiteral("<size");
    if (m_points != 1)
        open += QStringLiteral(" points=\"") + QString::number(m_points) + u'"';
    lines << open + u'>';
    WriteArgsXml(lines, depth);
    lines << QString(depth, u' ') + QStringLiteral("</size>");
}

QString TKXEqBigger::GetText() const
{
    const TKXEqNode *row = GetChild(0);
    return QStringLiteral("@SIZE{") + (row ? row->GetText() : QString()) + u';' + QString::number(m_points) + u'}';
}

void TKXEqBigger::ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry)
{
    reader.Expect(TKXEqTok::LBrace);
    TKXEqRow *row = GetArg(0);
    if (!row) {
        row = new TKXEqRow;
        AddArg(row);
    }
    reader.ReadRow(*row);
    if (reader.Accept(TKXEqTok::Separator)) {
        QString points;
        if (reader.Peek() == TKXEqTok::Operator || reader.Peek() == TKXEqTok::Minus)
            points = reader.Expect(reader.Peek());
        points += reader.Expect(TKXEqTok::Text);
        SetPointsText(points);
    }
    reader.Expect(TKXEqTok::RBrace);
}

// ---- TKXEqObject ----------------------------------------------------------------

TKXEqObject::~TKXEqObject()
{
    if (TKXEqDocument *doc = GetDocument())
        doc->RemoveInputNode(this);
    ReleaseControl();
}

void TKXEqObject::ReleaseControl()
{
    // The control belongs to its answer object: it is only hidden, so it
    // does not stay over the equation where this node no longer is.
    if (m_control)
        m_control->hide();
    m_control.clear();
}

void TKXEqObject::SetName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    ReleaseControl();
    m_creationFailed = false;
    InvalidateUpward();
}

void TKXEqObject::SetBaselineOffset(int offset)
{
    if (offset != m_baselineOffset) {
        m_baselineOffset = offset;
        InvalidateUpward();
    }
}

QWidget *TKXEqObject::GetControl()
{
    if (!m_control && !m_name.isEmpty() && !m_creationFailed) {
        TKXEqDocument *doc = GetDocument();
        QWidget *control = doc ? doc->CreateControl(m_name) : nullptr;
        if (control)
            m_control = control;
        else
            m_creationFailed = true;
    }
    return m_control;
}

TKXEqMetrics TKXEqObject::Measure()
{
    const FontValue &font = GetFont();
    const int em = EqEmWidth(font);
    TKXEqMetrics m;
    m.emSize = em;
    if (QWidget *control = GetControl()) {
        m.ascent = control->height() + m_baselineOffset;
        m.descent = -m_baselineOffset;
        m.width = control->width();
        return m;
    }
    const TextMetric tm = GetTextMetrics(font);
    m.ascent = tm.ascent;
    m.descent = tm.descent;
    m.width = EqTextExtent(font, m_name).width() + 2 * Percent(m_sideMargin, em);
    return m;
}

void TKXEqObject::Draw(Canvas &canvas)
{
    if (m_control)
        return;
    CanvasStateSaver saver(canvas);
    const TKXEqDocument *doc = GetDocument();
    canvas.setPen(doc ? doc->EmptyBoxPen : TKXEqDocument::DefaultEmptyBoxPen());
    canvas.setBrush(doc ? doc->EmptyBoxBrush : TKXEqDocument::DefaultEmptyBoxBrush());
    canvas.rectangle(0, 0, GetWidth(), GetHeight());
    canvas.brush().style = BrushStyle::Clear;
    canvas.textOut(EmPercent(m_sideMargin), 0, m_name);
}

void TKXEqObject::SetPosition(int x, int y)
{
    TKXEqNode::SetPosition(x, y);
    QWidget *control = m_control;
    TKXEqDocument *doc = GetDocument();
    if (!control || !doc || !doc->Container)
        return;
    QWidget *container = doc->Container;
    // The container hosts the control; positions are the node's place in
    // document coordinates.
    if (control->parentWidget() != container)
        control->setParent(container);
    const QPoint at = AbsolutePoint(0, 0);
    control->setGeometry(at.x(), at.y(), GetWidth(), GetHeight());
    control->show();
}

void TKXEqObject::DeleteSelection(TKXEqCaretEvent &event)
{
    if (std::min(event.pos, event.anchor) != 0)
        return;
    SetName(QString());
    InvalidateUpward();
    event.changed = true;
}

void TKXEqObject::WriteXml(QStringList &lines, int depth) const
{
    lines << QStringLiteral("<input>") + m_name + QStringLiteral("</input>");
}

void TKXEqObject::ReadArgs(TKXEqArgReader &reader, const TKXEqKindEntry &entry)
{
    reader.Expect(TKXEqTok::LBrace);
    SetName(reader.Expect(TKXEqTok::Text));
    reader.Expect(TKXEqTok::RBrace);
}

// ---- registration ---------------------------------------------------------------

void RegisterEqStyleKinds(TKXEqRegistry &r)
{
    r.Register({QStringLiteral("B"), QStringLiteral("TKXEqItalic"), 1, 1,
                [] { return std::make_unique<TKXEqItalic>(TKXEqItalic::Bold); }});
    r.Register({QStringLiteral("I"), QStringLiteral("TKXEqItalic"), 1, 1,
                [] { return std::make_unique<TKXEqItalic>(TKXEqItalic::Italic); }});
    r.Register({QStringLiteral("SIZE"), QStringLiteral("TKXEqBigger"), 1, 2, [] { return std::make_unique<TKXEqBigger>(); }});
    r.Register({QStringLiteral("INPUT"), QStringLiteral("TKXEqObject"), 1, 1, [] { return std::make_unique<TKXEqObject>(); }});
}
