/*
 * Acts on and reads form widgets for the script commands, finding the kind of each widget at run
 * time with qobject_cast. The acting functions change the widget, emit by hand the signals a
 * setter leaves out, and run pending events before they return, so the next command meets a
 * settled form. The reading functions turn state into comma-separated text or JSON: geometry is
 * worked out here, and other names go to Qt's property system. Nothing is kept between calls, and
 * a widget of the wrong kind is reported to the caller.
 */
#include "qbhost/HostWidgets.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QListWidget>
#include <QMenu>
#include <QRect>
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>
#include <QVariant>

namespace hostwidgets {

bool slide(QWidget *target, int position, QString &error)
{
    auto *slider = qobject_cast<QAbstractSlider *>(target);
    if (!slider) {
        error = QStringLiteral("%1 is no slider").arg(target->objectName());
        return false;
    }
    // Qt would quietly clamp such a position: on a 0..10 slider, 12 would land on 10 and look like
    // success.
    if (position < slider->minimum() || position > slider->maximum()) {
        error = QStringLiteral("position %1 is outside %2..%3").arg(position).arg(slider->minimum()).arg(slider->maximum());
        return false;
    }
    // The order matters: with the thumb down the new position counts as a drag and emits
    // sliderMoved. A slider without tracking takes its value only at the release.
    slider->setSliderDown(true);
    slider->setSliderPosition(position);
    QCoreApplication::processEvents();
    slider->setSliderDown(false);
    QCoreApplication::processEvents();
    return true;
}

bool select(QWidget *target, const QString &item, QString &error)
{
    bool isNumber = false;
    const int number = item.toInt(&isNumber);
    if (auto *box = qobject_cast<QComboBox *>(target)) {
        // The text match is exact and goes before the number: with entries "3", "2", "1", the item
        // "2" picks index 1, not index 2.
        int index = box->findText(item);
        if (index < 0 && isNumber && number >= 0 && number < box->count())
            index = number;
        if (index < 0) {
            error = QStringLiteral("%1 has no entry %2").arg(target->objectName(), item);
            return false;
        }
        box->setCurrentIndex(index);
        // setCurrentIndex never emits activated, which Qt keeps for a user's choice, so handlers
        // of that signal would miss the change. It is emitted even when the entry was already
        // current.
        emit box->activated(index);
        QCoreApplication::processEvents();
        return true;
    }
    if (auto *list = qobject_cast<QListWidget *>(target)) {
        int index = -1;
        // Stops at the first match, so of several entries with the same text the topmost is
        // chosen.
        for (int i = 0; i < list->count() && index < 0; ++i)
            if (list->item(i)->text() == item)
                index = i;
        if (index < 0 && isNumber && number >= 0 && number < list->count())
            index = number;
        if (index < 0) {
            error = QStringLiteral("%1 has no entry %2").arg(target->objectName(), item);
            return false;
        }
        list->setCurrentRow(index);
        emit list->itemClicked(list->item(index));
        QCoreApplication::processEvents();
        return true;
    }
    error = QStringLiteral("%1 is no list").arg(target->objectName());
    return false;
}

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The vertical or the horizontal scroll bar of the view TARGET is or holds.
QScrollBar *scrollBar(QWidget *target, Qt::Orientation orientation)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(target);
    if (!area)
        area = target->findChild<QAbstractScrollArea *>();
    if (!area)
        return nullptr;
    return orientation == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
}

// The style option a scroll bar paints itself from, filled from what the
// bar tells of itself.
QStyleOptionSlider barOption(const QScrollBar *bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    // Position and value are kept apart because they differ while a slider without tracking is
    // dragged; the thumb is drawn at the position.
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return opt;
}

// "value,maximum,pageStep,thumb,groove": where the bar stands and the
// rectangles (x,y,w,h) its thumb and its groove are painted in, in the
// pixels of `around`; "hidden" when the bar is not shown.
QString barText(QScrollBar *bar, QWidget *around)
{
    if (!bar->isVisible())
        return QStringLiteral("hidden");
    const QStyleOptionSlider opt = barOption(bar);
    // mapTo needs an ancestor of the bar (or the bar itself); this holds because the bar belongs
    // to a view that is `around` or lies inside it.
    const QPoint at = bar->mapTo(around, QPoint(0, 0));
    const auto part = [&](QStyle::SubControl sc) {
        // The style answers in the bar's own pixels: with the bar at 180,0, a groove of
        // 0,16,16,168 reads 180,16,16,168.
        return rectText(bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, bar).translated(at));
    };
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(bar->value())
        .arg(bar->maximum())
        .arg(bar->pageStep())
        .arg(part(QStyle::SC_ScrollBarSlider), part(QStyle::SC_ScrollBarGroove));
}

} // namespace

bool property(QWidget *target, const QString &name, QString &value)
{
    // What a student sees of the widget: the part its parents do not clip
    // (a control scrolled out of its view shows nothing).
    if (name == QLatin1String("shownRect")) {
        // Of a 100x30 widget whose lower 10 rows are clipped this gives 0,0,100,20; a hidden one
        // gives 0,0,0,0.
        value = rectText(target->isVisible() ? target->visibleRegion().boundingRect() : QRect());
        return true;
    }
    // Where the widget is on the screen, to compare windows with the
    // controls of the page they may cover.
    if (name == QLatin1String("globalRect")) {
        value = rectText(QRect(target->mapToGlobal(QPoint(0, 0)), target->size()));
        return true;
    }
    if (name == QLatin1String("vScroll") || name == QLatin1String("hScroll")) {
        QScrollBar *bar = scrollBar(target, name.startsWith(u'v') ? Qt::Vertical : Qt::Horizontal);
        if (!bar)
            return false;
        value = barText(bar, target);
        return true;
    }
    // An unknown name gives an invalid variant, and `value` then stays as the caller passed it.
    const QVariant v = target->property(name.toLatin1().constData());
    if (!v.isValid())
        return false;
    switch (v.typeId()) {
    case QMetaType::QRect: value = rectText(v.toRect()); break;
    case QMetaType::QPoint: value = QStringLiteral("%1,%2").arg(v.toPoint().x()).arg(v.toPoint().y()); break;
    case QMetaType::QSize: value = QStringLiteral("%1,%2").arg(v.toSize().width()).arg(v.toSize().height()); break;
    // A type with no conversion to text reads as an empty string and still counts as found.
    default: value = v.toString();
    }
    return true;
}

void addItems(QWidget *target, QJsonObject &o)
{
    QJsonArray items;
    if (auto *box = qobject_cast<QComboBox *>(target)) {
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        o.insert(QStringLiteral("value"), box->currentText());
    } else if (auto *list = qobject_cast<QListWidget *>(target)) {
        for (int i = 0; i < list->count(); ++i)
            items.append(list->item(i)->text());
        // Without a current entry, a "value" the caller has already put in `o` stays; otherwise it
        // is replaced.
        if (list->currentItem())
            o.insert(QStringLiteral("value"), list->currentItem()->text());
    } else if (auto *menu = qobject_cast<QMenu *>(target)) {
        // Separators are left out, so an index into "items" may differ from the action's index in
        // the menu.
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                items.append(action->text());
    } else {
        // Leaves `o` without "items", which tells other widgets from an empty list, whose "items"
        // is an empty array.
        return;
    }
    o.insert(QStringLiteral("items"), items);
}

} // namespace hostwidgets
