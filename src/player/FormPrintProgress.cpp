/*
 * Builds a fixed-size progress dialog and updates its count and bar on request. The caller drives
 * it through SetProgress and looks at Cancelled, which the Cancel button and Escape merely set.
 */
#include "player/FormPrintProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

TfrmPrintLoadProgress::TfrmPrintLoadProgress(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPrintLoadProgress"));
    setWindowTitle(QStringLiteral("Building Printout"));
    // A dialog frame without the title bar's buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(312, 104);
    Label1 = new QLabel(QStringLiteral("Loading question data.  Please Wait."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 12, 200, 16);
    lblNumber = new QLabel(QStringLiteral("1 of 20"), this);
    lblNumber->setObjectName(QStringLiteral("lblNumber"));
    lblNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblNumber->setGeometry(212, 12, 88, 16);
    barProgress = new QProgressBar(this);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    barProgress->setRange(0, 100);
    barProgress->setTextVisible(false);
    barProgress->setGeometry(12, 36, 288, 18);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(118, 66, 75, 25);
    // The click sets a flag and nothing more, and it arrives only when the loading code lets
    // events be processed.
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // Centring relies on the fixed size set above. Without an owner the position is left to the
    // window system.
    if (const QScreen *screen = owner ? owner->screen() : nullptr)
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmPrintLoadProgress::SetProgress(int current, int total)
{
    lblNumber->setText(QStringLiteral("%1 of %2").arg(current).arg(total));
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty list gets a maximum
    // of 1 and a value of 0. A count of 25 out of 20 is clamped to a full bar.
    barProgress->setMaximum(std::max(total, 1));
    barProgress->setValue(std::clamp(current, 0, std::max(total, 1)));
    lblNumber->repaint();
    barProgress->repaint();
}
