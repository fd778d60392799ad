// The widget that has the keyboard focus in this application, for code that
// asks focus questions about the controls it placed without depending on the
// widget application itself; and the two ways a widget that takes no keys
// keeps a person's press from moving the focus.
//
// A press moves the focus only onto something the student types into or
// chooses with; a press anywhere else (the text of the question, a margin, a
// bar, a figure, a disabled button, a scroll bar) leaves the focus where it
// was, as on a web page: the keys typed next still go into the answer, and
// Enter does not reach the panel. Qt gives the focus on a press to the first
// enabled widget that takes click focus, walking from the widget pressed up
// through its parents to the window; a press whose walk finds none moves no
// focus. So a widget that takes no keys never takes click focus: one that
// may hold the keys when they are given to it (by Tab or by the program)
// says so with `takeFocusOnlyWhenGiven`, and one inside a widget that does
// take click focus (the essay's scroll bars) stops the walk with
// `keepFocusOnPress`.
#pragma once

class QWidget;

namespace Ui {

// Null when no widget of the application has the focus (or there is no
// widget application).
QWidget *focusWidget();

// `widget` takes the keys by Tab or from the program, never from a press: a
// press on it, or on anything inside it that takes no click focus, goes on
// up to its parents (the panel, the page view, the control).
void takeFocusOnlyWhenGiven(QWidget *widget);

// A press on `widget` (a scroll bar: its groove, its thumb, its arrows), or
// on anything inside it that takes no click focus, leaves the keyboard focus
// where it was, whatever holds the widget: the walk stops at it and the
// focus it would give goes nowhere. The widget never holds the keys itself
// and stays out of the Tab order. No-op without a widget application.
void keepFocusOnPress(QWidget *widget);

} // namespace Ui
