#include "graphing/xy/GraphToolWindow.h"

#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace graphtool {

QVBoxLayout *SetupWindow(QWidget *window, const QString &objectName, const QString &caption)
{
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, QColor(223, 224, 255));
    window->setPalette(pal);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    window->setFont(font);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    return outer;
}

void PlaceBelow(QWidget *window, QWidget *control)
{
    if (!control)
        return;
    window->adjustSize();
    QPoint at = control->mapToGlobal(QPoint(0, control->height())) + QPoint(0, 20);
    if (QScreen *screen = control->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - window->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - window->height())));
    }
    window->move(at);
}

void ClearPanel(QWidget *panel)
{
    delete panel->layout();
    for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
}

} // namespace graphtool
