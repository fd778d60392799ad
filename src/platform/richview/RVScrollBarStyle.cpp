#include "platform/richview/RVScrollBarStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace rv {

namespace {

QStyle *applicationStyleCopy()
{
    // The proxy owns its base style: it gets a fresh one of the
    // application's kind, never the application's own.
    QStyle *app = QApplication::style();
    QStyle *copy = app ? QStyleFactory::create(app->name()) : nullptr;
    return copy ? copy : QStyleFactory::create(QStringLiteral("Fusion"));
}

} // namespace

ScrollBarStyle::ScrollBarStyle() : QProxyStyle(applicationStyleCopy()) {}

const QColor &ScrollBarStyle::grooveColor()
{
    static const QColor c(240, 240, 240);
    return c;
}

const QColor &ScrollBarStyle::thumbColor()
{
    static const QColor c(193, 193, 193);
    return c;
}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    painter->fillRect(bar->rect, grooveColor());
    // The arrow buttons as the base style draws them; groove and thumb here.
    QStyleOptionSlider arrows(*bar);
    arrows.subControls &= ~(SC_ScrollBarGroove | SC_ScrollBarSlider | SC_ScrollBarAddPage | SC_ScrollBarSubPage);
    QProxyStyle::drawComplexControl(control, &arrows, painter, widget);

    if ((bar->subControls & SC_ScrollBarSlider) && bar->maximum > bar->minimum) {
        QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        thumb = bar->orientation == Qt::Vertical ? thumb.adjusted(2, 1, -2, -1) : thumb.adjusted(1, 2, -1, -2);
        QColor fill = thumbColor();
        if (bar->activeSubControls & SC_ScrollBarSlider)
            fill = (bar->state & State_Sunken) ? QColor(120, 120, 120) : QColor(166, 166, 166);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(QRectF(thumb), 2, 2);
    }
    painter->restore();
}

} // namespace rv
