// Runs the work of a grid event handler so that no error leaves the handler:
// errors are logged with the handler's name.
#pragma once

#include <QtDebug>
#include <exception>

template <typename F>
void KXGridGuarded(const char *where, F &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        qWarning() << "grid:" << where << e.what();
    } catch (...) {
        qWarning() << "grid:" << where << "unknown error";
    }
}
