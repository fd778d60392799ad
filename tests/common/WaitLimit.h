// How long a test waits for something that should come (a reply from a
// loopback server, a window on screen, another program's exit) before it
// gives up. It is a safety net against a hang only: far above what any
// wait takes in the sanitizer build on a loaded machine, so a busy machine
// makes a test slower, never failed. No test measures time with it.
#pragma once

namespace testsupport {

constexpr int kWaitLimitSeconds = 15 * 60;
constexpr int kWaitLimitMs = kWaitLimitSeconds * 1000;

} // namespace testsupport
