// Per-thread user-interface state. Widgets belong to the thread that created
// them (with Qt, the GUI thread), so the hidden helpers the control needs are
// kept per thread: the popup-menu list, the parking widget that parents a
// control while it has no container, and the timer object that drives the
// thread's timer pool. Each member is made on first use in its thread and
// released when the thread ends (the thread-detach step), in a fixed order,
// by the thread itself. Calls that reach a control from a thread that does
// not own it are refused (`isOwnerThread`, RPC_E_WRONG_THREAD) or, for
// messages, delivered in the owning thread (`SafePerform`).
#pragma once

#include "player/PopupList.h"

#include <functional>
#include <memory>

class QObject;
class QTimer;
class QWidget;

// Reasons of the library notifications (the thread-detach handler acts only
// on ThreadDetach).
enum class LibraryNotification { ProcessDetach = 0, ProcessAttach = 1, ThreadAttach = 2, ThreadDetach = 3 };

namespace ThreadUiState {

// The calling thread's popup list, made on first use.
PopupList &ThreadPopupList();
void ReleaseThreadPopupList();

// The calling thread's parking widget (GUI thread only; nullptr elsewhere),
// made again when it was destroyed.
QWidget *ParkingWindow();
void ReleaseThreadParkingWindow();

// The calling thread's timer object for its timer pool, made on first use.
QTimer *ThreadTimerWindow();
void ReleaseThreadTimerWindow();

// Records which thread showed the hint (tool tip) window; releasing it from
// that thread hides it so the next hint starts afresh in whatever thread.
// Answers whether there was anything to release for the calling thread.
void NoteHintShown();
bool ReleaseThreadHintWindow();

// Frees the calling thread's record; a later access makes a fresh one.
void ReleaseThreadStorage();

// The thread-detach handler: on ThreadDetach releases, in order, the timer
// object, the popup list, the hint, the parking widget and the record.
void ReleaseThreadState(LibraryNotification reason);

// Whether the calling thread has a record (made by any of the getters).
bool HasThreadRecord();

// Number of thread records released so far (for diagnostics and tests).
int ReleasedRecordCount();

// True when the calling thread owns `object` (Qt: its thread affinity).
bool isOwnerThread(const QObject *object);

// Delivers `message` to `control` only in the thread that owns it: directly
// when called there; otherwise a windowed control gets it through a blocking
// queued call in its own thread, and a windowless one (no native window
// and no parent) gets nothing and the result is 0. Debug texts go to the
// debug log only.
long SafePerform(QWidget *control, const std::function<long()> &message);

} // namespace ThreadUiState
