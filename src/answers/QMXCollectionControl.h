// The control of a collection: a white panel that hosts the control of the
// object the collection chose (or an "!ERROR" label whose hint tells why
// nothing was chosen). It takes the hosted control's size (its width only
// when it does not follow the text item's percent width), and answers the
// baseline question with the hosted control's answer.
#pragma once

#include "platform/hosted/HostedControl.h"

#include <QPointer>
#include <QWidget>

class TQMXCollection;
class TQMXNamedObject;

class TQMXCollectionControl : public QWidget, public hosted::HostedControl
{
    Q_OBJECT
public:
    explicit TQMXCollectionControl(TQMXCollection *collection, const QString &kind, QWidget *parent = nullptr);
    ~TQMXCollectionControl() override;

    QPointer<TQMXCollection> Collection;
    QString Kind; // "output", "response" or empty: passed to the chosen object
    bool WidthFollowsItem = false;

    QWidget *Hosted() const { return m_hosted; }
    TQMXNamedObject *HostedObject() const { return m_hostedObject; }
    // Hosts a new control at (0, 0); the previous one is given up.
    void SetHosted(QWidget *control, TQMXNamedObject *object);
    // Sizes the panel after the hosted control.
    void AdjustToHosted();

    bool baselineDescent(int &descent) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void ReleaseHosted();

    QPointer<QWidget> m_hosted;
    QPointer<TQMXNamedObject> m_hostedObject;
    bool m_adjusting = false;
};
