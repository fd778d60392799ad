// Construction and geometry of the problem panel's form. The design size is
// 873 x 560; the control stretches the form over its client area, and the
// bars keep their heights while the display area takes the rest.
#include "player/QMXProblemPanel.h"

#include "equation/frmToolPalette.h"
#include "graphing/xy/FormGraphPalette.h"
#include "problem/QMXProblem.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kLeftWidth = 15;
constexpr int kRightWidth = 65;
constexpr int kTopBorder = 10;
constexpr int kTopPanel = 30;
constexpr int kBottomWhite = 18;

QWidget *chrome(QWidget *w)
{
    // Widgets of the form itself, which clearing the display leaves alone.
    w->setProperty("qbPanelChrome", true);
    return w;
}

// The size is given in pixels, not points, so the texts keep fitting the fixed pixel heights of
// the bars whatever the screen's resolution.
QFont uiFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The height of the top bar's texts, all on one line.
constexpr int kTextHeight = 16;

// A text of the top bar at its design place (PlaceTopBar moves it).
QLabel *label(QWidget *parent, const char *name, int x, int width, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Plain format shows characters such as < and & as they are instead of reading a title as
    // markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(uiFont(11, bold));
    l->setGeometry(x, TopBarDesign::TextTop, width, kTextHeight);
    return l;
}

// The problem's frame: white inside a one-pixel blue line. Painted here
// rather than by a style sheet: a style sheet on the frame would have every
// widget of the content (thousands on a long worksheet) polished by the
// style-sheet style, which matches its rules for each of them.
class TMainFrame : public QFrame
{
public:
    explicit TMainFrame(QWidget *parent) : QFrame(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(QColor(102, 153, 204));
        // A one-pixel pen draws the right and bottom lines one pixel past the rectangle's size, so
        // the size is reduced by one: at width 100 the right line falls on pixel 99, the last one
        // inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The top bar's picture: a light rounded band behind the banner and labels.
class TTopBarPicture : public QWidget
{
public:
    explicit TTopBarPicture(QWidget *parent) : QWidget(parent)
    {
        setGeometry(0, TopBarDesign::PictureTop, TopBarDesign::PictureWidth, TopBarDesign::PictureHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The property is read at paint time, and setting a dynamic property does not repaint a
        // widget, so code that changes it must also ask for an update.
        const bool test = property("testPicture").toBool(); // picture 1 in tests
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, test ? QColor(250, 253, 255) : QColor(255, 253, 246));
        g.setColorAt(1, test ? QColor(200, 222, 240) : QColor(228, 218, 192));
        p.setPen(QColor(160, 170, 180));
        p.setBrush(g);
        // The inset of half a pixel puts the one-pixel outline on pixel centres; on whole
        // coordinates antialiasing would smear it over two pixels.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// The arrow marker the problem moves beside the focused answer.
class TArrowMarker : public QWidget
{
public:
    // The size matches the polygon painted below, whose points reach 16 across and 14 down; change
    // both together or the arrow is clipped.
    explicit TArrowMarker(QWidget *parent) : QWidget(parent) { resize(16, 14); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 120, 20));
        p.drawPolygon(QPolygonF({QPointF(0, 4), QPointF(8, 4), QPointF(8, 0), QPointF(16, 7), QPointF(8, 14),
                                 QPointF(8, 10), QPointF(0, 10)}));
    }
};

QToolButton *arrowButton(QWidget *parent, Qt::ArrowType type, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(type);
    b->setAutoRaise(true);
    // A click on an arrow leaves the keyboard focus where it is, for instance in an answer being
    // typed.
    b->setFocusPolicy(Qt::NoFocus);
    b->resize(22, 22);
    b->setStyleSheet(QStringLiteral("QToolButton { background: #6c9ccc; border: 1px solid #2d5680; border-radius: 4px; }"
                                    "QToolButton:disabled { background: #5a82aa; }"));
    return b;
}

} // namespace

TQMXProblemPanel::TQMXProblemPanel(QWidget *parent) : TQMXProblemPanelBase(parent)
{
    setAutoFillBackground(true);
    m_left = chrome(new QWidget(this));
    m_left->setObjectName(QStringLiteral("pnlLeft"));
    m_right = chrome(new QWidget(this));
    m_right->setObjectName(QStringLiteral("pnlRight"));
    m_topBorder = chrome(new QWidget(this));
    m_topBorder->setObjectName(QStringLiteral("pnlTopBorder"));
    BuildTopPanel();
    BuildMainFrame();
    BuildBottomBar();
    BuildMenu();
    OnKeyDown = [this](int key, Qt::KeyboardModifiers modifiers) { HandleKey(key, modifiers); };
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(242, 236, 222));
    setPalette(pal);
    // The first layout comes after all the Build calls because it places the widgets they make. A
    // resize that arrives before the bottom bar exists is ignored by LayoutForm.
    LayoutForm();
    UpdateNavigator();
}

