// The font a control placed in a problem's text takes so that it matches
// the words around it.
#pragma once

#include "platform/graphics/FontValue.h"

class QWidget;

// The font of text style 0 of the view (a rich text view); false, leaving
// `font` as it was, for any other widget or a view without text styles.
bool ViewTextFont(QWidget *view, FontValue &font);
