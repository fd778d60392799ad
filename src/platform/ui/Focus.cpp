#include "platform/ui/Focus.h"

#include <QApplication>

namespace Ui {

QWidget *focusWidget() { return qobject_cast<QApplication *>(QCoreApplication::instance()) ? QApplication::focusWidget() : nullptr; }

} // namespace Ui