// Creates the parts of the top bar at provisional places, several with width 0. PlaceTopBar later
// gives them their real positions and widths and decides which labels show, so a new label must be
// added there as well.
void TQMXProblemPanel::BuildTopPanel()
{
    namespace D = TopBarDesign;
    m_topPanel = chrome(new QWidget(this));
    m_topPanel->setObjectName(QStringLiteral("pnlTopPanel"));
    m_topPicture = new TTopBarPicture(m_topPanel);
    m_banner = label(m_topPanel, "lblBanner", D::Banner, D::BannerWidth, true);
    // The label ends at CountEnd and its text is aligned right, so the count grows to the left as
    // it gets longer.
    m_curQuestion = label(m_topPanel, "lblCurQuestion", D::CountEnd - 54, 54);
    m_curQuestion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_completed = label(m_topPanel, "lblCompleted", D::Completed, 0);
    m_possibleCaption = label(m_topPanel, "lblPossibleCaption", D::Possible, 0, true);
    m_possibleCaption->setText(QStringLiteral("Possible Points:"));
    m_possible = label(m_topPanel, "lblPossible", D::PossibleValue, 0);
    m_remainingCaption = label(m_topPanel, "lblRemainingCaption", D::Remaining, 0, true);
    m_remainingCaption->setText(QStringLiteral("Points Remaining:"));
    m_remaining = label(m_topPanel, "lblRemaining", D::RemainingValue, 0);
    // An empty widget that receives the mouse for the points area. It is made after the points
    // labels, so it stacks above them where they overlap, and its events reach this panel through
    // the event filter.
    m_mouseOver = new QWidget(m_topPanel);
    m_mouseOver->setObjectName(QStringLiteral("lblMouseOver"));
    m_mouseOver->setGeometry(D::PointsArea, D::PointsAreaTop, D::PointsAreaWidth, D::PointsAreaHeight);
    m_mouseOver->installEventFilter(this);
    m_stats = label(m_topPanel, "lblStats", 0, 0);
    m_stats->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_submitHomework = new TPictureButton(QStringLiteral("Submit Homework"), m_topPanel);
    m_submitHomework->setObjectName(QStringLiteral("btnSubmitHomework"));
    m_submitHomework->hide();
    // The callback is looked up at the click, so it may be set or replaced after the panel is
    // built; while it is empty the click does nothing.
    connect(m_submitHomework, &QAbstractButton::clicked, this, [this] {
        if (OnSubmitHomework)
            OnSubmitHomework();
    });
    m_result = new TResultPicture(m_topPanel);
    m_result->setObjectName(QStringLiteral("imgResult"));
    for (QLabel *l : {m_completed, m_curQuestion, m_stats, m_possibleCaption, m_possible, m_remainingCaption, m_remaining})
        l->hide();
    m_mouseOver->hide();
}

