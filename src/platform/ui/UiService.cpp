/*
 * Answers message boxes, choice boxes, modal forms and save-file requests, either with real Qt
 * dialogs or from queued answers. Callers reach the service in force through Ui::service(), which
 * falls back to the live one while none is installed. The live service translates button flags to
 * QMessageBox buttons and the chosen button back to a result. The scripted one records a request
 * first, then takes the front of the matching queue or a default. Message and choice boxes share
 * one answer queue, so answers must be queued in the order the boxes will open.
 */
#include "platform/ui/UiService.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Null means the live service answers. The pointer is not owned, so an installed service has to
// outlive its installation.
UiService *g_installed = nullptr;

QtUiService &liveService()
{
    static QtUiService live;
    return live;
}

// The answer when no button was chosen: the first of Cancel, OK, No and Close that the box has.
// Yes with No gives mrNo, so an unscripted confirm() is false; a set with none of the four gives
// mrCancel.
int defaultMessageAnswer(MsgButtons buttons)
{
    if (buttons.testFlag(mbCancel))
        return mrCancel;
    if (buttons.testFlag(mbOK))
        return mrOk;
    if (buttons.testFlag(mbNo))
        return mrNo;
    if (buttons.testFlag(mbClose))
        return mrClose;
    return mrCancel;
}

QString defaultCaption(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Warning: return QStringLiteral("Warning");
    case MsgKind::Error: return QStringLiteral("Error");
    case MsgKind::Information: return QStringLiteral("Information");
    case MsgKind::Confirmation: return QStringLiteral("Confirm");
    case MsgKind::Custom: break;
    }
    return QApplication::applicationDisplayName();
}

} // namespace

bool UiService::confirm(const QString &text, const QString &caption, QWidget *parent)
{
    return messageDlg(text, MsgKind::Confirmation, MsgButtons(mbYes) | mbNo, caption, parent) == mrYes;
}

int QtUiService::messageDlg(const QString &text, MsgKind kind, MsgButtons buttons, const QString &caption,
                            QWidget *parent)
{
    QMessageBox box(parent);
    // By default QMessageBox guesses the format, and a text containing tags would then be rendered
    // as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(caption.isEmpty() ? defaultCaption(kind) : caption);
    switch (kind) {
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MsgKind::Custom: break;
    }
    struct Map { MsgButton ours; QMessageBox::StandardButton qt; int result; };
    // One table serves both directions, flags to Qt buttons before the box runs and the chosen
    // button to a result after it, so a new button needs a single row here.
    static const Map map[] = {
        {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
        {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
        {mbIgnore, QMessageBox::Ignore, mrIgnore}, {mbClose, QMessageBox::Close, mrClose},
    };
    QMessageBox::StandardButtons qtButtons;
    for (const Map &m : map)
        if (buttons.testFlag(m.ours))
            qtButtons |= m.qt;
    // A set without known flags still gets a button to close the box with. Choosing it returns
    // mrOk, because the lookup below goes through the whole table, not just the flags asked for.
    if (!qtButtons)
        qtButtons = QMessageBox::Ok;
    box.setStandardButtons(qtButtons);
    const int chosen = box.exec();
    for (const Map &m : map)
        if (chosen == m.qt)
            return m.result;
    return defaultMessageAnswer(buttons);
}

int QtUiService::choiceDlg(const QString &text, const QString &caption, const QStringList &buttons,
                           int defaultIndex, QWidget *parent)
{
    QMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(caption);
    QList<QPushButton *> made;
    // The list keeps the caller's order, so a position in it is the index to return, wherever the
    // platform's layout puts the button.
    for (const QString &b : buttons)
        made.append(box.addButton(b, QMessageBox::AcceptRole));
    if (defaultIndex >= 0 && defaultIndex < made.size())
        box.setDefaultButton(made[defaultIndex]);
    box.exec();
    // With no clicked button the cast yields null, which is not in the list, so indexOf gives the
    // -1 that stands for a box closed otherwise.
    return made.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
}

int QtUiService::execModal(QDialog *dialog) { return dialog ? dialog->exec() : mrNone; }

QString QtUiService::saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix,
                                  QWidget *parent)
{
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QStringList ScriptedUiService::texts() const
{
    QStringList out;
    for (const Request &r : m_requests)
        out.append(r.text);
    return out;
}

void ScriptedUiService::clear()
{
    // Drops the record and the unused script together, but leaves defaultModalResult as the test
    // set it.
    m_requests.clear();
    m_answers.clear();
    m_modals.clear();
    m_fileNames.clear();
}

int ScriptedUiService::messageDlg(const QString &text, MsgKind kind, MsgButtons buttons, const QString &caption,
                                  QWidget *)
{
    // The braces fill Request in the order of its fields, so a field added in the middle of the
    // struct shifts the values here and in the other requests.
    m_requests.append({Request::Message, text, caption, kind, buttons, {}, {}, {}, {}});
    if (m_answers.empty())
        return defaultMessageAnswer(buttons);
    // The answer is returned as queued, without a check that the box offers such a button.
    const int a = m_answers.front();
    m_answers.pop_front();
    return a;
}

int ScriptedUiService::choiceDlg(const QString &text, const QString &caption, const QStringList &buttons,
                                 int defaultIndex, QWidget *)
{
    m_requests.append({Request::Choice, text, caption, MsgKind::Custom, {}, buttons, {}, {}, {}});
    if (m_answers.empty())
        return defaultIndex;
    const int a = m_answers.front();
    m_answers.pop_front();
    return a;
}

int ScriptedUiService::execModal(QDialog *dialog)
{
    Request r{Request::Modal, {}, {}, MsgKind::Custom, {}, {}, {}, {}, {}};
    if (dialog) {
        r.caption = dialog->windowTitle();
        r.dialogClass = QString::fromLatin1(dialog->metaObject()->className());
        r.dialogName = dialog->objectName();
    }
    m_requests.append(r);
    if (m_modals.empty())
        return defaultModalResult;
    // The handler leaves the queue before it runs, so a form opened from inside it meets the next
    // handler, and handlers it queues cannot disturb the one running.
    auto handler = std::move(m_modals.front());
    m_modals.pop_front();
    return handler(dialog);
}

QString ScriptedUiService::saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix,
                                       QWidget *)
{
    m_requests.append({Request::SaveFile, filter, caption, MsgKind::Custom, {}, {}, {}, {}, defaultSuffix});
    if (m_fileNames.empty())
        return {};
    QString path = m_fileNames.front();
    m_fileNames.pop_front();
    return path;
}

namespace Ui {

UiService &service() { return g_installed ? *g_installed : static_cast<UiService &>(liveService()); }

UiService *setService(UiService *service)
{
    UiService *previous = g_installed;
    g_installed = service;
    return previous;
}

} // namespace Ui
