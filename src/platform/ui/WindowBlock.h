// Keeps the user out of every window while a modal wait runs (a download
// the caller waits for in a nested event loop): the mouse grab is released
// and each visible, enabled top-level window is disabled; when the block
// ends they are enabled again and the window that was active gets the
// activation back. Without a widget application it does nothing.
#pragma once

#include <QList>
#include <QPointer>

class QWidget;

namespace Ui {

class WindowBlock
{
public:
    WindowBlock();
    ~WindowBlock();
    WindowBlock(const WindowBlock &) = delete;
    WindowBlock &operator=(const WindowBlock &) = delete;

private:
    QList<QPointer<QWidget>> m_disabled;
    QPointer<QWidget> m_active;
};

} // namespace Ui
