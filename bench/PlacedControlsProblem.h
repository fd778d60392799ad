// The problem the placed-control benchmarks load: one window, one step, `n`
// typed-answer fields and drop-down fill-ins in alternation, each after a
// little text, as a long worksheet would hold.
#pragma once

#include <QByteArray>

namespace bench {

inline QByteArray placedControlsProblem(int n)
{
    QByteArray objects, text;
    for (int i = 0; i < n; ++i) {
        const QByteArray name = (i % 2 ? "B" : "F") + QByteArray::number(i);
        objects += i % 2 ? "<fillin name='" + name + "' correct='0'><choice value='yes'/><choice value='no'/></fillin>"
                         : "<field name='" + name + "' rule='numeric'><solution><expr>" + QByteArray::number(i) +
                               "</expr></solution></field>";
        text += "<text>Item " + QByteArray::number(i) + ": </text><control br='0' data=\"name='" + name + "'\"/>";
    }
    return "<qmx version='4.1'><objects>" + objects + "</objects><windows><window name='w'><step name='s'>"
           "<rvxml><document>" + text + "</document></rvxml></step></window></windows>"
           "<layout type='single'><frame window='w'/></layout><controller><display step='s'/></controller></qmx>";
}

} // namespace bench
