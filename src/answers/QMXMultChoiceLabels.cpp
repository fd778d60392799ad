// The multiple choice's labels (letters, numbers or ordinal words by
// display position), its properties and the markup of its answers.
#include "answers/QMXMultChoice.h"

namespace {

bool sameName(const QString &a, const char *b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

} // namespace

// ---- labels ----

int TQMXMultChoice::LastCorrectIndex() const
{
    for (int i = GetAnswerCount() - 1; i >= 0; --i)
        if (m_answers[size_t(i)]->Correct)
            return i;
    return 0;
}

int TQMXMultChoice::DisplayPosition(const TQMXMCAnswer *answer) const
{
    const int index = IndexOf(answer);
    for (size_t p = 0; p < Order.size(); ++p)
        if (Order[p] == index && index >= 0)
            return int(p);
    return -1;
}

QString TQMXMultChoice::LabelOfPosition(TQMXDistractor distractor, int p)
{
    switch (distractor) {
    case dsLetter:
        return QString(QChar(65 + p));
    case dsNumber:
        return QString::number(p + 1);
    case dsNone:
        break;
    }
    static const char *const ordinals[] = {"first", "second",  "third", "fourth", "fifth",
                                           "sixth", "seventh", "eigth", "nineth"};
    if (p >= 0 && p < 9)
        return QStringLiteral("the %1 choice").arg(QLatin1String(ordinals[p]));
    return QStringLiteral("the %1th choice").arg(p + 1);
}

QString TQMXMultChoice::ChoiceLabel(const TQMXMCAnswer *answer) const
{
    return LabelOfPosition(Distractor, DisplayPosition(answer));
}

QString TQMXMultChoice::ButtonCaption(int position) const
{
    switch (Distractor) {
    case dsLetter:
        return QString(QChar(65 + position)) + QLatin1Char('.');
    case dsNumber:
        return QString::number(position + 1) + QLatin1Char('.');
    case dsNone:
        break;
    }
    return {};
}

QStringList TQMXMultChoice::labelsWhere(bool (*test)(const TQMXMCAnswer &)) const
{
    QStringList labels;
    for (size_t p = 0; p < Order.size(); ++p)
        if (const TQMXMCAnswer *a = GetAnswer(Order[p]); a && test(*a))
            labels << LabelOfPosition(Distractor, int(p));
    return labels;
}

QString TQMXMultChoice::CorrectLabels() const
{
    const QStringList labels = labelsWhere([](const TQMXMCAnswer &a) { return a.Correct; });
    return labels.isEmpty() ? QStringLiteral("<select no choices>") : labels.join(QStringLiteral(", "));
}

QString TQMXMultChoice::ChosenLabels() const
{
    return labelsWhere([](const TQMXMCAnswer &a) { return a.Chosen; }).join(QStringLiteral(", "));
}

bool TQMXMultChoice::AnyChosen() const
{
    if (!MultiAnswers)
        return GetAnswer(Selected) != nullptr;
    for (const auto &a : m_answers)
        if (a->Chosen)
            return true;
    return false;
}

QString TQMXMultChoice::ChosenOrEmpty() const
{
    if (MultiAnswers)
        return AnyChosen() ? ChosenLabels() : QStringLiteral("empty");
    const TQMXMCAnswer *chosen = GetAnswer(Selected);
    return chosen ? ChoiceLabel(chosen) : QStringLiteral("empty");
}

QString TQMXMultChoice::OutputLabels() const
{
    return MultiAnswers ? CorrectLabels() : ChoiceLabel(GetAnswer(LastCorrectIndex()));
}

QString TQMXMultChoice::ResponseValue() const
{
    if (MultiAnswers)
        return ChosenLabels();
    if (Selected < 0)
        return {};
    if (Distractor == dsLetter)
        return QString(QChar(65 + Selected));
    return QString::number(Selected + 1);
}

// ---- properties ----

QString TQMXMultChoice::GetValueText()
{
    QString value = ResponseValue();
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

bool TQMXMultChoice::HasProperty(const QString &propName) const
{
    if (propName.isEmpty())
        return true;
    for (const char *p : {"response", "output", "correct", "incorrect"})
        if (sameName(propName, p))
            return true;
    return false;
}

TQMXValue TQMXMultChoice::GetPropValue(const QString &propName)
{
    if (propName.isEmpty() || sameName(propName, "response"))
        return ResponseValue();
    if (sameName(propName, "output"))
        return OutputLabels();
    if (sameName(propName, "correct"))
        return Correct;
    if (sameName(propName, "incorrect"))
        return !Correct;
    return TQMXNamedObject::GetPropValue(propName);
}

QString TQMXMultChoice::GetPropText(const QString &propName)
{
    if (propName.isEmpty())
        return OutputLabels();
    return GetPropValue(propName).toString();
}

// ---- markup ----

QString TQMXMultChoice::GetOutputMarkup()
{
    if (!MultiAnswers && Distractor == dsNone)
        if (const TQMXMCAnswer *a = GetAnswer(LastCorrectIndex()))
            return a->ContentXml();
    return QStringLiteral("<text br=\"0\">") + OutputLabels().toHtmlEscaped() + QStringLiteral("</text>");
}

QString TQMXMultChoice::GetResponseMarkup()
{
    if (!MultiAnswers && Distractor == dsNone)
        if (const TQMXMCAnswer *a = GetAnswer(Selected))
            return a->ContentXml();
    return QStringLiteral("<text br=\"0\">") + ChosenOrEmpty().toHtmlEscaped() + QStringLiteral("</text>");
}

QString TQMXMultChoice::ResponseTable() const
{
    QList<const TQMXMCAnswer *> rows;
    if (Locked) {
        if (MultiAnswers) {
            for (size_t p = 0; p < Order.size(); ++p)
                if (const TQMXMCAnswer *a = GetAnswer(Order[p]); a && a->Chosen)
                    rows << a;
        } else if (const TQMXMCAnswer *a = GetAnswer(Selected)) {
            rows << a;
        }
    }
    if (rows.isEmpty())
        return QStringLiteral("<rvxml><document><text>nothing</text></document></rvxml>");
    QString table = QStringLiteral("<table rows=\"%1\" cols=\"2\" color=\"$00BBFFFF\">")
                        .arg(MultiAnswers ? rows.size() : 1);
    for (const TQMXMCAnswer *a : rows) {
        const QString marker = ButtonCaption(DisplayPosition(a));
        if (marker.isEmpty())
            table += QStringLiteral("<row><cell width=\"16\"></cell>");
        else
            table += QStringLiteral("<row><cell width=\"16\"><text>") + marker.toHtmlEscaped() +
                     QStringLiteral("</text></cell>");
        table += QStringLiteral("<cell>") + a->ContentXml() + QStringLiteral("</cell></row>");
    }
    table += QStringLiteral("</table>");
    return QStringLiteral("<rvxml><document>") + table + QStringLiteral("</document></rvxml>");
}