void TQMXProblemPanel::BuildMainFrame()
{
    m_mainFrame = new TMainFrame(this);
    chrome(m_mainFrame);
    m_mainFrame->setObjectName(QStringLiteral("pnlMainFrame"));
    // The display panel (pnlMain): whatever it owns is the shown content.
    m_main = new QWidget(m_mainFrame);
    m_main->setObjectName(QStringLiteral("pnlMain"));
    m_main->setAutoFillBackground(true);
    // Children inherit the panel's palette, whose window colour the constructor changes after this
    // call. Setting the colour explicitly here keeps the display area and the band below it white.
    QPalette white = m_main->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_main->setPalette(white);
    setDisplayPanel(m_main);
    m_bottomWhite = new QWidget(m_mainFrame);
    m_bottomWhite->setObjectName(QStringLiteral("pnlBottomWhite"));
    m_bottomWhite->setAutoFillBackground(true);
    m_bottomWhite->setPalette(white);
    m_status = new QLabel(m_bottomWhite);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setFont(uiFont(11));
    m_status->move(6, 2);
    // Made after the display panel, its sibling in the frame, so the arrow is stacked above the
    // problem's content instead of being hidden behind it.
    m_marker = new TArrowMarker(m_mainFrame);
    m_marker->setObjectName(QStringLiteral("pnlArrow"));
    m_marker->hide();
}

void TQMXProblemPanel::BuildBottomBar()
{
    m_bottom = new TBottomBar(this);
    chrome(m_bottom);
    m_bottom->setObjectName(QStringLiteral("pnlBottom"));
    m_bottom->OnResize = [this] {
        PlaceBottomBar();
        // A new width of the bar may leave the current question's button
        // out of the strip's box: it comes back into sight.
        if (TestNavigatorVisible())
            m_nav->RevealCurrent();
    };
    // Buttons are stored at the index of their enum value, so m_buttons can be indexed with a
    // TPanelButton. All start hidden.
    for (int i = 0; i < PanelButtonCount; ++i) {
        const auto b = TPanelButton(i);
        auto *button = new TPictureButton(PanelButtonCaption(b), m_bottom,
                                          b == TPanelButton::SimilarExercise ? QSize(127, 27) : QSize(145, 22));
        button->setObjectName(PanelButtonName(b));
        button->hide();
        // The button's identity is captured by value; a reference to the loop's variable would be
        // dangling by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, b] { ButtonClicked(b); });
        m_buttons[size_t(i)] = button;
    }
    m_aideLeft = new TAideEdge(true, m_bottom);
    m_aideRight = new TAideEdge(false, m_bottom);
    struct Aide {
        const char *name, *hint, *command;
    };
    // The third text of a row is the command handed to the button, and a click passes the button's
    // Command on to AideClicked. The order of the rows becomes the order of m_aides.
    static const Aide aides[] = {{"btnLAText", "Textbook Pages", "text"},
                                 {"btnLAMail", "Ask my instructor", "mail"},
                                 {"btnLAPrint", "Print", "print"},
                                 {"btnLASpreadSheet", "Spreadsheet", "spreadsheet"},
                                 {"btnLAGrapher", "Grapher", "sagrapher"},
                                 {"btnLAGuidedSoln", "Help Me Solve This", "guidedsolution"},
                                 {"btnLASample", "View an Example", "sampleproblem"}};
    for (const Aide &a : aides) {
        auto *button = new TAideButton(QLatin1String(a.command), QLatin1String(a.hint), m_bottom);
        button->setObjectName(QLatin1String(a.name));
        button->hide();
        connect(button, &QAbstractButton::clicked, this, [this, button] { AideClicked(button->Command()); });
        m_aides << button;
    }
    m_aideLeft->hide();
    m_aideRight->hide();

    m_arrowStrip = new QWidget(m_bottom);
    m_arrowStrip->setObjectName(QStringLiteral("pnlArrowNav"));
    m_arrowStrip->resize(83, 33);
    m_exLeft = arrowButton(m_arrowStrip, Qt::LeftArrow, "btnExArrowLeft");
    m_exRight = arrowButton(m_arrowStrip, Qt::RightArrow, "btnExArrowRight");
    m_exLabel = new QLabel(m_arrowStrip);
    m_exLabel->setObjectName(QStringLiteral("lblCurrentEx1"));
    m_exLabel->setTextFormat(Qt::PlainText);
    m_exLabel->setFont(uiFont(11));
    m_exLabel->setStyleSheet(QStringLiteral("color: white;"));
    m_exLabel->setAlignment(Qt::AlignCenter);
    m_arrowStrip->hide();
    connect(m_exLeft, &QAbstractButton::clicked, this, [this] {
        if (OnPreviousExercise)
            OnPreviousExercise();
    });
    connect(m_exRight, &QAbstractButton::clicked, this, [this] {
        if (OnNextExercise)
            OnNextExercise();
    });
    BuildClock();

    m_bottomBorder = chrome(new QWidget(this));
    m_bottomBorder->setObjectName(QStringLiteral("pnlBottomBorder"));
}

