/*
 * Builds the widget skeleton of a drawing window: fixed strips round a framed panel that stacks
 * the graph over a status line. BuildGrapherFrame creates everything as descendants of the form
 * and returns plain pointers to the parts a caller goes on to fill, so those pointers last only as
 * long as the form's widgets. The panel and button styling are separate functions, so a window can
 * use them without the whole frame.
 */
#include "graphing/xy/GrapherFrame.h"

#include "equation/KXEqLabel.h"
#include "graph/KXGraphAxis.h"
#include "graphing/xy/QMXXYGraphControl.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QColor kFormColor(255, 248, 217);
const QColor kButtonColor(255, 255, 217);
const QColor kFrameColor(95, 95, 95);

QWidget *strip(QWidget *parent, const char *name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

QFrame *MakeGraphPanel(QWidget *parent)
{
    auto *pnlGraph = new QFrame(parent);
    pnlGraph->setObjectName(QStringLiteral("pnlGraph"));
    pnlGraph->setFrameShape(QFrame::Box);
    pnlGraph->setLineWidth(1);
    pnlGraph->setAutoFillBackground(true);
    QPalette gpal = pnlGraph->palette();
    gpal.setColor(QPalette::Window, Qt::white);
    // A plain QFrame box is drawn in the WindowText colour, so this entry sets the colour of the
    // border.
    gpal.setColor(QPalette::WindowText, kFrameColor);
    pnlGraph->setPalette(gpal);
    auto *graphLayout = new QVBoxLayout(pnlGraph);
    graphLayout->setContentsMargins(1, 1, 1, 1);
    graphLayout->setSpacing(0);
    return pnlGraph;
}

void StyleGrapherButton(QPushButton *button)
{
    QPalette pal = button->palette();
    pal.setColor(QPalette::Button, kButtonColor);
    button->setPalette(pal);
    // In a dialog a push button is auto-default unless told otherwise, and Enter would then click
    // it. Turning both flags off leaves Enter to the window's own key handling.
    button->setAutoDefault(false);
    button->setDefault(false);
}

TGrapherFrame BuildGrapherFrame(QWidget *form, int statusHeight)
{
    TGrapherFrame f;
    form->setAutoFillBackground(true);
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, kFormColor);
    form->setPalette(pal);

    auto *outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    f.Outer = outer;
    auto *top = strip(form, "pnlTop");
    top->setFixedHeight(16);
    outer->addWidget(top);
    auto *middle = new QHBoxLayout();
    middle->setSpacing(0);
    // The middle row has the only stretch, so it takes the spare height. Across it the side strips
    // are fixed at 17 and 70 pixels: a form 500 wide leaves 413 for the graph panel.
    outer->addLayout(middle, 1);
    auto *left = strip(form, "pnlLeft");
    left->setFixedWidth(17);
    middle->addWidget(left);

    QFrame *pnlGraph = MakeGraphPanel(form);
    // The cast relies on MakeGraphPanel installing a QVBoxLayout; change both together.
    auto *graphLayout = static_cast<QVBoxLayout *>(pnlGraph->layout());
    f.Graph = new TQMXXYGraphControl(pnlGraph);
    f.Graph->setObjectName(QStringLiteral("graph"));
    f.Graph->Model()->SetColor(Colors::clWhite);
    // Lets the graph take keyboard focus by click as well as by Tab, which it needs to receive key
    // presses.
    f.Graph->setFocusPolicy(Qt::StrongFocus);
    f.Graph->Model()->SetShowOutline(false);
    f.Graph->Model()->SetGridColor(Colors::rgb(204, 204, 204));
    for (TKXGraphAxis *axis : {f.Graph->Model()->AxisX(), f.Graph->Model()->AxisY()}) {
        axis->SetTickStyle(tkNormal);
        axis->SetColor(Colors::rgb(102, 102, 102));
        // Only the family name is replaced; reading the font first keeps the axis's other font
        // settings.
        FontValue font = axis->GetLabelFont();
        font.name = QStringLiteral("Arial");
        axis->SetLabelFont(font);
    }
    graphLayout->addWidget(f.Graph, 1);

    f.Status = strip(pnlGraph, "pnlStatus");
    f.Status->setFixedHeight(statusHeight);
    auto *statusLayout = new QHBoxLayout(f.Status);
    statusLayout->setContentsMargins(9, 0, 2, 0);
    f.Prompt = new QLabel(QStringLiteral(" This is a prompt"), f.Status);
    f.Prompt->setObjectName(QStringLiteral("lblPrompt"));
    f.Prompt->setWordWrap(true);
    f.Prompt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusLayout->addWidget(f.Prompt, 1);
    f.Position = new TKXEqLabel(f.Status);
    f.Position->setObjectName(QStringLiteral("lblPos"));
    TKXEqNumberSettings numbers;
    numbers.AllowCommaNumbers = true;
    numbers.InterpretFunctions = false;
    f.Position->ApplyNumberSettings(numbers);
    f.Position->SetAutoSize(true);
    // The text is set before the strip's height is worked out below, because the label's size hint
    // enters that calculation.
    f.Position->SetText(QStringLiteral("(0,0)"));
    statusLayout->addWidget(f.Position, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Never lower than the position read-out and a prompt line: nothing is
    // cut off.
    f.Status->setFixedHeight(std::max({statusHeight, f.Position->sizeHint().height() + 2,
                                       f.Prompt->fontMetrics().height() + 2}));
    graphLayout->addWidget(f.Status);
    middle->addWidget(pnlGraph, 1);

    f.Right = strip(form, "pnlRight");
    f.Right->setFixedWidth(70);
    middle->addWidget(f.Right);

    f.Buttons = strip(form, "pnlButtons");
    outer->addWidget(f.Buttons);
    return f;
}
