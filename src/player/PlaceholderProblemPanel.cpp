/*
 * Keeps settings in a hash and paints a banner, the version and a status line in place of a
 * problem. Changing a setting or the status schedules a repaint, and painting reads both back. The
 * player operations all end in one helper that throws an automation error, so callers must expect
 * an exception rather than a result.
 */
#include "PlaceholderProblemPanel.h"

#include "platform/com/Dispatch.h"

#include <QPainter>

const char *const TPlaceholderProblemPanel::kPanelUnavailable = "The problem panel is not available in this build.";

TPlaceholderProblemPanel::TPlaceholderProblemPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PlaceholderProblemPanel"));
    // Without this Qt would not fill the child widget with the Window colour set below.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    setPalette(p);
}

QVariant TPlaceholderProblemPanel::setting(const QString &name, const QVariant &def) const
{
    // Keys are lower-cased here and on insert, so "TimeLimit" and "timelimit" name one entry.
    return m_settings.value(name.toLower(), def);
}

void TPlaceholderProblemPanel::setSetting(const QString &name, const QVariant &value)
{
    m_settings.insert(name.toLower(), value);
    // The banner title is itself a setting, so a change may alter the picture; Qt merges repeated
    // requests into one paint.
    update();
}

void TPlaceholderProblemPanel::setStatusText(const QString &text)
{
    m_status = text;
    update();
}

void TPlaceholderProblemPanel::unavailable() { throw EAutomationError(QString::fromLatin1(kPanelUnavailable)); }

void TPlaceholderProblemPanel::OpenGuidedSolution(bool) { unavailable(); }
void TPlaceholderProblemPanel::OpenSampleProblem() { unavailable(); }
void TPlaceholderProblemPanel::OpenExercise() { unavailable(); }
// No return value is needed, because unavailable() is declared noreturn.
int TPlaceholderProblemPanel::GetMediaCount(const QString &) { unavailable(); }
QString TPlaceholderProblemPanel::GetMedia(const QString &, int) { unavailable(); }
void TPlaceholderProblemPanel::SubmitTest(bool) { unavailable(); }
void TPlaceholderProblemPanel::ShowVariables() { unavailable(); }
void TPlaceholderProblemPanel::RevealAnswers() { unavailable(); }
void TPlaceholderProblemPanel::RecordCurrentAnswer() { unavailable(); }
bool TPlaceholderProblemPanel::NeedsCompletionWarning() { unavailable(); }
bool TPlaceholderProblemPanel::ConfirmIncomplete(bool) { unavailable(); }
void TPlaceholderProblemPanel::PrintFull(int) { unavailable(); }
void TPlaceholderProblemPanel::StartOver() { unavailable(); }
void TPlaceholderProblemPanel::GoToItem(int) { unavailable(); }
void TPlaceholderProblemPanel::ShowGuidedSolution(const QString &) { unavailable(); }
void TPlaceholderProblemPanel::ShowSampleProblemFile(const QString &, const QString &) { unavailable(); }

void TPlaceholderProblemPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect().adjusted(12, 12, -12, -12);
    p.setPen(QColor(0x40, 0x40, 0x40));
    QFont f = font();
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    const QString banner = setting(QStringLiteral("BannerTitle")).toString();
    p.drawText(r, Qt::AlignTop | Qt::AlignLeft, banner.isEmpty() ? QStringLiteral("QuillbrightX") : banner);
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    QString text = QStringLiteral("Version %1\n\nProblem panel placeholder: this build does not play problems yet.")
                       .arg(VersionText);
    // Appended after arg() has run, so a "%1" within the status stays as written.
    if (!m_status.isEmpty())
        text += QStringLiteral("\n") + m_status;
    // Starts 36 pixels below the banner's top, 48 from the widget's edge, clearing the 20-pixel
    // title.
    p.drawText(r.adjusted(0, 36, 0, 0), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, text);
}