void TQMXProblemPanel::BuildMenu()
{
    // The actions exist from the start (diagnostics show or hide them, tests
    // and keys trigger them); the menu that lists them is made on first use.
    auto action = [this](const QString &text) {
        auto *a = new QAction(text, this);
        m_menuActions.append(a);
        return a;
    };
    // These captions are also the keys by which menuAction finds an action, so changing a caption
    // here breaks callers that look for the old one.
    m_prefsAction = action(QStringLiteral("Preferences"));
    m_varsAction = action(QStringLiteral("Show Variables"));
    m_sepAction = action(QString());
    m_sepAction->setSeparator(true);
    QAction *about = action(QStringLiteral("About"));
    connect(m_prefsAction, &QAction::triggered, this, [this] { Guarded([this] { Preferences(); }); });
    connect(m_varsAction, &QAction::triggered, this, [this] { Guarded([this] { ShowVariables(); }); });
    // The modifier keys are asked for at the moment of the trigger. The right Shift key is passed
    // separately because Qt's modifier flags do not tell the two Shift keys apart.
    connect(about, &QAction::triggered, this, [this] {
        Guarded([this] { About(QGuiApplication::queryKeyboardModifiers(), m_rightShift); });
    });
}

QMenu *TQMXProblemPanel::popupMenu() const
{
    if (!m_menu) {
        // The panel becomes the menu's parent and so deletes it. A parent cannot be const, hence
        // the cast in this const getter, which makes the menu on the first call and returns the
        // same one afterwards.
        m_menu = new QMenu(const_cast<TQMXProblemPanel *>(this));
        m_menu->setObjectName(QStringLiteral("PopupMenu"));
        // Adding actions to a menu does not hand over ownership; they remain children of the panel
        // and can be triggered without the menu.
        m_menu->addActions(m_menuActions);
    }
    return m_menu;
}

QAction *TQMXProblemPanel::menuAction(const QString &text) const
{
    // The match is exact, including upper and lower case, and the first hit wins; an unknown text
    // gives null, which the caller has to expect.
    for (QAction *a : m_menuActions)
        if (a->text() == text)
            return a;
    return nullptr;
}

QWidget *TQMXProblemPanel::bottomBar() const { return m_bottom; }

QColor TQMXProblemPanel::FormColor() const { return palette().color(QPalette::Window); }

void TQMXProblemPanel::resizeEvent(QResizeEvent *e)
{
    TQMXProblemPanelBase::resizeEvent(e);
    LayoutForm();
}

void TQMXProblemPanel::SetStatsText(const QString &text)
{
    // The whole text is kept apart from the label, which may hold only a shortened form. Each
    // layout measures and shortens from this copy, so the text comes back in full when the bar
    // grows.
    m_statsText = text;
    PlaceTopBar();
}

