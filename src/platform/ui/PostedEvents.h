// Freeing the widgets of a page without filling Qt's queue of posted
// events. Qt scans the whole queue when a widget posts a second request of
// a kind it merges (a layout or update request) and when a widget with
// events still pending is freed; a queue that grows with the page makes
// each of those scans as long as the page, and the page's cost grow with
// its square.
#pragma once

#include <vector>

class QWidget;

namespace Ui {

// Hides the widget and deletes it when the event loop next runs, as
// QObject::deleteLater does, for a widget that may still be delivering the
// event that frees it. The widgets freed until then are deleted together by
// one deferred deletion, not one each. They keep their parent meanwhile, so
// a widget still goes with its parent should that be freed first.
void deleteWidgetLater(QWidget *widget);

// Deletes the widgets now, those of one parent in the order of the
// parent's list of children. Qt takes a freed widget out of that list by a
// search from its front; freed in list order, each is found first, so a
// page's thousands of controls leave in time linear in their number, where
// freeing them last first searched the whole list for each. A widget listed
// twice, or inside another listed one, is freed once.
void deleteWidgetsInChildOrder(const std::vector<QWidget *> &widgets);

// Does now, for the widget and every widget inside it, what their pending
// polish requests would do when the event loop next runs (polish them), and
// withdraws those requests; the pending layout request of a plain widget
// not on screen, which would do nothing until it is shown, is withdrawn too.
// Every widget made posts a polish request: a page that makes thousands of
// controls before the event loop runs would otherwise leave each control
// with requests pending, so that each merged request it posts and its
// deletion scan a queue as long as the page. Settled as they are made, the
// queue stays short.
void settlePostedEvents(QWidget *widget);

// Drops every deferred repaint request still queued and repaints each window
// on screen whole instead, which paints all that the dropped requests asked
// for. For a page about to free its controls: each control shown since the
// event loop last ran still has its request queued, and freeing a widget
// with a request queued scans the whole queue.
void dropDeferredRepaints();

} // namespace Ui
