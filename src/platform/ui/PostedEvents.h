// Freeing the widgets of a page without filling Qt's queue of posted
// events. Qt scans the whole queue when a widget posts a second request of
// a kind it merges (a layout or update request) and when a widget with
// events still pending is freed; a queue that grows with the page makes
// each of those scans as long as the page, and the page's cost grow with
// its square.
#pragma once

class QWidget;

namespace Ui {

// Hides the widget and deletes it when the event loop next runs, as
// QObject::deleteLater does, for a widget that may still be delivering the
// event that frees it. The widgets freed until then wait under one hidden
// holder that is deleted once, not one deferred deletion each. The holder
// is a child of the widget's parent, so the widget still goes with its
// parent should that be freed first; a widget without a parent waits under
// a holder of its own thread's.
void deleteWidgetLater(QWidget *widget);

} // namespace Ui
