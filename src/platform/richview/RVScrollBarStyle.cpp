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

// The groove, and the thumb at rest, under the pointer and held.
constexpr QRgb kGroove = 0xF0F0F0, kThumb = 0xC1C1C1, kThumbHovered = 0xA6A6A6, kThumbHeld = 0x787878;

} // namespace

ScrollBarStyle::ScrollBarStyle() : QProxyStyle(applicationStyleCopy()) {}

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                        QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    painter->fillRect(bar->rect, QColor(kGroove));
    // The arrow buttons as the base style draws them; groove and thumb here.
    QStyleOptionSlider arrows(*bar);
    arrows.subControls &= ~(SC_ScrollBarGroove | SC_ScrollBarSlider | SC_ScrollBarAddPage | SC_ScrollBarSubPage);
    QProxyStyle::drawComplexControl(control, &arrows, painter, widget);

    if ((bar->subControls & SC_ScrollBarSlider) && bar->maximum > bar->minimum) {
        QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        thumb = bar->orientation == Qt::Vertical ? thumb.adjusted(2, 1, -2, -1) : thumb.adjusted(1, 2, -1, -2);
        QRgb fill = kThumb;
        if (bar->activeSubControls & SC_ScrollBarSlider)
            fill = (bar->state & State_Sunken) ? kThumbHeld : kThumbHovered;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(fill));
        painter->drawRoundedRect(QRectF(thumb), 2, 2);
    }
    painter->restore();
}

} // namespace rv
