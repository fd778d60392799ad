// Every message box, confirmation and modal form of the system goes through
// one injectable service. The live service shows Qt dialogs; tests install a
// `ScriptedUiService` that answers from a script and records what was asked,
// so flows with dialogs in them run headless and deterministic.
#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <deque>

class QDialog;
class QWidget;

// Results of message boxes and modal forms. Forms may return their own
// numbers (for example 123 for a popup's need-help button).
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8,
    mrAll = 12,
};

enum class MsgKind { Warning, Error, Information, Confirmation, Custom };

enum MsgButton : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbClose = 1u << 7,
};
Q_DECLARE_FLAGS(MsgButtons, MsgButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgButtons)

// The dialogs a service answers, as each service class declares them
// (QB_UI_SERVICE_DIALOGS in its public part); UiService below says what
// each one does.
#define QB_UI_SERVICE_DIALOGS                                                                                        \
    int messageDlg(const QString &text, MsgKind kind, MsgButtons buttons, const QString &caption,                    \
                   QWidget *parent) override;                                                                        \
    int choiceDlg(const QString &text, const QString &caption, const QStringList &buttons, int defaultIndex,         \
                  QWidget *parent) override;                                                                         \
    int execModal(QDialog *dialog) override;                                                                         \
    QString saveFileName(const QString &caption, const QString &filter, const QString &defaultSuffix,                \
                         QWidget *parent) override;

class UiService
{
public:
    virtual ~UiService() = default;

    // A message box with standard buttons; returns the ModalResult of the
    // button chosen (closing the box counts as Cancel, or OK when it is the
    // only button). Texts are shown as plain text, never as markup.
    virtual int messageDlg(const QString &text, MsgKind kind, MsgButtons buttons,
                           const QString &caption = {}, QWidget *parent = nullptr) = 0;

    // A message box with buttons of its own wording ("Try Later", "Retry");
    // returns the index of the button chosen, or -1 when closed otherwise.
    virtual int choiceDlg(const QString &text, const QString &caption, const QStringList &buttons,
                          int defaultIndex = 0, QWidget *parent = nullptr) = 0;

    // Runs a form modally and returns its modal result.
    virtual int execModal(QDialog *dialog) = 0;

    // A save-file dialog: `filter` in the form "CSV files (*.csv)",
    // `defaultSuffix` added to a name typed without one; the dialog asks
    // before overwriting a file. Returns the chosen path, or an empty string
    // when cancelled. A service that shows no dialogs cancels.
    virtual QString saveFileName(const QString & /*caption*/, const QString & /*filter*/,
                                 const QString & /*defaultSuffix*/, QWidget * /*parent*/ = nullptr)
    {
        return {};
    }

    // Conveniences over messageDlg.
    bool confirm(const QString &text, const QString &caption = {}, QWidget *parent = nullptr);
};

// Shows real Qt dialogs.
class QtUiService : public UiService
{
public:
    QB_UI_SERVICE_DIALOGS
};

// Answers from a script and records every request. An empty script answers
// with the defaults below (OK, or Cancel when the box has a Cancel button;
// the default index of a choice; `defaultModalResult` for forms).
class ScriptedUiService : public UiService
{
public:
    struct Request {
        enum Type { Message, Choice, Modal, SaveFile } type;
        QString text;
        QString caption;
        MsgKind kind = MsgKind::Information;
        MsgButtons buttons;
        QStringList choices;
        QString dialogClass; // class name of a modal form
        QString dialogName;  // object name of a modal form
        QString defaultSuffix; // of a save-file dialog
    };

    // Queues the answer to the next message box or choice box.
    void queueAnswer(int result) { m_answers.push_back(result); }
    // Handles the next modal form: the handler may fill in the dialog's
    // widgets and returns the modal result.
    void queueModal(std::function<int(QDialog *)> handler) { m_modals.push_back(std::move(handler)); }
    // Queues the path the next save-file dialog chooses (empty: cancel). A
    // dialog with none queued is cancelled. The request's text is the filter.
    void queueFileName(const QString &path) { m_fileNames.push_back(path); }

    int defaultModalResult = mrCancel;

    const QList<Request> &requests() const { return m_requests; }
    QStringList texts() const;
    void clear();

    QB_UI_SERVICE_DIALOGS

private:
    QList<Request> m_requests;
    std::deque<int> m_answers;
    std::deque<std::function<int(QDialog *)>> m_modals;
    std::deque<QString> m_fileNames;
};

namespace Ui {

// The service in force; a QtUiService unless one was installed.
UiService &service();
// Installs a service (not owned); nullptr restores the live one. Returns the
// previous installed service.
UiService *setService(UiService *service);

} // namespace Ui

// Installs a service for the lifetime of a scope.
class ScopedUiService
{
public:
    explicit ScopedUiService(UiService *service) : m_previous(Ui::setService(service)) {}
    ~ScopedUiService() { Ui::setService(m_previous); }
    ScopedUiService(const ScopedUiService &) = delete;
    ScopedUiService &operator=(const ScopedUiService &) = delete;

private:
    UiService *m_previous;
};
