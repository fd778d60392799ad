// Documents for the editor's tests written as text: lines split by "/",
// the items of a line joined by "+", "[C]" for a control; text of a style
// other than 0 shown between asterisks (read back as style 1).
#pragma once

#include "richview/RichTestSupport.h"

#include <QWidget>

namespace edittest {

inline void build(rv::RVData &d, const QString &spec)
{
    for (const QString &line : spec.split(QLatin1Char('/'))) {
        bool first = true;
        for (const QString &part : line.split(QLatin1Char('+'))) {
            if (part == QLatin1String("[C]"))
                rvtest::addControl(d, new QWidget, first);
            else if (part.size() >= 2 && part.startsWith(QLatin1Char('*')) && part.endsWith(QLatin1Char('*')))
                rvtest::addText(d, part.mid(1, part.size() - 2), 1, first);
            else
                rvtest::addText(d, part, 0, first);
            first = false;
        }
    }
}

inline QString describe(const rv::RVData &d)
{
    QString s;
    for (int i = 0; i < d.count(); ++i) {
        const rv::Item *it = d.item(i);
        if (i > 0)
            s += it->sameAsPrev ? QStringLiteral("+") : QStringLiteral("/");
        if (!it->isText())
            s += QStringLiteral("[C]");
        else
            s += it->styleNo ? QStringLiteral("*%1*").arg(it->text) : it->text;
    }
    return s;
}

} // namespace edittest
