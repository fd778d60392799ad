/*
 * Builds the grapher's options dialog and carries values between its controls and a graph's model.
 * SetGraph remembers the graph and copies its settings into the controls; Apply copies them back
 * and then announces the change once. Both axis pages come from makeAxisPage and share fillAxis
 * and applyAxis, which work on an AxisPage of control pointers. The graph is held by a QPointer,
 * so if it is destroyed while the dialog is open, Apply does nothing.
 */
#include "graphing/grapher/DialogSAGrapher.h"

#include "graph/KXCustomGraph.h"
#include "graph/KXGraphAxis.h"
#include "utils/KXStrUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The C locale gives a decimal point whatever the user's language. Twelve significant digits hide
// binary rounding noise: 0.1 + 0.2 shows as 0.3.
QString numberText(double value) { return QLocale::c().toString(value, 'g', 12); }

// A number typed in an edit; the old value when the text is no number.
double numberOf(const QLineEdit *edit, double old)
{
    double value = 0;
    return TryStrToFloat(edit->text().trimmed(), value) ? value : old;
}

// Qt makes radio buttons with the same parent exclude one another, so the parent passed here
// decides the group. This is why SetGraph and fillAxis check just one button of a pair and never
// uncheck the other.
QRadioButton *radio(const QString &text, const QString &name, QWidget *parent)
{
    auto *r = new QRadioButton(text, parent);
    r->setObjectName(name);
    return r;
}

} // namespace

TdlgSAGrapher::TdlgSAGrapher(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSAGrapher"));
    setWindowTitle(QStringLiteral("Grapher Options"));
    auto *outer = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(m_pages, 1);

    // "Graph Settings"
    auto *graphPage = new QWidget(m_pages);
    auto *gl = new QVBoxLayout(graphPage);
    auto *titleBox = new QGroupBox(QStringLiteral("Graph Title"), graphPage);
    auto *tl = new QVBoxLayout(titleBox);
    m_edtGraphTitle = new QLineEdit(titleBox);
    m_edtGraphTitle->setObjectName(QStringLiteral("edtGraphTitle"));
    tl->addWidget(m_edtGraphTitle);
    auto *tpl = new QHBoxLayout();
    m_radTitleAbove = radio(QStringLiteral("Above Graph"), QStringLiteral("radTitleAbove"), titleBox);
    m_radTitleBelow = radio(QStringLiteral("Below Graph"), QStringLiteral("radTitleBelow"), titleBox);
    tpl->addWidget(m_radTitleAbove);
    tpl->addWidget(m_radTitleBelow);
    tl->addLayout(tpl);
    gl->addWidget(titleBox);
    auto *sizing = new QGroupBox(QStringLiteral("Graph Scaling Mode"), graphPage);
    sizing->setObjectName(QStringLiteral("radSizingMode"));
    auto *sl = new QHBoxLayout(sizing);
    m_radIsotropic = radio(QStringLiteral("Isotropic"), QStringLiteral("radIsotropic"), sizing);
    m_radAnisotropic = radio(QStringLiteral("Anisotropic"), QStringLiteral("radAnisotropic"), sizing);
    sl->addWidget(m_radIsotropic);
    sl->addWidget(m_radAnisotropic);
    sl->addStretch(1);
    gl->addWidget(sizing);
    m_chbShowGrid = new QCheckBox(QStringLiteral("Show Grid"), graphPage);
    m_chbShowGrid->setObjectName(QStringLiteral("chbShowGrid"));
    gl->addWidget(m_chbShowGrid);
    gl->addStretch(1);
    m_pages->addTab(graphPage, QStringLiteral("Graph Settings"));
    // The tabs are added in the order that SetPage and Page count them: 0 graph, 1 x axis, 2 y
    // axis.
    m_pages->addTab(makeAxisPage(m_x, "X", true), QStringLiteral("X-Axis"));
    m_pages->addTab(makeAxisPage(m_y, "Y", false), QStringLiteral("Y-Axis"));

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK1"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel1"));
    // OK only closes the dialog with the Accepted result; the graph stays as it was until Apply is
    // called.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);
    resize(340, 335);
}

TdlgSAGrapher::~TdlgSAGrapher() = default;

