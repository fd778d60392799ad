// The progress form the panel shows while it loads the items of a list for
// printing: "n of m", a bar, and a Cancel button that the loading loop reads
// between items. The print engine hides it once the pages are built.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmPrintLoadProgress : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPrintLoadProgress(QWidget *owner = nullptr);

    // Shows "current of total" and moves the bar; both repaint at once, so
    // the form is current while the caller keeps the thread busy.
    void SetProgress(int current, int total);
    // Cancel was pressed; the form does not close itself.
    bool Cancelled = false;

    QLabel *Label1 = nullptr;
    QLabel *lblNumber = nullptr;
    QProgressBar *barProgress = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnCancelClick() { Cancelled = true; }

protected:
    // Escape counts as Cancel; the caller still closes the form.
    void reject() override { btnCancelClick(); }
};
