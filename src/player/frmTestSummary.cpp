/*
 * Shows the result of a test on one of two stacked pages: a grid of captioned figures, or a notice
 * that the assignment was already handed in. The constructor builds both pages once, and
 * afterwards ShowFigures and ShowHandedIn fill in values or switch pages. The caption text ties
 * the parts together: addRow names each value label after its caption, and ShowFigures and Value
 * find the label by that name. Rows that do not apply to a test are hidden, not removed, and Value
 * reports them as empty.
 */
#include "player/frmTestSummary.h"

#include "player/QMXReviewSummary.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

const char *const TfrmTestSummary::kHandedInTitle = "This assignment has already been handed in.  ";
const char *const TfrmTestSummary::kHandedInText =
    "None of the work you have done on this version of the assignment has been saved.  \r\n\r\n"
    "Please close this browser window and log in again to continue working.\r\n \r\n";
const char *const TfrmTestSummary::kEssayNote = "Essay questions are not yet graded.";

namespace {

// The order here is the order of the rows, and "Score:" must stay first because addRow puts the
// essay note beside row 0. The captions also serve as lookup keys, colon included: each one
// ShowFigures sets must appear here with the same spelling, as it uses the label it finds without
// a check.
const char *const kCaptions[] = {"Score:",          "# of Questions:", "Correct:", "Incorrect:", "Incomplete:",
                                 "Partial Credit:", "Ungraded:",       "Date:",    "Time Spent:"};

QFont arial(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Texts of the system keep their CR LF line ends; a label breaks at LF.
QString lines(const char *text) { return QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

} // namespace

TfrmTestSummary::TfrmTestSummary(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTestSummary"));
    // A child widget does not paint its own background by default; without this the white of the
    // palette would not show.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setFont(arial(13));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    auto *title = new QLabel(QStringLiteral("Test Summary"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFont(arial(19, true));
    layout->addWidget(title);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    m_figures = new QWidget(m_pages);
    m_figures->setObjectName(QStringLiteral("pgFigures"));
    auto *figuresLayout = new QVBoxLayout(m_figures);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(6);
    // Must exist before the rows are added, since the first addRow call places it in the score's
    // cell.
    m_essayNote = new QLabel(QString::fromLatin1(kEssayNote), m_figures);
    m_essayNote->setObjectName(QStringLiteral("lblEssayNote"));
    m_essayNote->setStyleSheet(QStringLiteral("color: red;"));
    for (const char *caption : kCaptions)
        addRow(caption);
    // The third column takes the spare width, which keeps the values close to their captions.
    m_grid->setColumnStretch(2, 1);
    figuresLayout->addLayout(m_grid);
    figuresLayout->addStretch(1);
    // The first page added to a stack becomes the current one, so the figures page, still without
    // values, is what shows until a method switches.
    m_pages->addWidget(m_figures);

    m_handedIn = new QWidget(m_pages);
    m_handedIn->setObjectName(QStringLiteral("pgHandedIn"));
    auto *handedLayout = new QVBoxLayout(m_handedIn);
    handedLayout->setContentsMargins(0, 0, 0, 0);
    auto *handedTitle = new QLabel(lines(kHandedInTitle), m_handedIn);
    handedTitle->setObjectName(QStringLiteral("lblHandedIn"));
    handedTitle->setStyleSheet(QStringLiteral("color: red;"));
    handedTitle->setFont(arial(13, true));
    auto *handedText = new QLabel(lines(kHandedInText), m_handedIn);
    handedText->setObjectName(QStringLiteral("lblHandedInText"));
    handedText->setWordWrap(true);
    handedLayout->addWidget(handedTitle);
    handedLayout->addWidget(handedText);
    handedLayout->addStretch(1);
    m_pages->addWidget(m_handedIn);
}

QLabel *TfrmTestSummary::addRow(const char *caption)
{
    const int row = m_rows++;
    auto *name = new QLabel(QString::fromLatin1(caption), m_figures);
    name->setProperty("caption", true);
    auto *value = new QLabel(m_figures);
    // This name is the key by which ShowFigures and Value find the label.
    value->setObjectName(QStringLiteral("value:") + QString::fromLatin1(caption));
    value->setTextFormat(Qt::PlainText); // dates come from the server
    value->setFont(arial(13, true));
    // Links the value to its caption, so that ShowFigures can hide or show the two as a pair.
    value->setProperty("captionLabel", QVariant::fromValue<QWidget *>(name));
    m_grid->addWidget(name, row, 0);
    if (row == 0) {
        // The essay note stands 15 pixels right of the score.
        auto *cell = new QHBoxLayout;
        cell->setSpacing(15);
        cell->addWidget(value);
        cell->addWidget(m_essayNote);
        cell->addStretch(1);
        // The cell spans the stretching column too, so the note beside the score does not widen
        // the column of values.
        m_grid->addLayout(cell, row, 1, 1, 2);
    } else {
        m_grid->addWidget(value, row, 1);
    }
    return value;
}

void TfrmTestSummary::ShowFigures(const TQMXReviewSummary &s)
{
    // Sets a value and shows or hides its whole row. "Ungraded:" appears only for a test with
    // essays; "Partial Credit:" appears with essays, when partial credit is allowed, or when some
    // answer was partially correct. Visibility is set on each call, so a row hidden for one
    // summary can return for the next.
    auto set = [this](const char *caption, const QString &text, bool shown = true) {
        auto *value = m_figures->findChild<QLabel *>(QStringLiteral("value:") + QString::fromLatin1(caption));
        value->setText(text);
        value->setVisible(shown);
        if (QWidget *name = value->property("captionLabel").value<QWidget *>())
            name->setVisible(shown);
    };
    set("Score:", s.ScoreText());
    set("# of Questions:", QString::number(s.Questions));
    set("Correct:", QString::number(s.Correct));
    set("Incorrect:", QString::number(s.Incorrect));
    set("Incomplete:", QString::number(s.Incomplete));
    set("Partial Credit:", QString::number(s.PartiallyCorrect), s.HasEssays || s.PartiallyCorrect > 0 || s.PartialCredit);
    set("Ungraded:", QString::number(s.Ungraded), s.HasEssays);
    set("Date:", s.Date);
    set("Time Spent:", TQMXReviewSummary::FormatDuration(s.TimeSpent));
    // Essays alone are not enough: once none is left ungraded, the "Ungraded:" row still shows its
    // 0 but the note goes.
    m_essayNote->setVisible(s.HasEssays && s.Ungraded > 0);
    // Brings the figures back if the handed-in notice was showing.
    m_pages->setCurrentWidget(m_figures);
}

// The figures stay in their labels, so Value still answers while the notice is up.
void TfrmTestSummary::ShowHandedIn() { m_pages->setCurrentWidget(m_handedIn); }

bool TfrmTestSummary::HandedInShown() const { return m_pages->currentWidget() == m_handedIn; }

QString TfrmTestSummary::Value(const QString &caption) const
{
    // The caption is given with its colon, as in "Score:". An unknown caption and a hidden row
    // both give an empty string. The test is isHidden() and not isVisible(), because a label on a
    // page that is not current is invisible without having been hidden itself.
    auto *value = m_figures->findChild<QLabel *>(QStringLiteral("value:") + caption);
    return value && !value->isHidden() ? value->text() : QString();
}
