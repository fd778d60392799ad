/*
 * Changes the font of a row of content and takes over the row's own box. OwnStyle derives the new
 * font from the inherited one, and the row is measured in it, so Measure only passes the row's
 * sizes on. A size change travels as text too: GetText writes the number of points after a
 * semicolon, and ReadArgs takes it back through SetPointsText and SetPoints.
 */
#include "equation/KXEqStyle.h"

#include "equation/KXEqDocument.h"
#include "equation/KXEqRegistry.h"
#include "equation/KXEqUtils.h"

// ---- TKXEqItalic ----------------------------------------------------------------

FontValue TKXEqItalic::OwnStyle(const FontValue &inherited) const
{
    FontValue font = inherited;
    // The flag is set and the others are left as they came, so a bold node inside an italic one
    // gives both.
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
    // An equal value leaves the layout alone; a new one changes the font of the content, so the
    // sizes above it no longer hold.
    if (n != m_points) {
        m_points = n;
        InvalidateUpward();
    }
}

void TKXEqBigger::SetPointsText(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    // Text that is empty, not decimal or too large for an int ends here, before SetPoints, so the
    // old number of points stays.
    if (!ok)
        throw EKXEqError(QStringLiteral("Invalid parameter for number of points in @SIZE."));
    SetPoints(n);
}

FontValue TKXEqBigger::OwnStyle(const FontValue &inherited) const
{
    FontValue font = inherited;
    // The sum is made in 64 bits so that an extreme m_points can't overflow before the clamp. Size
    // 12 with -20 gives -8 and becomes 1; with 600 it gives 612 and becomes 500.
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
        // A sign is a token apart from the digits, so the two are joined: "-" and "2" become "-2".
        // An operator that is no sign, as in "*2", makes SetPointsText throw.
        if (reader.Peek() == TKXEqTok::Operator || reader.Peek() == TKXEqTok::Minus)
            points = reader.Expect(reader.Peek());
        points += reader.Expect(TKXEqTok::Text);
        SetPointsText(points);
    }
    reader.Expect(TKXEqTok::RBrace);
}

// ---- registration ---------------------------------------------------------------

void RegisterEqStyleKinds(TKXEqRegistry &r)
{
    // Both commands make the same class, so the style given in the factory is what tells them
    // apart.
    r.Register({QStringLiteral("B"), QStringLiteral("TKXEqItalic"), 1, 1,
                [] { return std::make_unique<TKXEqItalic>(TKXEqItalic::Bold); }});
    r.Register({QStringLiteral("I"), QStringLiteral("TKXEqItalic"), 1, 1,
                [] { return std::make_unique<TKXEqItalic>(TKXEqItalic::Italic); }});
    r.Register({QStringLiteral("SIZE"), QStringLiteral("TKXEqBigger"), 1, 2, [] { return std::make_unique<TKXEqBigger>(); }});
    r.Register({QStringLiteral("INPUT"), QStringLiteral("TKXEqObject"), 1, 1, [] { return std::make_unique<TKXEqObject>(); }});
}
