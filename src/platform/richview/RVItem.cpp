#include "platform/richview/RVItem.h"

#include "platform/hosted/HostedControl.h"
#include "platform/richview/RVStyle.h"
#include "platform/ui/PostedEvents.h"

#include <QWidget>
#include <algorithm>

namespace rv {

namespace {

// The same characters: one text shared, or none (both empty).
bool sameString(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a.isEmpty());
}

} // namespace

void TextMeasure::shiftFromSegment(size_t i)
{
    for (size_t k = shiftFrom; k < i; ++k)
        segments[k].at += shift;
    for (size_t k = i; k < shiftFrom; ++k)
        segments[k].at -= shift;
    shiftFrom = i;
}

void TextItem::changeText(const QString &s, int head, int tail)
{
    // Changes made before the layout measures the text again add up: the
    // characters in common with the text it measured are at least those
    // each change kept.
    if (change_ && sameString(change_->after, text) && !sameString(measure.text, text)) {
        change_->head = std::min(change_->head, head);
        change_->tail = std::min(change_->tail, tail);
    } else {
        change_ = Change{text, QString(), head, tail};
    }
    text = s;
    change_->after = text;
}

bool TextItem::changedFrom(const QString &old, int &head, int &tail) const
{
    if (!change_ || !sameString(change_->before, old) || !sameString(change_->after, text))
        return false;
    const int most = int(std::min(old.size(), text.size()));
    head = std::clamp(change_->head, 0, most);
    tail = std::clamp(change_->tail, 0, most - head);
    return true;
}

QSize PictureItem::displaySize() const
{
    const int w = width > 0 ? width : picture.image.width();
    const int h = height > 0 ? height : picture.image.height();
    return QSize(w, h);
}

QImage PictureItem::shownImage() const
{
    if (!transparent || picture.image.isNull())
        return picture.image;
    const qint64 key = picture.image.cacheKey() ^ (qint64(transparentColor) << 1) ^ (transparentFixed ? 1 : 0);
    if (shownCache_.isNull() || shownKey_ != key) {
        Color c = transparentColor;
        if (!transparentFixed) // automatic: the colour of the bottom-left pixel
            c = fromQColor(QColor(picture.image.pixel(0, picture.image.height() - 1)));
        shownCache_ = withTransparentColor(picture.image, c);
        shownKey_ = key;
    }
    return shownCache_;
}

ControlItem::ControlItem(QWidget *control, int textStyleNo, int kind)
    : RectItem(kind), textStyleNo(textStyleNo), control_(control)
{
    // A page's controls are made one after another before the event loop
    // runs: settle each as it joins, so that Qt's queue of posted events
    // does not grow with the page.
    Ui::settlePostedEvents(control);
}

ControlItem::~ControlItem()
{
    // The view may still be delivering an event to the control.
    Ui::deleteWidgetLater(control_);
}

void ControlItem::setControl(QWidget *w)
{
    if (control_ == w)
        return;
    if (control_)
        control_->deleteLater();
    control_ = w;
    Ui::settlePostedEvents(w);
}

QWidget *ControlItem::releaseControl()
{
    QWidget *w = control_.data();
    control_ = nullptr;
    return w;
}

void ControlItem::applyTextStyle(const StyleSheet &sheet) const
{
    if (!control_)
        return;
    const TextStyle &ts = sheet.text(textStyleNo);
    control_->setFont(ts.font());
    QPalette pal = control_->palette();
    const QColor c = toQColor(ts.color);
    if (c.isValid()) {
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::Text, c);
        pal.setColor(QPalette::ButtonText, c);
    }
    control_->setPalette(pal);
}

int ControlItem::descent() const
{
    int d = 0;
    if (control_ && hosted::queryDescent(control_, d))
        return spacing + d;
    return spacing;
}

} // namespace rv
