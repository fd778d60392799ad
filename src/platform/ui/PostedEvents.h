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
// event that frees it. The widgets freed until then are deleted together by
// one deferred deletion, not one each. They keep their parent meanwhile, so
// a widget still goes with its parent should that be freed first.
void deleteWidgetLater(QWidget *widget);

} // namespace Ui
