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

QFont uiFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

QLabel *label(QWidget *parent, const char *name, int x, int y, bool bold = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(uiFont(11, bold));
    l->move(x, y - 2);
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
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// The top bar's picture: a light rounded band behind the banner and labels.
class TTopBarPicture : public QWidget
{
public:
    explicit TTopBarPicture(QWidget *parent) : QWidget(parent) { resize(561, 24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool test = property("testPicture").toBool(); // picture 1 in tests
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, test ? QColor(250, 253, 255) : QColor(255, 253, 246));
        g.setColorAt(1, test ? QColor(200, 222, 240) : QColor(228, 218, 192));
        p.setPen(QColor(160, 170, 180));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

// The arrow marker the problem moves beside the focused answer.
class TArrowMarker : public QWidget
{
public:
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
    LayoutForm();
    UpdateNavigator();
}

void TQMXProblemPanel::BuildTopPanel()
{
    m_topPanel = chrome(new QWidget(this));
    m_topPanel->setObjectName(QStringLiteral("pnlTopPanel"));
    m_topPicture = new TTopBarPicture(m_topPanel);
    m_topPicture->move(0, 6);
    m_banner = label(m_topPanel, "lblBanner", 9, 12, true);
    m_banner->resize(200, 16);
    m_curQuestion = label(m_topPanel, "lblCurQuestion", 208, 12);
    m_curQuestion->resize(54, 16);
    m_curQuestion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_completed = label(m_topPanel, "lblCompleted", 274, 12);
    m_completed->resize(230, 16);
    m_points[0] = label(m_topPanel, "lblPossibleCaption", 276, 12, true);
    m_points[0]->setText(QStringLiteral("Possible Points:"));
    m_points[1] = label(m_topPanel, "lblPossible", 370, 12);
    m_points[2] = label(m_topPanel, "lblRemainingCaption", 413, 12, true);
    m_points[2]->setText(QStringLiteral("Points Remaining:"));
    m_points[3] = label(m_topPanel, "lblRemaining", 519, 12);
    for (QLabel *l : m_points)
        l->adjustSize();
    m_mouseOver = new QWidget(m_topPanel);
    m_mouseOver->setObjectName(QStringLiteral("lblMouseOver"));
    m_mouseOver->setGeometry(264, 8, 297, 25);
    m_mouseOver->installEventFilter(this);
    m_stats = label(m_topPanel, "lblStats", 514, 12);
    m_stats->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_submitHomework = new TPictureButton(QStringLiteral("Submit Homework"), m_topPanel);
    m_submitHomework->setObjectName(QStringLiteral("btnSubmitHomework"));
    m_submitHomework->hide();
    connect(m_submitHomework, &QAbstractButton::clicked, this, [this] {
        if (OnSubmitHomework)
            OnSubmitHomework();
    });
    m_result = new TResultPicture(m_topPanel);
    m_result->setObjectName(QStringLiteral("imgResult"));
    for (QLabel *l : {m_completed, m_curQuestion, m_stats, m_points[0], m_points[1], m_points[2], m_points[3]})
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
        PlaceActionButtons(); // and the navigator, whose room ends at the buttons
        PlaceArrowStrip();
    };
    for (int i = 0; i < PanelButtonCount; ++i) {
        const auto b = TPanelButton(i);
        auto *button = new TPictureButton(PanelButtonCaption(b), m_bottom);
        button->setObjectName(PanelButtonName(b));
        if (b == TPanelButton::SimilarExercise)
            button->resize(127, 27);
        button->hide();
        connect(button, &QAbstractButton::clicked, this, [this, b] { ButtonClicked(b); });
        m_buttons[size_t(i)] = button;
    }
    m_aideLeft = new TAideEdge(true, m_bottom);
    m_aideRight = new TAideEdge(false, m_bottom);
    struct Aide {
        const char *name, *hint, *command;
    };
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
    m_prefsAction = action(QStringLiteral("Preferences"));
    m_varsAction = action(QStringLiteral("Show Variables"));
    m_sepAction = action(QString());
    m_sepAction->setSeparator(true);
    QAction *about = action(QStringLiteral("About"));
    connect(m_prefsAction, &QAction::triggered, this, [this] { Guarded([this] { Preferences(); }); });
    connect(m_varsAction, &QAction::triggered, this, [this] { Guarded([this] { ShowVariables(); }); });
    connect(about, &QAction::triggered, this, [this] {
        Guarded([this] { About(QGuiApplication::queryKeyboardModifiers(), m_rightShift); });
    });
}

QMenu *TQMXProblemPanel::popupMenu() const
{
    if (!m_menu) {
        m_menu = new QMenu(const_cast<TQMXProblemPanel *>(this));
        m_menu->setObjectName(QStringLiteral("PopupMenu"));
        m_menu->addActions(m_menuActions);
    }
    return m_menu;
}

QAction *TQMXProblemPanel::menuAction(const QString &text) const
{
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
    m_statsText = text;
    PlaceStats();
}

void TQMXProblemPanel::PlaceStats()
{
    constexpr int kCountX = 208, kCompletedX = 274;
    const int formWidth = m_submitHomework->x() + 35 + 145;
    const int right = m_submitHomework->isHidden() ? formWidth - 40 : m_submitHomework->x() - kBarGap;
    m_stats->setGeometry(std::max(0, right - 300), 10, std::clamp(right, 0, 300), 16);
    m_curQuestion->move(kCountX, m_curQuestion->y());
    m_completed->move(kCompletedX, m_completed->y());
    m_stats->setText(m_statsText);
    m_stats->setToolTip(QString());
    if (m_stats->isHidden() || m_statsText.isEmpty())
        return;
    // The rightmost text of the question count must end short of where the
    // right-aligned worth begins.
    const int textLeft = std::max(m_stats->x(), right - m_stats->fontMetrics().horizontalAdvance(m_statsText));
    int countRight = m_curQuestion->isHidden() ? -1 : m_curQuestion->geometry().right();
    if (!m_completed->isHidden() && !m_completed->text().isEmpty())
        countRight = m_completed->geometry().right();
    if (countRight < 0 || countRight + kBarGap < textLeft)
        return;
    // Move the count left, as far as the banner's place, then elide the worth.
    const int shift = std::min(countRight + kBarGap - textLeft + 1, std::max(0, kCountX - m_banner->x()));
    m_curQuestion->move(kCountX - shift, m_curQuestion->y());
    m_completed->move(kCompletedX - shift, m_completed->y());
    countRight -= shift;
    const int left = std::max(m_stats->x(), countRight + kBarGap + 1);
    m_stats->setGeometry(left, 10, std::max(0, right - left), 16);
    const QString shown = m_stats->fontMetrics().elidedText(m_statsText, Qt::ElideRight, m_stats->width());
    if (shown != m_statsText) {
        m_stats->setText(shown);
        m_stats->setToolTip(m_statsText);
    }
}

int TQMXProblemPanel::TopBarRoomEnd(int from, std::initializer_list<const QWidget *> skip) const
{
    int right = std::min(m_topPicture->geometry().right() + 1, m_topPanel->width()) - kBarGap;
    for (QObject *child : m_topPanel->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w == m_topPicture || w == m_mouseOver || w->isHidden() || std::find(skip.begin(), skip.end(), w) != skip.end())
            continue;
        int left = w->x();
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->text().isEmpty())
                continue;
            if (l->alignment() & Qt::AlignRight)
                left = l->x() + l->width() - l->fontMetrics().horizontalAdvance(l->text());
        }
        if (left >= from)
            right = std::min(right, left - kBarGap);
    }
    return right;
}

