// The default rich-text styles every problem of the player starts from: the
// player hands a copy of them to each problem before it is loaded, so the
// problem's own "styles" section can build on them (a style "based on"
// "Normal") and its text finds the styles it names.
#pragma once

#include "platform/richview/RVStyle.h"

#include <QString>
#include <memory>

class TQMXFactory
{
public:
    // Kind 3 builds on Arial 10, any other kind on Times New Roman 11.
    explicit TQMXFactory(int kind = 2);

    int Kind;
    QString FontName;
    int FontSize;

    // Text styles "Normal", "Monospaced", "Superscript", "Subscript",
    // "Symbol", "HintHeader", "Instructions", "_Hyperlink", "Bold" and
    // paragraph styles "Normal", "HintHeader", "Center", in that order.
    std::shared_ptr<rv::StyleSheet> CreateStyles() const;
};

// The player's factory (kind 2: Times New Roman 11).
const TQMXFactory &PlayerFactory();
