// A detour link ("detourlink"): a picture button an author puts into a step
// of a guided solution. A click asks for the detour of the step that holds
// it, the steps that explain that step in more detail; the player starts the
// detour once the click has been handled. The button is hidden once the step
// is answered, and it is never printed.
#pragma once

#include "platform/hosted/HostedControl.h"
#include "problem/QMXNamedObject.h"

#include <QAbstractButton>

class TQMXDetourLink;

class TQMXDetourLinkControl : public QAbstractButton, public hosted::HostedControl
{
    Q_OBJECT
public:
    explicit TQMXDetourLinkControl(TQMXDetourLink *link, QWidget *parent = nullptr);
    TQMXDetourLink *Link() const { return m_link; }
    QSize sizeHint() const override;
    // Hidden and taking no room (printing, a step answered).
    void Collapse();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QPointer<TQMXDetourLink> m_link;
};

class TQMXDetourLink : public TQMXNamedObject
{
    Q_OBJECT
public:
    explicit TQMXDetourLink(TQMXObjectHolder *holder);

    QWidget *CreateControl(QWidget *view, const QStringList &params, const QString &propPath) override;
    // Centres the button on its line, 4 pixels off.
    int PlaceControlItem(QWidget *view, QWidget *control) override;
    void PrepareControl(QWidget *view, QWidget *control, int &verticalShift) override;
    void LockInput(TQMXControlInfo *info) override;
    bool IsDisplayObject() const override { return true; }

    // The click of a control: the problem is asked for the detour of the step
    // the control was placed in.
    void Clicked(QWidget *control);
};
