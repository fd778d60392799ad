// The look of a rich-text view's scroll bars: a pale groove and a grey
// thumb, so the thumb shows where the view stands against the white page
// (the stock look paints a near-white thumb on a darker groove, which on a
// white page reads as a thumb where the groove is).
#pragma once

#include <QProxyStyle>

namespace rv {

class ScrollBarStyle : public QProxyStyle
{
public:
    // Draws everything but the scroll bars as the application's style does.
    ScrollBarStyle();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};

} // namespace rv
