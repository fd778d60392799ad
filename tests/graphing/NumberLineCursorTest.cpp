// The number-line answer: its element, tolerance and grading, review state
// with the infinities, and its marker on the number line's view: stepping,
// moves past the ends, the answer label, and the enlarged number line.
#include "graphing/NumberLineFixture.h"

#include "graph/KXGraphLabel.h"
#include "graphing/points/FormNumberLineGrapher.h"
#include "platform/ui/UiService.h"
#include "platform/xml/XmlDom.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QPushButton>
#include <QLayout>
#include "equation/KXEqLabel.h"
#include <cmath>
#include <limits>

using namespace graphingtest;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const QByteArray kLine = R"(<NumberLine><axis min="-10" max="10" tickspacing="1"/></NumberLine>)";

QByteArray cursorXml(const char *attributes, const char *points = R"(<pt x="2" y="0"/>)")
{
    return QByteArray(R"(<nlcursor graph="NL1" show="1" )") + attributes + "><points>" + points +
           "</points></nlcursor>";
}

QString saved(TQMXNumberLineCursor &c)
{
    xml::XmlDocument doc;
    xml::XmlElement root = doc.createRoot(QStringLiteral("review"));
    c.SaveState(root);
    return root.firstChildElement().attribute("value");
}

void load(TQMXNumberLineCursor &c, const char *value)
{
    const xml::XmlDocument doc = xml::XmlDocument::parse(QByteArray(R"(<data value=")") + value + R"("/>)");
    c.LoadState(doc.documentElement());
}

// A scripted service installed for the test's scope.
struct ScopedUi {
    ScriptedUiService service;
    ScopedUiService installed{&service};
};

} // namespace

TEST(NumberLineCursorXml, ReadsAndWritesBack)
{
    NumberLineSetup s(kLine, R"(<nlcursor graph="NL1" format="#.##" start="1+1" increment="0.5" tolerance=""
        clear="1" maxtries="2"><points><pt x="2"/></points><points><pt x="-&amp;inf;" y="0"/></points></nlcursor>)");
    TQMXNumberLineCursor &c = *s.cursor;
    EXPECT_EQ(c.GraphName, "NL1");
    EXPECT_EQ(c.Start().Text(), "1+1");
    EXPECT_TRUE(c.ClearLabels);
    EXPECT_FALSE(c.Show); // absent when read
    ASSERT_EQ(c.Points().Count(), 2);
    EXPECT_EQ(c.GetValueText(), "?");
    const QByteArray once = c.SaveToBytes();
    EXPECT_FALSE(once.contains("tolerance")) << once.toStdString();
    EXPECT_FALSE(once.contains("show=")) << once.toStdString();
    c.LoadFromBytes(once);
    EXPECT_EQ(c.SaveToBytes(), once);
    EXPECT_EQ(c.Increment().Text(), "0.5");
    EXPECT_EQ(c.GetPointValueText(1), "(-&inf;,0.00)");
}