void TQMXProblemPanel::PlacePoints()
{
    // Where the captions stand at the design width (793).
    constexpr int kPossibleX = 276, kPossibleValueX = 370, kRemainingX = 413, kRemainingValueX = 519;
    constexpr int kMouseOverX = 264, kMouseOverWidth = 297;
    constexpr int kValueGap = 5; // from a caption to its figure
    QLabel *possible = m_points[0], *remaining = m_points[2];
    // A caption at x and its figure after it, no nearer than valueX, as wide
    // as its text and on the caption's line (same top and height, so the
    // texts share a baseline); returns where the figure ends.
    auto placePair = [](QLabel *caption, QLabel *value, int x, int valueX) {
        caption->move(x, caption->y());
        value->setGeometry(std::max(valueX, x + caption->width() + kValueGap), caption->y(), value->sizeHint().width(),
                           caption->height());
        return value->geometry().right() + 1;
    };
    // Both pairs, `shift` left of their design places.
    auto placeBoth = [&](int shift) {
        const int end = placePair(possible, m_points[1], kPossibleX - shift, kPossibleValueX - shift);
        return placePair(remaining, m_points[3], std::max(kRemainingX - shift, end + kBarGap), kRemainingValueX - shift);
    };
    const int end = placeBoth(0);
    m_mouseOver->setGeometry(kMouseOverX, 8, kMouseOverWidth, 25);
    if (remaining->isHidden())
        return;
    // Where the bar ends before them, the points move left into the banner's
    // room (up to the question count where it shows); where that is not
    // enough, "Possible Points" gives way (the hover details keep it) and
    // "Points Remaining" takes its place.
    const int right = TopBarRoomEnd(kPossibleX, {m_banner, possible, m_points[1], remaining, m_points[3]});
    const int countRight = m_curQuestion->isHidden() ? -1 : m_curQuestion->geometry().right();
    const int leftmost = std::max(m_banner->x(), countRight + 1 + kBarGap);
    const int shift = std::clamp(end - right, 0, std::max(0, kPossibleX - leftmost));
    const bool both = shift == 0 ? end <= right : placeBoth(shift) <= right;
    possible->setVisible(both);
    m_points[1]->setVisible(both);
    if (!both)
        placePair(remaining, m_points[3], kPossibleX - shift, 0);
    const int hoverX = kMouseOverX - shift;
    m_mouseOver->setGeometry(hoverX, 8, std::clamp(right + kBarGap - hoverX, 0, kMouseOverWidth), 25);
}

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
    // Anchored to the top bar's right edge, as at design width 793.
    m_submitHomework->move(formWidth - 35 - 145, 4);
    m_result->move(formWidth - 4 - 23, 4);
    PlaceStats();
    PlacePoints();
    const int bottomHeight = m_navigatorShown ? 45 : 33;
    const int borderHeight = m_bottomBorder->isHidden() ? 0 : 12;
    const int bottomTop = std::max(y, h - borderHeight - bottomHeight);
    m_mainFrame->setGeometry(formLeft, y, formWidth, std::max(0, bottomTop - y));
    const int innerW = std::max(0, formWidth - 2), innerH = std::max(0, bottomTop - y - 2);
    // The status line wraps where the panel is too narrow for it, and the
    // band under the problem grows by its lines: the student reads the
    // whole instruction at any width.
    const int statusW = std::max(0, innerW - 12);
    const int statusH = std::max(14, m_status->text().isEmpty() ? 14 : m_status->heightForWidth(statusW));
    const int band = std::min(innerH, kBottomWhite - 14 + statusH);
    m_main->setGeometry(1, 1, innerW, std::max(0, innerH - band));
    m_bottomWhite->setGeometry(1, 1 + std::max(0, innerH - band), innerW, band);
    m_status->resize(statusW, statusH);
    m_bottom->setGeometry(formLeft, bottomTop, formWidth, bottomHeight);
    m_bottomBorder->setGeometry(formLeft, bottomTop + bottomHeight, formWidth, borderHeight);
    // The palettes stand beside the problem frame's top: the drawing tools
    // first, the symbols under them when both show.
    TfrmGraphPalette *tools = GraphPalette();
    if (tools)
        tools->move(0, y + 10);
    if (TfrmToolPalette *palette = ToolPalette())
        palette->move(0, tools && tools->isVisible() ? tools->y() + tools->height() : y + 10);
    PlaceActionButtons(); // and the navigator, whose room ends at the buttons
    PlaceArrowStrip();
    PlaceBanner();
}

