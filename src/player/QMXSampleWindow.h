// The window that shows a package's sample problem beside the exercise: a
// dark header strip with the title and a problem panel of its own. The
// exercise's panel owns it; closing frees it.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class TQMXProblemPanel;

class TQMXSampleWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TQMXSampleWindow(QWidget *owner);
    ~TQMXSampleWindow() override;

    TQMXProblemPanel *Panel() const { return m_panel; }
    void SetTitle(const QString &text);
    QString Title() const;
    // Loads a sample document (its bytes) into the panel, outside tests and
    // homework, with the document's own initial values.
    void LoadDocument(const QByteArray &bytes, const QString &sourceId);
    // Raised once when the window closes (before it is freed).
    std::function<void()> OnClosed;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QLabel *m_title = nullptr;
    TQMXProblemPanel *m_panel = nullptr;
    bool m_closed = false;
};
