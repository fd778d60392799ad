// The widget that has the keyboard focus in this application, for code that
// asks focus questions about the controls it placed without depending on the
// widget application itself.
#pragma once

class QWidget;

namespace Ui {

// Null when no widget of the application has the focus (or there is no
// widget application).
QWidget *focusWidget();

// Keeps a person's press on `widget` (a scroll bar: its groove, its thumb,
// its arrows) from moving the keyboard focus, as a scroll bar of a web page
// does: the student scrolls and types on where the caret was. Qt gives the
// focus on a press to the first widget that takes it by a click, from the
// one pressed up through its parents; a scroll area holding the bar would
// take it. No-op without a widget application.
void keepFocusOnPress(QWidget *widget);

} // namespace Ui
