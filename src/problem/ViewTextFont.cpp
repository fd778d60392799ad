#include "problem/ViewTextFont.h"

#include "platform/richview/RichView.h"

bool ViewTextFont(QWidget *view, FontValue &font)
{
    auto *rich = qobject_cast<rv::RichView *>(view);
    if (!rich || rich->styles().textStyles.empty())
        return false;
    const rv::TextStyle &ts = rich->styles().textStyles.front();
    font = FontValue(ts.fontName, ts.size, (ts.bold ? fsBold : 0u) | (ts.italic ? fsItalic : 0u));
    return true;
}
