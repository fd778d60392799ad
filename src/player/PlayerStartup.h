// Process-wide start-up of the player library, run once when the library is
// loaded, in a fixed order: the object kinds of every folder, the download
// time-out from the settings store, the class factory of the control, the thread-state release hook, and the
// process's number formats. `PlayerLibraryShutdown` undoes what it must
// when the library is unloaded.
#pragma once

#include <QString>

// Settings of every server exchange of the control.
namespace PlayerSettings {

inline constexpr int kDefaultDownloadTimeout = 60;
inline constexpr int ServerTries = 3;

inline constexpr const char *kTimeoutKey = "Software\\Norvanta\\kestrin\\players";
inline constexpr const char *kTimeoutValue = "timeout";

// Reads the download time-out (seconds) from the machine hive: the integer
// value "timeout" under "Software\Norvanta\kestrin\players". A missing key or
// value, text that is not an integer, and a value of 0 or less all give 60:
// a time-out of zero or less would fail every download at once. Never fails.
int ReadDownloadTimeout();

// The value read at start-up (60 before start-up has run).
int DownloadTimeout();
void setDownloadTimeout(int seconds);

} // namespace PlayerSettings

// Registers the creators of every object kind, folder by folder in a fixed
// order: the problem model's own kinds, then the answer objects (graphs,
// drawn objects and figures follow when their folders register kinds).
// Safe to call more than once. Part of the start-up below; test programs
// call it from their main.
void InitObjectKinds();

// Runs the start-up sequence once per process; later calls do nothing.
void PlayerLibraryStartup();
// Releases the unloading thread's per-thread state and the class factory.
void PlayerLibraryShutdown();
