// Background threads (pictures, their disk copies, saves) and the core they share with the
// frames.
#pragma once

namespace eng {

// The cores this process may run on (fewer than the machine's when pinned); at least 1.
unsigned usableCores();

// Called by a background thread on itself. On a single core it runs at idle priority: it takes
// only the time the frames leave (the wait for the display), where at any higher priority its
// work would stretch the steps it shares the core with. Whatever waits for it (a later save of
// the same file, the exit) blocks, which gives it the core. Returns whether it is idle now.
bool idleOnOneCore();

}  // namespace eng
