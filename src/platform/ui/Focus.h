// The widget that has the keyboard focus in this application, for code that
// asks focus questions about the controls it placed without depending on the
// widget application itself.
#pragma once

class QWidget;

namespace Ui {

// Null when no widget of the application has the focus (or there is no
// widget application).
QWidget *focusWidget();

} // namespace Ui
