/*
 * Gives tool windows a common look, a position on screen and a way to empty a panel for
 * rebuilding. Placement rates a fixed list of candidate positions by the area they would cover and
 * moves the window to the cheapest. Nothing is remembered between calls; the functions work only
 * on the widgets passed in.
 */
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
    // Ties the window to its contents' size hint, so it grows or shrinks as panels are rebuilt and
    // the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    return outer;
}

namespace {

// The area is 64-bit because PlaceBeside multiplies it by 1000: 2000 by 1500 covered pixels become
// 3,000,000,000, too much for a 32-bit int.
qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

} // namespace

void PlaceBeside(QWidget *window, QWidget *control)
{
    if (!control)
        return;
    // The size must be settled before the candidates are computed, since the places to the left
    // and above subtract it.
    window->adjustSize();
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    const QRect graph(control->mapToGlobal(QPoint(0, 0)), control->size());
    // The other controls placed in the same text: the answers the student
    // reads and fills in beside the graph.
    QList<QRect> answers;
    if (QWidget *text = control->parentWidget())
        for (QWidget *w : text->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w != control && w->isVisible() && !w->isWindow())
                answers << QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QWidget *top = control->window();
    const QRect frame = top ? QRect(top->mapToGlobal(QPoint(0, 0)), top->size()) : graph;
    constexpr int kGap = 20;
    const QList<QPoint> places{{graph.right() + kGap, graph.top()},
                               {graph.left() - kGap - size.width(), graph.top()},
                               {frame.right() + kGap, graph.top()},
                               {frame.left() - kGap - size.width(), graph.top()},
                               {graph.left(), graph.bottom() + kGap},
                               {graph.left(), graph.top() - kGap - size.height()}};
    const QScreen *screen = control->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(places.first(), size);
    QPoint best = places.first();
    qint64 bestCost = -1;
    for (QPoint at : places) {
        // Pushes the candidate back inside the screen area. The inner max keeps the upper bound
        // from falling below the lower one when the window is larger than the screen; the left or
        // top edge then wins.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
        const QRect r(at, size);
        qint64 cost = overlap(r, graph);
        for (const QRect &answer : answers)
            cost += 1000 * overlap(r, answer);
        // Strictly less, so on a tie the earlier place in the list stays.
        if (bestCost < 0 || cost < bestCost) {
            best = at;
            bestCost = cost;
        }
        if (cost == 0)
            break;
    }
    window->move(best);
}

void ClearPanel(QWidget *panel)
{
    // Deleting a layout leaves its widgets alive, so they are deleted separately. With the old
    // layout gone, the panel can take a new one.
    delete panel->layout();
    for (QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete child;
}

} // namespace graphtool