// Measures the parts that are meant to show, lets PlanTopBar share out the width, and applies the
// spans it returns. Code that changes a text, a shown flag or the state of the submit button or
// result picture must call this again, or the bar keeps its old arrangement.
void TQMXProblemPanel::PlaceTopBar()
{
    if (!m_topPanel)
        return;
    // Whole pixels that hold the text (an advance rounded down would clip
    // or elide its last fraction).
    const auto textWidth = [](bool shows, const QLabel *l, const QString &text) {
        // A part that is off or has no text is reported as -1, which keeps it apart from a part of
        // width 0. A text 54.2 pixels wide is reported as 55.
        return shows && !text.isEmpty() ? int(std::ceil(QFontMetricsF(l->font()).horizontalAdvance(text))) : -1;
    };
    TTopBarParts parts;
    parts.Width = m_topPanel->width();
    parts.Count = textWidth(m_topShows.Count, m_curQuestion, m_curQuestion->text());
    parts.Completed = textWidth(m_topShows.Completed, m_completed, m_completed->text());
    if (m_topShows.Points) {
        parts.PossibleCaption = textWidth(true, m_possibleCaption, m_possibleCaption->text());
        // An empty value would measure -1; raising it to 0 keeps the value in the plan next to its
        // caption, with no width of its own. The remaining points are treated alike.
        parts.Possible = std::max(0, textWidth(true, m_possible, m_possible->text()));
        parts.RemainingCaption = textWidth(true, m_remainingCaption, m_remainingCaption->text());
        parts.Remaining = std::max(0, textWidth(true, m_remaining, m_remaining->text()));
    }
    parts.Stats = textWidth(m_topShows.Stats, m_stats, m_statsText);
    // isHidden tells whether the button itself was hidden. isVisible would also be false while the
    // panel is not yet on screen, and the layouts done before that would leave the button out.
    parts.Submit = m_submitHomework->isHidden() ? -1 : m_submitHomework->LeastWidth();
    parts.Result = !m_result->isHidden();
    const TTopBarPlan plan = PlanTopBar(parts);
    // Only the horizontal place comes from the plan; the top edge and height stay as they were set
    // when the widget was built. A span that is not shown hides its widget and leaves its geometry
    // untouched.
    const auto place = [](QWidget *w, const TBarSpan &span) {
        w->setVisible(span.Shown());
        if (span.Shown())
            w->setGeometry(span.x, w->y(), span.width, w->height());
    };
    place(m_curQuestion, plan.Count);
    place(m_completed, plan.Completed);
    place(m_possibleCaption, plan.PossibleCaption);
    place(m_possible, plan.Possible);
    place(m_remainingCaption, plan.RemainingCaption);
    place(m_remaining, plan.Remaining);
    place(m_mouseOver, plan.PointsArea);
    place(m_stats, plan.Stats);
    // The button and the result picture are only moved here. Whether they show is decided
    // elsewhere and was an input to the plan.
    if (plan.Submit.Shown())
        m_submitHomework->setGeometry(plan.Submit.x, TopBarDesign::ButtonTop, plan.Submit.width, m_submitHomework->height());
    if (plan.Result.Shown())
        m_result->move(plan.Result.x, TopBarDesign::ButtonTop);
    // The worth and the banner are elided to their room, now, after every
    // layout; their tips hold them whole.
    const QString stats = m_stats->fontMetrics().elidedText(m_statsText, Qt::ElideRight, std::max(0, plan.Stats.width));
    m_stats->setText(stats);
    m_stats->setToolTip(stats == m_statsText ? QString() : m_statsText);
    m_banner->setGeometry(plan.Banner.x, m_banner->y(), plan.Banner.width, m_banner->height());
    // The title is cut afresh from the full text on each layout; cutting the label's current text
    // would lose more of it each time and never restore it.
    m_banner->setText(m_banner->fontMetrics().elidedText(m_bannerTitle, Qt::ElideRight, plan.Banner.width));
}