void TQMXProblemPanel::PlaceBanner()
{
    // The banner reaches from its place to the first thing shown right of it
    // in the top bar, within the bar's picture and the panel; the title is
    // elided to that width now, after every layout, never to an older one.
    const int right = TopBarRoomEnd(m_banner->x(), {m_banner});
    const int width = std::max(0, right - m_banner->x());
    m_banner->resize(width, m_banner->height());
    m_banner->setText(m_banner->fontMetrics().elidedText(m_bannerTitle, Qt::ElideRight, width));
}

TQMXProblem *TQMXProblemPanel::CreateProblem()
{
    TQMXProblem *p = TQMXProblemPanelBase::CreateProblem();
    p->DisplaySettings.ShowFrameBorders = true;
    p->DisplaySettings.FrameBevelColor = RGBColor(195, 189, 213);
    p->DisplaySettings.MarkerOffset = 10;
    return p;
}

TfrmToolPalette *TQMXProblemPanel::CreateToolPalette()
{
    auto *palette = new TfrmToolPalette(m_right);
    palette->move(0, (m_mainFrame ? m_mainFrame->y() : 0) + 10);
    return palette;
}

TfrmGraphPalette *TQMXProblemPanel::CreateGraphPalette()
{
    auto *palette = new TfrmGraphPalette(m_right);
    palette->move(0, (m_mainFrame ? m_mainFrame->y() : 0) + 10);
    palette->hide();
    return palette;
}

TQMXProblemPanel *MakeProblemPanel(QWidget *parent)
{
    auto *panel = new TQMXProblemPanel(parent);
    panel->Init();
    return panel;
}