TEST(NumberLineCursorGrading, ToleranceFromTheFormatOrGiven)
{
    struct Case {
        const char *attributes;
        double tolerance;
        double response;
        bool correct;
    };
    const Case cases[] = {
        {R"(format="#.##")", 0.01, 2.004, true},
        {R"(format="#.##")", 0.01, 2.02, false},
        {R"(format="#.--")", 0.01, 2.004, true},
        {R"(format="#")", 0, 2.004, false},
        {R"(format="#")", 0, 2 + 1e-12, true},
        {R"(format="#.##" tolerance="0.5")", 0.5, 2.4, true},
        {"", 0, 2, true},
    };
    for (const Case &c : cases) {
        NumberLineSetup s(kLine, cursorXml(c.attributes));
        EXPECT_DOUBLE_EQ(s.cursor->GetTolerance(), c.tolerance) << c.attributes;
        s.cursor->Response = c.response;
        EXPECT_EQ(s.cursor->Grade(&s.info), c.correct ? gcCorrect : gcIncorrect) << c.attributes << " " << c.response;
        EXPECT_EQ(s.cursor->Correct, c.correct);
    }
}

TEST(NumberLineCursorGrading, InfinitiesMatchOnlyTheSameSign)
{
    NumberLineSetup s(kLine, cursorXml(R"(format="#.##")", R"(<pt x="-&amp;inf;"/><pt x="3"/>)"));
    for (const auto &[response, correct] : {std::pair{-kInf, true}, {kInf, false}, {3.0, true}, {-1e300, false}}) {
        s.cursor->Response = response;
        EXPECT_EQ(s.cursor->IsCorrectValue(), correct) << response;
    }
}

TEST(NumberLineCursorState, InfinitiesSaveAsINFAndLoadInAnyCase)
{
    NumberLineSetup s(kLine, cursorXml(""));
    TQMXNumberLineCursor &c = *s.cursor;
    c.Response = -kInf;
    EXPECT_EQ(saved(c), "-INF");
    c.Response = kInf;
    EXPECT_EQ(saved(c), "INF");
    c.Response = 0.1;
    EXPECT_EQ(saved(c), "0.1");
    const std::pair<const char *, double> loads[] = {{"-inf", -kInf}, {"Inf", kInf}, {"-INF", -kInf}, {"2.5", 2.5}};
    for (const auto &[text, value] : loads) {
        c.Graded = false;
        c.Response = 0;
        load(c, text);
        EXPECT_EQ(c.Response, value) << text;
        EXPECT_TRUE(c.Graded) << text;
    }
    c.Graded = false;
    load(c, "lots");
    EXPECT_EQ(c.Response, 2.5);
    EXPECT_FALSE(c.Graded);
    // A restored value survives the next computation of values.
    load(c, "-inf");
    c.Calculate();
    EXPECT_EQ(c.Response, -kInf);
}

TEST(NumberLineCursorMarker, StepsByTheIncrementOrTheTickSpacing)
{
    struct Case {
        const char *line;
        const char *attributes;
        double step;
        double placed; // where the start lands
    };
    const Case cases[] = {
        {R"(<NumberLine><axis min="0" max="20" tickspacing="2"/></NumberLine>)", R"(start="4.7")", 2, 4},
        {R"(<NumberLine><axis min="-10" max="10" tickspacing="1"/></NumberLine>)", R"(increment="0.5" start="1.3")",
         0.5, 1.5},
        {R"(<NumberLine><axis min="-10" max="10" tickspacing="1"/></NumberLine>)", R"(start="12")", 1, kInf},
        // An increment not above 0 steps as none does: 0 would move the
        // point a pixel a key, a negative one not at all.
        {R"(<NumberLine><axis min="0" max="20" tickspacing="2"/></NumberLine>)", R"(increment="0" start="4.7")", 2, 4},
        {R"(<NumberLine><axis min="0" max="20" tickspacing="2"/></NumberLine>)", R"(increment="-0.5" start="4.7")", 2,
         4},
        {R"(<NumberLine><axis min="0" max="20" tickspacing="2"/></NumberLine>)", R"(increment="1-3" start="4.7")", 2,
         4},
        // A step wider than the line would send the point past an end, to
        // an infinity, at every key (1e400 reads as e times 400).
        {R"(<NumberLine><axis min="-10" max="10" tickspacing="1"/></NumberLine>)", R"(increment="25" start="1.3")", 1,
         1},
        {R"(<NumberLine><axis min="-10" max="10" tickspacing="1"/></NumberLine>)", R"(increment="1e400" start="1.3")",
         1, 1},
    };
    for (const Case &c : cases) {
        NumberLineSetup s(c.line, cursorXml(c.attributes));
        s.Place();
        ASSERT_TRUE(s.Marker()) << c.attributes;
        EXPECT_TRUE(s.Marker()->NumberLineMode);
        EXPECT_EQ(s.Marker()->GetSnapIntervalX(), c.step) << c.attributes;
        EXPECT_EQ(s.cursor->Response, c.placed) << c.attributes;
        EXPECT_TRUE(s.View()->isEnabled());
        EXPECT_FALSE(s.cursor->Empty);
    }
}

// An increment that cannot be the step is named: a number not above 0 and
// a text whose value is known at load (it names nothing of the problem's)
// at load, anything else when its value is known; each once.
TEST(NumberLineCursorMarker, AnIncrementThatCannotBeTheStepIsNamed)
{
    const auto loaded = [](const char *increment) {
        auto problem = std::make_unique<TQMXProblem>();
        problem->LoadFromBytes(QByteArray(R"(<qmx version="4.1"><objects><var name="e" type="real"/>)"
                                          R"(<numberline name="NL1"><axis min="0" max="20" tickspacing="2"/>)"
                                          R"(</numberline><nlcursor name="f" graph="NL1" increment=")") +
                               increment + R"("><points><pt x="2" y="0"/></points></nlcursor></objects></qmx>)");
        return problem;
    };
    const QString otherwise = QStringLiteral("the line's tick spacing is the step, as without an increment.");
    const QString noNumber = QStringLiteral("is neither a number nor an expression with a number value; ");
    const struct {
        const char *increment;
        QString message; // the one load message, or none
    } atLoad[] = {
        {"0", QStringLiteral("increment=\"0\" is not above 0; ") + otherwise},
        {" -1", QStringLiteral("increment=\" -1\" is not above 0; ") + otherwise},
        {"abc", QStringLiteral("increment=\"abc\" ") + noNumber + otherwise},
        // What the text holds is asked of the parsed expression, not of its
        // characters: a "~" in quotes names nothing, a model call ("$") has
        // its value now.
        {"&quot;step~&quot;", QStringLiteral("increment=\"\"step~\"\" ") + noNumber + otherwise},
        {"&quot;@2&quot;", QStringLiteral("increment=\"\"@2\"\" ") + noNumber + otherwise},
        {"~stepp", QStringLiteral("increment=\"~stepp\" names <stepp>, which is not an object of the problem; ") +
                       otherwise},
        {"0.5", {}},
        {"1-3", {}},
        {"2*~e", {}},
        {"@NL1.x", {}},
        // The math server is asked only once the values are made.
        {"MATH(2)", {}},
    };
    for (const auto &row : atLoad) {
        SCOPED_TRACE(row.increment);
        const QString messages = loaded(row.increment)->Messages().join(u'\n');
        EXPECT_EQ(messages.toStdString(),
                  row.message.isEmpty() ? "" : ("[Warning] Number-line answer <f>: " + row.message).toStdString());
    }

    // Known when the values are.
    const struct {
        const char *attributes;
        const char *line;
    } atUse[] = {
        {R"(increment="1-3" start="4.7")", "increment=\"1-3\" is -2, not above 0; "},
        // The expression language has no exponents: 1e400 is 1 times e times 400.
        {R"(increment="1e400" start="4.7")",
         "increment=\"1e400\" is 1087.31, wider than the whole line (from 0 to 20); "},
        {R"(increment="25" start="4.7")", "increment=\"25\" is 25, wider than the whole line (from 0 to 20); "},
    };
    for (const auto &row : atUse) {
        SCOPED_TRACE(row.attributes);
        NumberLineSetup s(R"(<NumberLine><axis min="0" max="20" tickspacing="2"/></NumberLine>)",
                          cursorXml(row.attributes));
        s.Place();
        s.cursor->GetIncrement();
        const QString line = QStringLiteral("[Warning] Number-line answer <NC1>: ") + QLatin1String(row.line) + otherwise;
        const QStringList logged = s.problem.Log().filter(QStringLiteral("increment="));
        ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
        EXPECT_TRUE(logged.first().endsWith(line)) << logged.first().toStdString();
    }
}

TEST(NumberLineCursorMarker, DragPastTheLeftEndStoresMinusInfinity)
{
    NumberLineSetup s(kLine, cursorXml(R"(start="3")"));
    s.Place();
    TQMXXYPointCursor *m = s.Marker();
    TKXCustomGraph *view = s.View();
    const int row = view->Model()->AxisY()->ValueToPixel(0);
    view->MouseDown(Qt::LeftButton, Qt::NoModifier, m->ViewX(), row);
    view->MouseMove(Qt::LeftButton, Qt::NoModifier, 2, row);
    view->MouseUp(Qt::LeftButton, Qt::NoModifier, 2, row);
    EXPECT_EQ(m->GetLocationX(), -kInf);
    EXPECT_EQ(s.cursor->Response, -kInf);
    EXPECT_EQ(s.Box()->GetText(), "-&inf;");
    // It rests ten pixels left of the axis.
    EXPECT_EQ(m->ViewX(), view->Model()->AxisX()->GetPixelMin() - 10);
    s.cursor->Grade(&s.info);
    EXPECT_EQ(s.cursor->Response, -kInf);
    EXPECT_EQ(saved(*s.cursor), "-INF");
    // The arrow key brings it back onto the axis at its end.
    EXPECT_TRUE(view->KeyDown(Qt::Key_Right, Qt::NoModifier));
    EXPECT_EQ(s.cursor->Response, -10);
    EXPECT_EQ(m->GetSnapIntervalX(), 1);
}

TEST(NumberLineCursorMarker, RestoredInfinityComesBackAndIsGradedSo)
{
    NumberLineSetup s(kLine, cursorXml("", R"(<pt x="-&amp;inf;"/>)"));
    load(*s.cursor, "-inf");
    s.Place();
    EXPECT_EQ(s.Marker()->GetLocationX(), -kInf);
    EXPECT_EQ(s.Box()->GetText(), "-&inf;");
    EXPECT_EQ(s.cursor->Grade(&s.info), gcCorrect);
    // Locked, the answer label marks the value ten pixels past the end.
    s.cursor->LockInput(&s.info);
    EXPECT_FALSE(s.Marker());
    TKXGraphLabel *label = s.cursor->ScreenAnswerLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetTag(), -1);
    s.View()->Render();
    EXPECT_NEAR(s.View()->Model()->AxisX()->ValueToPixel(label->GetLocationX()), s.View()->Model()->AxisX()->GetPixelMin() - 10, 1);
}

TEST(NumberLineCursorMarker, EnlargedViewCopiesThePointBackOnlyOnOk)
{
    ScopedUi ui;
    NumberLineSetup s(kLine, cursorXml(R"(start="3" format="#.##")"));
    s.Place();
    const auto moveInDialog = [&s](double x, int result) {
        const double before = s.Marker()->GetLocationX();
        return [x, result, before](QDialog *dialog) {
            auto *form = qobject_cast<TFrmNumberLineGrapher *>(dialog);
            EXPECT_TRUE(form && form->Marker());
            if (form && form->Marker()) {
                EXPECT_EQ(form->Marker()->GetLocationX(), before);
                EXPECT_TRUE(form->Marker()->NumberLineMode);
                form->Marker()->MoveTo(gbKeyMove, x, 0);
            }
            return result;
        };
    };
    ui.service.queueModal(moveInDialog(6, mrCancel));
    s.cursor->ShowEnlargedView();
    EXPECT_EQ(s.Marker()->GetLocationX(), 3);
    EXPECT_EQ(s.cursor->Response, 3);
    ui.service.queueModal(moveInDialog(6, mrOk));
    s.cursor->ShowEnlargedView();
    EXPECT_EQ(s.Marker()->GetLocationX(), 6);
    EXPECT_EQ(s.cursor->Response, 6);
    EXPECT_EQ(s.Box()->GetText(), "6.00");
    // A point left past the end in the dialog comes back as minus infinity.
    ui.service.queueModal(moveInDialog(-50, mrOk));
    s.cursor->ShowEnlargedView();
    EXPECT_EQ(s.cursor->Response, -kInf);
}

TEST(NumberLineGrapher, PositionLabelShowsInfinityPastTheEnd)
{
    TFrmNumberLineGrapher form;
    form.Format = QStringLiteral("#.#");
    EXPECT_EQ(form.FormatValue(kInf), "&inf;");
    EXPECT_EQ(form.FormatValue(-kInf), "-&inf;");
    form.layout()->activate();
    form.View()->Render();
    form.Marker()->MoveTo(gbMouseTrack, 50, 0);
    EXPECT_EQ(form.PositionLabel()->GetText(), "(&inf;) ");
    EXPECT_GT(form.Marker()->GetLocationX(), 10); // the marker keeps its X
    // Enter plots, Delete turns a selected plotted point back to tracking.
    int key = Qt::Key_Return;
    form.GraphKeyDown(key);
    EXPECT_EQ(form.Marker()->GetStyle(), pcPlotted);
    form.Marker()->SetFocused(true);
    key = Qt::Key_Delete;
    form.GraphKeyDown(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(form.Marker()->GetStyle(), pcTracking);
}

// The number line's window is laid out as its own: the blue window, the graph
// in its picture frame (11 left, 16 top and bottom, 9 right), a grey status
// line and two buttons of one width centred together.
TEST(NumberLineGrapher, HasItsOwnLayout)
{
    TFrmNumberLineGrapher form;
    form.resize(366, 248);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.Look(), TFrmXYGrapher::TLook::NumberLine);
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(120, 147, 195));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form.OkButton()->size(), QSize(92, 25));
    EXPECT_EQ(form.CancelButton()->size(), QSize(92, 25));
    ASSERT_TRUE(form.CancelButton()->isVisible());
    const QRect ok = form.OkButton()->geometry(), cancel = form.CancelButton()->geometry();
    EXPECT_EQ(cancel.left() - ok.right() - 1, 10);
    const int parentWidth = form.OkButton()->parentWidget()->width();
    EXPECT_LE(std::abs(ok.left() - (parentWidth - cancel.right() - 1)), 1) << "centred together";
    auto *panel = form.findChild<QWidget *>(QStringLiteral("pnlGraph"));
    auto *frame = form.findChild<QWidget *>(QStringLiteral("pnlFrame"));
    ASSERT_TRUE(panel && frame);
    EXPECT_EQ(panel->geometry().left(), 11);
    EXPECT_EQ(panel->geometry().top(), 16);
    EXPECT_EQ(frame->width() - panel->geometry().right() - 1, 9);
    EXPECT_EQ(frame->height() - panel->geometry().bottom() - 1, 16);
    EXPECT_EQ(form.StatusPanel()->palette().color(QPalette::WindowText), QColor(154, 154, 154));
    EXPECT_TRUE(form.PositionLabel()->Transparent());
}

// The elasticity example: each label of its number line is whole and clear
// of where the answer's point starts, at the widths the line takes in the
// text of a small and a larger window (the printout draws the same layout).
TEST(NumberLineCursorMarker, TheElasticityExampleStartsItsPointClearOfTheLabels)
{
    QFile file(QStringLiteral(QB_SOURCE_DIR "/../examples/problems/elasticity-number-line.qmx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression lineRe(QStringLiteral(R"(<NumberLine name="NL1">.*?</NumberLine>)"),
                                    QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression cursorRe(QStringLiteral(R"(<nlcursor name="NC1".*?</nlcursor>)"),
                                      QRegularExpression::DotMatchesEverythingOption);
    const QString line = lineRe.match(text).captured(0);
    // The answer's point (a variable of the problem) plays no part here.
    QString cursor = cursorRe.match(text).captured(0);
    cursor.replace(QRegularExpression(QStringLiteral("<points>.*</points>")),
                   QStringLiteral(R"(<points><pt x="-1" y="0"/></points>)"));
    ASSERT_FALSE(line.isEmpty() || cursor.isEmpty());
    for (const int width : {520, 660, 900}) {
        SCOPED_TRACE(width);
        NumberLineSetup s(line.toUtf8(), cursor.toUtf8());
        s.Place();
        TKXCustomGraph *view = s.View();
        view->resize(width, view->height());
        view->Render();
        TQMXXYPointCursor *marker = s.Marker();
        ASSERT_TRUE(marker);
        const int half = marker->GetSize();
        const QRect point(marker->ViewX() - half, marker->ViewY() - half, 2 * half + 1, 2 * half + 1);
        int labels = 0;
        for (TKXGraphPart *part : view->Model()->PartsOfKind(TKXGraphPartKind::Label)) {
            auto *label = dynamic_cast<TKXGraphLabel *>(part);
            if (!label || label->GetText().isEmpty() || label == s.cursor->ScreenAnswerLabel())
                continue;
            ++labels;
            // The label's ink: what changes when its text is blank.
            const QImage with = view->Picture();
            const QString words = label->GetText();
            label->SetText(QString());
            const QImage without = view->Picture();
            label->SetText(words);
            QRect ink;
            for (int y = 0; y < with.height(); ++y)
                for (int x = 0; x < with.width(); ++x)
                    if (with.pixel(x, y) != without.pixel(x, y))
                        ink |= QRect(x, y, 1, 1);
            EXPECT_FALSE(ink.isEmpty()) << words.toStdString();
            EXPECT_TRUE(ink.left() > 1 && ink.right() < view->width() - 2)
                << words.toStdString() << " cut at an edge: " << ink.left() << " to " << ink.right();
            EXPECT_FALSE(ink.intersects(point))
                << words.toStdString() << " drawn at " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                << ink.height() << ", the point at " << marker->ViewX() << "," << marker->ViewY();
        }
        EXPECT_EQ(labels, 2);
    }
}
