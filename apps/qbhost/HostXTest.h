// The X server's test extension (XTEST) on the application's own X
// connection: pointer moves, button and key presses that the server takes
// as a person's input and hands back to the application as such. Only this
// pair's source sees the X headers (their macros clash with Qt's names).
#pragma once

#include <QPoint>
#include <QString>

namespace hostxtest {

// Empty when the application runs on an X display whose server has the
// extension (and the host was built with it); else why it cannot be used.
QString unavailable();

// Moves the server's pointer to a point of the screen.
void movePointer(QPoint global);
// Presses (down) or releases a pointer button (1 the left one).
void button(int number, bool down);
// Presses or releases a key by its key code.
void key(unsigned keycode, bool down);

// The keysym of an X key name ("Return", "Left", "Control_L"); 0 when none.
unsigned long keysymNamed(const char *name);
// The key that gives `keysym`, and whether Shift is wanted with it; 0 when
// the keyboard has none.
unsigned keycodeOf(unsigned long keysym, bool *shifted);

// Sends what was asked and waits until the server has handled it: the
// input events it made are then on their way to the application.
void sync();

} // namespace hostxtest