// Stacks the form from both ends: the top border and top panel downwards, the bottom border and
// bottom bar upwards, and the main frame in what is left. Run it again after anything that changes
// a bar's height or visibility or the status text, since the heights below depend on them.
void TQMXProblemPanel::LayoutForm()
{
    if (!m_bottom)
        return;
    const int w = width(), h = height();
    const int rightWidth = m_right->width() > 0 ? m_right->width() : kRightWidth;
    m_left->setGeometry(0, 0, kLeftWidth, h);
    m_right->setGeometry(w - rightWidth, 0, rightWidth, h);
    const int formLeft = kLeftWidth;
    const int formWidth = std::max(0, w - kLeftWidth - rightWidth);
    int y = 0;
    m_topBorder->setGeometry(formLeft, y, formWidth, kTopBorder);
    y += kTopBorder;
    if (!m_topPanel->isHidden()) {
        m_topPanel->setGeometry(formLeft, y, formWidth, kTopPanel);
        y += kTopPanel;
    }
    PlaceTopBar();
    const int bottomHeight = m_navigatorShown ? 45 : 33;
    const int borderHeight = m_bottomBorder->isHidden() ? 0 : 12;
    // At height 560 with the top panel and bottom border shown and no navigator, y is 40 and the
    // bar starts at 560 - 12 - 33 = 515, leaving the frame 475 pixels. In a form too low for this
    // the bar stays below the top parts and the frame shrinks to nothing.
    const int bottomTop = std::max(y, h - borderHeight - bottomHeight);
    m_mainFrame->setGeometry(formLeft, y, formWidth, std::max(0, bottomTop - y));
    // Two pixels go to the frame's painted line, one on each side. The children start at 1, 1 for
    // the same reason; at 0, 0 they would cover the line.
    const int innerW = std::max(0, formWidth - 2), innerH = std::max(0, bottomTop - y - 2);
    // The status line wraps where the panel is too narrow for it, and the
    // band under the problem grows by its lines: the student reads the
    // whole instruction at any width.
    const int statusW = std::max(0, innerW - 12);
    const int statusH = std::max(14, m_status->text().isEmpty() ? 14 : m_status->heightForWidth(statusW));
    // The band is the status height plus 4 pixels: 18 for a line of 14, 32 for a text 28 high. It
    // is capped at the inner height so that the display area above it cannot get a negative
    // height.
    const int band = std::min(innerH, kBottomWhite - 14 + statusH);
    m_main->setGeometry(1, 1, innerW, std::max(0, innerH - band));
    m_bottomWhite->setGeometry(1, 1 + std::max(0, innerH - band), innerW, band);
    m_status->resize(statusW, statusH);
    m_bottom->setGeometry(formLeft, bottomTop, formWidth, bottomHeight);
    m_bottomBorder->setGeometry(formLeft, bottomTop + bottomHeight, formWidth, borderHeight);
    // The palettes stand beside the problem frame's top: the drawing tools
    // first, the symbols under them when both show.
    TfrmGraphPalette *tools = GraphPalette();
    // The palettes are children of the right panel, which starts at the top of the form, so y
    // means the same height there as in the form.
    if (tools)
        tools->move(0, y + 10);
    // Hidden drawing tools take no room: the symbols then move up to the place the tools would
    // have had.
    if (TfrmToolPalette *palette = ToolPalette())
        palette->move(0, tools && tools->isVisible() ? tools->y() + tools->height() : y + 10);
    // Setting an unchanged geometry raises no resize, so the bar's contents are placed here
    // explicitly; otherwise a layout that keeps the bar's size would leave them where they were.
    PlaceBottomBar();
}

TQMXProblem *TQMXProblemPanel::CreateProblem()
{
    TQMXProblem *p = TQMXProblemPanelBase::CreateProblem();
    // The base class makes the problem; only the look of its frames is adjusted, before the caller
    // gets it.
    p->DisplaySettings.ShowFrameBorders = true;
    p->DisplaySettings.FrameBevelColor = RGBColor(195, 189, 213);
    p->DisplaySettings.MarkerOffset = 10;
    return p;
}

TfrmToolPalette *TQMXProblemPanel::CreateToolPalette()
{
    auto *palette = new TfrmToolPalette(m_right);
    // Creation may come between two layouts, so the palette gets a usable place at once: 10 pixels
    // below the frame's top, or 10 from the top while there is no frame. The next LayoutForm
    // corrects it.
    palette->move(0, (m_mainFrame ? m_mainFrame->y() : 0) + 10);
    return palette;
}

TfrmGraphPalette *TQMXProblemPanel::CreateGraphPalette()
{
    auto *palette = new TfrmGraphPalette(m_right);
    palette->move(0, (m_mainFrame ? m_mainFrame->y() : 0) + 10);
    // The drawing tools start hidden, and LayoutForm gives their place to the symbols until they
    // are shown. Showing them therefore needs a new layout, or the two palettes overlap.
    palette->hide();
    return palette;
}

TQMXProblemPanel *MakeProblemPanel(QWidget *parent)
{
    auto *panel = new TQMXProblemPanel(parent);
    // Init runs once the object is complete, so virtual calls made from it reach this class's
    // overrides, which they would not do from a base class constructor.
    panel->Init();
    return panel;
}
