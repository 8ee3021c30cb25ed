// The one reset point of the engine's and the framework's services, for tests and for anything
// else that must start again as a fresh run would: eng::resetServices(), then the scene manager's
// history, OrviTool, the running lists and the saved floor, the screen size V, TOLVEN_BG_SCALE2,
// the sound system, the store (unopened: its next use reads the data folder's file), analytics
// (its table of known functions too), the data folder and the write-fault hook, the step marks
// and the host's globals and log sink. Registrations (kinds, scenes) stay: they are made once at
// start-up.
#pragma once

namespace zk {

void resetServices();

}  // namespace zk
