#include "platform/ui/UiService.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(UiService, ScriptedAnswersInOrderThenDefaults)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    ui.queueAnswer(mrRetry);
    ui.queueAnswer(1);

    EXPECT_EQ(Ui::service().messageDlg("Download failed", MsgKind::Error, MsgButtons(mbRetry) | mbCancel), mrRetry);
    EXPECT_EQ(Ui::service().choiceDlg("Post failed", "Results", {"Try Later", "Retry"}), 1);
    // Script exhausted: Cancel where offered, else OK; a choice's default index.
    EXPECT_EQ(Ui::service().messageDlg("again", MsgKind::Error, MsgButtons(mbRetry) | mbCancel), mrCancel);
    EXPECT_FALSE(Ui::service().confirm("Start over?"));
    EXPECT_EQ(Ui::service().choiceDlg("x", "y", {"A", "B"}, 1), 1);

    ASSERT_EQ(ui.requests().size(), 5);
    EXPECT_EQ(ui.requests()[1].choices, (QStringList{"Try Later", "Retry"}));
    EXPECT_EQ(ui.texts().first(), "Download failed");
}

TEST(UiService, ModalFormsGetTheirHandler)
{
    ScriptedUiService ui;
    ScopedUiService scope(&ui);
    QDialog dialog;
    dialog.setObjectName("frmPopupMsg");
    dialog.setWindowTitle("Feedback");
    ui.queueModal([](QDialog *d) { return d->objectName() == "frmPopupMsg" ? 123 : 0; });
    EXPECT_EQ(Ui::service().execModal(&dialog), 123);
    EXPECT_EQ(Ui::service().execModal(&dialog), mrCancel);
    EXPECT_EQ(ui.requests()[0].dialogClass, "QDialog");
    EXPECT_EQ(ui.requests()[0].caption, "Feedback");
}

TEST(UiService, LiveServiceShowsTextPlainAndMapsButtons)
{
    // The live box must not interpret markup from server or exception texts.
    QtUiService live;
    QString seenText;
    Qt::TextFormat seenFormat = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenFormat = box->textFormat();
        box->button(QMessageBox::Retry)->click();
    });
    const int r = live.messageDlg("<b>ERROR</b>", MsgKind::Error, MsgButtons(mbRetry) | mbCancel, "t", nullptr);
    EXPECT_EQ(r, mrRetry);
    EXPECT_EQ(seenText, "<b>ERROR</b>");
    EXPECT_EQ(seenFormat, Qt::PlainText);
}

// The live save dialog: a name typed without a suffix is saved with the
// default one, a name with a suffix of its own keeps it, and a cancelled
// dialog gives no path.
TEST(UiService, LiveSaveDialogAddsTheDefaultSuffixToATypedName)
{
    QTemporaryDir dir;
    struct Case {
        const char *typed; // nullptr: cancelled
        const char *saved;
    };
    const Case cases[] = {{"table", "table.csv"}, {"table.txt", "table.txt"}, {nullptr, nullptr}};
    for (const Case &c : cases) {
        QtUiService live;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no file dialog";
                if (QWidget *other = QApplication::activeModalWidget())
                    other->close();
                return;
            }
            if (!c.typed) {
                dialog->reject();
                return;
            }
            dialog->setDirectory(dir.path());
            // Typed into the dialog's name box, as the student does.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "no name box";
                dialog->reject();
                return;
            }
            name->setText(QLatin1String(c.typed));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const QString path = live.saveFileName(QStringLiteral("Save Table"), QStringLiteral("CSV files (*.csv)"),
                                               QStringLiteral("csv"), nullptr);
        EXPECT_EQ(path.toStdString(), c.saved ? dir.filePath(QLatin1String(c.saved)).toStdString() : std::string()) << (c.typed ? c.typed : "cancel");
    }
}

// The live choice box: Enter answers the default button the caller named
// ("Retry" after a failed post), not the first one, and the box shows the
// buttons in the caller's order.
TEST(UiService, LiveChoiceBoxAnswersEnterWithItsDefault)
{
    const QStringList buttons{QStringLiteral("Try Later"), QStringLiteral("Retry")};
    for (const int defaultIndex : {1, 0}) {
        SCOPED_TRACE(defaultIndex);
        QtUiService live;
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no message box";
                return;
            }
            for (QAbstractButton *b : box->buttons())
                shown << b->text();
            QTest::keyClick(box, Qt::Key_Return);
            // A box that Enter left open is closed with its last button, so
            // the failure is seen rather than waited on.
            QTimer::singleShot(0, [open = QPointer<QMessageBox>(box)] {
                if (open && open->isVisible()) {
                    ADD_FAILURE() << "Enter left the box open";
                    open->buttons().last()->click();
                }
            });
        });
        EXPECT_EQ(live.choiceDlg(QStringLiteral("The results could not be posted."), QStringLiteral("Results"), buttons,
                                 defaultIndex, nullptr),
                  defaultIndex);
        EXPECT_EQ(shown, buttons);
    }
}
