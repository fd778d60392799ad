// The popup menus of one thread (see ThreadUiState.h): menus must be
// destroyed in the thread that made them.
#pragma once

#include <QList>
#include <QPointer>

class QMenu;

// The popup menus a thread created; menus must be destroyed in that thread.
class PopupList
{
public:
    void add(QMenu *menu);
    void remove(QMenu *menu);
    QList<QMenu *> menus() const;
    bool isEmpty() const;

private:
    QList<QPointer<QMenu>> m_menus;
};
