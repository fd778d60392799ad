// Labels of graphs and charts shown as equations are read by the equation
// reader: one it cannot read (a misspelt command) would show "!ERROR", so
// the load names it with the object, once a text. A label that is plain
// text, or an equation that reads, is not named.
#include "problem/QMXProblem.h"

#include <gtest/gtest.h>

namespace {

QByteArray problemWith(const char *objects)
{
    return QByteArrayLiteral(R"(<qmx version="4.1"><objects><var name="a" type="real"/>)") + objects +
           QByteArrayLiteral("</objects></qmx>");
}

const char *const kSumm = "uses @SUMM, which is no command of the equation markup (did you mean @SUM?); it shows "
                          "as !ERROR.";

} // namespace

TEST(LabelEquations, AnUnreadableEquationLabelIsNamedAtLoad)
{
    struct Case {
        const char *objects;
        const char *named; // the warning up to kSumm
    };
    const Case cases[] = {
        {R"(<xygraph name="g"><xaxis min="0" max="10"/><yaxis min="0" max="10"/>
              <label x="5" y="5" formula="1" text="PV = @SUMM{t=1;T}CF"/></xygraph>)",
         "XY graph <g>: text=\"PV = @SUMM{t=1;T}CF\" of <label> "},
        {R"(<numberline name="NL1"><axis min="-5" max="5"/><label x="2" y="0" formula="1" text="@SUMM{t=1;T}CF"/>
              </numberline>)",
         "Number line <NL1>: text=\"@SUMM{t=1;T}CF\" of <label> "},
        {R"(<barchart name="BAR"><axis min="0" max="10"/><bar value="4" text="Food"/>
              <label x="50" y="90" units="graph" formula="1" text="@SUMM{i=1;n}x"/></barchart>)",
         "Bar chart <BAR>: text=\"@SUMM{i=1;n}x\" of <label> "},
        // A drawing grapher's labels are equations with formulalabels: those
        // offered, those required objects must carry, the sample answer's.
        {R"(<xygraph name="g"><xaxis min="0" max="10"/><yaxis min="0" max="10"/></xygraph>
            <sdgrapher name="d" graph="g" formulalabels="1"><reqobject name="S1" type="line"/>
              <label value="@SUMM{D}"/></sdgrapher>)",
         "Drawing grapher <d>: the label \"@SUMM{D}\" "},
        {R"(<xygraph name="g"><xaxis min="0" max="10"/><yaxis min="0" max="10"/></xygraph>
            <sdgrapher name="d" graph="g" formulalabels="1"><reqobject name="S1" type="line" requirelabel="1"
              label="@SUMM{S}"/></sdgrapher>)",
         "Drawing grapher <d>: the label \"@SUMM{S}\" "},
        {R"(<xygraph name="g"><xaxis min="0" max="10"/><yaxis min="0" max="10"/></xygraph>
            <sdgrapher name="d" graph="g" formulalabels="1"><reqobject name="S1" type="line"/>
              <answer><object type="line" label="@SUMM{E}"><point x="0" y="0"/><point x="1" y="1"/></object>
              </answer></sdgrapher>)",
         "Drawing grapher <d>: the label \"@SUMM{E}\" "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.named);
        TQMXProblem problem;
        problem.LoadFromBytes(problemWith(c.objects));
        const QString line = QStringLiteral("[Warning] ") + QLatin1String(c.named) + QLatin1String(kSumm);
        EXPECT_EQ(problem.Messages().count(line), 1) << problem.Messages().join('\n').toStdString();
    }

    // Plain text, an equation that reads (with a value of the problem), and
    // labels of a grapher whose labels are plain are not named.
    TQMXProblem clean;
    clean.LoadFromBytes(problemWith(R"(<xygraph name="g"><xaxis min="0" max="10"/><yaxis min="0" max="10"/>
          <label x="1" y="1" text="@SUMM{t=1;T}CF"/><label x="2" y="2" formula="1" text="~a = @DIV{1;2}"/>
          <label x="3" y="3" formula="1" text="@SUM{t=1;T}CF@SUB{t}"/></xygraph>
        <sdgrapher name="d" graph="g"><reqobject name="S1" type="line"/><label value="@SUMM{D}"/></sdgrapher>)"));
    EXPECT_TRUE(clean.Messages().filter(QStringLiteral("ERROR")).isEmpty()) << clean.Messages().join('\n').toStdString();
}