// Creates the controls of one axis and stores them in page, which only points to them; Qt's parent
// chain owns them. The prefix goes into the object names, so "X" gives "edtXTitle" and "edtXMin".
// Without withTitleBelow, page.TitleBelow stays null, and fillAxis and applyAxis test for that.
QWidget *TdlgSAGrapher::makeAxisPage(AxisPage &page, const char *prefix, bool withTitleBelow)
{
    const QString p = QString::fromLatin1(prefix);
    auto *w = new QWidget(m_pages);
    auto *form = new QFormLayout(w);
    // Adds the row to the form as well as making the edit, so the order of the calls is the order
    // on the page.
    auto edit = [&](const QString &label, const QString &name) {
        auto *e = new QLineEdit(w);
        e->setObjectName(name);
        form->addRow(label, e);
        return e;
    };
    page.Title = edit(QStringLiteral("Title"), QStringLiteral("edt%1Title").arg(p));
    if (withTitleBelow) {
        page.TitleBelow = new QCheckBox(QStringLiteral("Display title below axis"), w);
        page.TitleBelow->setObjectName(QStringLiteral("chb%1TitleBelow").arg(p));
        form->addRow(page.TitleBelow);
    }
    page.Min = edit(QStringLiteral("Minimum"), QStringLiteral("edt%1Min").arg(p));
    page.Max = edit(QStringLiteral("Maximum"), QStringLiteral("edt%1Max").arg(p));
    page.TickSpacing = edit(QStringLiteral("Tick Spacing"), QStringLiteral("edt%1TickSpacing").arg(p));
    auto *labels = new QGroupBox(QStringLiteral("Axis Label"), w);
    labels->setObjectName(QStringLiteral("rad%1LabelSpacing").arg(p));
    auto *ll = new QVBoxLayout(labels);
    page.LabelEnds = radio(QStringLiteral("Label Minimum and Maximum"), QStringLiteral("rad%1LabelEnds").arg(p), labels);
    ll->addWidget(page.LabelEnds);
    // "Label Every [n] Tick(s)": the spin edit sits inside the caption.
    auto *every = new QHBoxLayout();
    // The parent is the group box, as for LabelEnds, although the button sits in a nested layout;
    // the two would not exclude each other otherwise.
    page.LabelEvery = radio(QStringLiteral("Label Every"), QStringLiteral("rad%1LabelEvery").arg(p), labels);
    page.LabelSpacing = new QSpinBox(labels);
    page.LabelSpacing->setObjectName(QStringLiteral("spn%1LabelSpacing").arg(p));
    // The spin box holds only positive spacings, as a negative one is expressed by LabelEnds.
    // Values set from outside the range are clamped, so a spacing of 0 shows as 1.
    page.LabelSpacing->setRange(1, 1000);
    every->addWidget(page.LabelEvery);
    every->addWidget(page.LabelSpacing);
    every->addWidget(new QLabel(QStringLiteral("Tick(s)"), labels));
    every->addStretch(1);
    ll->addLayout(every);
    form->addRow(labels);
    return w;
}

// An index out of range goes to the nearest page: -1 opens page 0 and 7 opens page 2.
void TdlgSAGrapher::SetPage(int page) { m_pages->setCurrentIndex(std::clamp(page, 0, 2)); }

int TdlgSAGrapher::Page() const { return m_pages->currentIndex(); }

void TdlgSAGrapher::fillAxis(AxisPage &page, const TKXGraphAxis &axis)
{
    page.Title->setText(axis.GetTitle());
    if (page.TitleBelow)
        page.TitleBelow->setChecked(axis.GetAltTitlePos());
    page.Min->setText(numberText(axis.GetMinimum()));
    page.Max->setText(numberText(axis.GetMaximum()));
    page.TickSpacing->setText(numberText(axis.GetTickSpacing()));
    // A negative spacing stands for labels at the minimum and maximum only. The spin box then
    // keeps whatever number it had.
    if (axis.GetLabelSpacing() < 0) {
        page.LabelEnds->setChecked(true);
    } else {
        page.LabelEvery->setChecked(true);
        page.LabelSpacing->setValue(axis.GetLabelSpacing());
    }
}

void TdlgSAGrapher::SetGraph(TKXCustomGraph *graph)
{
    // Stored even when null: the controls then keep their contents, and a later Apply has no graph
    // to write to.
    m_graph = graph;
    if (!graph)
        return;
    m_edtGraphTitle->setText(graph->Model()->GetTitle());
    (graph->Model()->GetTitlePosition() == tpTop ? m_radTitleAbove : m_radTitleBelow)->setChecked(true);
    (graph->Model()->GetIsotropic() ? m_radIsotropic : m_radAnisotropic)->setChecked(true);
    m_chbShowGrid->setChecked(graph->Model()->GetShowGrid());
    fillAxis(m_x, *graph->Model()->AxisX());
    fillAxis(m_y, *graph->Model()->AxisY());
}

void TdlgSAGrapher::applyAxis(const AxisPage &page, TKXGraphAxis &axis)
{
    axis.SetTitle(page.Title->text());
    if (page.TitleBelow)
        axis.SetAltTitlePos(page.TitleBelow->isChecked());
    // Text that is no number falls back to what the axis holds at that moment, so "abc" leaves the
    // minimum alone. The minimum goes in first: on the way from 0..10 to 20..30, SetMinimum gets
    // 20 before the new maximum of 30 is set.
    axis.SetMinimum(numberOf(page.Min, axis.GetMinimum()));
    axis.SetMaximum(numberOf(page.Max, axis.GetMaximum()));
    axis.SetTickSpacing(numberOf(page.TickSpacing, axis.GetTickSpacing()));
    // The reverse of fillAxis: -1 is written for labels at the ends, whatever number the spin box
    // shows.
    axis.SetLabelSpacing(page.LabelEvery->isChecked() ? page.LabelSpacing->value() : -1);
}

void TdlgSAGrapher::Apply()
{
    TKXCustomGraph *graph = m_graph;
    if (!graph)
        return;
    graph->Model()->SetTitle(m_edtGraphTitle->text());
    graph->Model()->SetTitlePosition(m_radTitleAbove->isChecked() ? tpTop : tpBottom);
    graph->Model()->SetIsotropic(m_radIsotropic->isChecked());
    graph->Model()->SetShowGrid(m_chbShowGrid->isChecked());
    applyAxis(m_x, *graph->Model()->AxisX());
    applyAxis(m_y, *graph->Model()->AxisY());
    // Called after the last setter, so whatever reacts to it finds the title, scaling, grid and
    // both axes already updated.
    graph->Model()->Changed();
}
