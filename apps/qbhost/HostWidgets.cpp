#include "qbhost/HostWidgets.h"

#include <QAbstractSlider>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QListWidget>
#include <QVariant>

namespace hostwidgets {

bool slide(QWidget *target, int position, QString &error)
{
    auto *slider = qobject_cast<QAbstractSlider *>(target);
    if (!slider) {
        error = QStringLiteral("%1 is no slider").arg(target->objectName());
        return false;
    }
    if (position < slider->minimum() || position > slider->maximum()) {
        error = QStringLiteral("position %1 is outside %2..%3").arg(position).arg(slider->minimum()).arg(slider->maximum());
        return false;
    }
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
        int index = box->findText(item);
        if (index < 0 && isNumber && number >= 0 && number < box->count())
            index = number;
        if (index < 0) {
            error = QStringLiteral("%1 has no entry %2").arg(target->objectName(), item);
            return false;
        }
        box->setCurrentIndex(index);
        emit box->activated(index);
        QCoreApplication::processEvents();
        return true;
    }
    if (auto *list = qobject_cast<QListWidget *>(target)) {
        int index = -1;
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

bool property(QWidget *target, const QString &name, QString &value)
{
    const QVariant v = target->property(name.toLatin1().constData());
    if (!v.isValid())
        return false;
    value = v.toString();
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
        if (list->currentItem())
            o.insert(QStringLiteral("value"), list->currentItem()->text());
    } else {
        return;
    }
    o.insert(QStringLiteral("items"), items);
}

} // namespace hostwidgets
