// The engine's services back to their start: the clock with its timers, actions and per-frame
// callbacks, the running scene, the generator (seed 1), the error hook, the touch dispatcher and
// the file system (root, search paths, packs, log sink). The asset tables and the picture cache
// stay: they hold only what the files say, and drawing the placeholders again is slow.
// zk::resetServices() runs this first; every test fixture starts from one of the two.
#pragma once

namespace eng {

void resetServices();

}  // namespace eng
