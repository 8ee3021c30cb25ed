/*
 * Puts the object's tag in brackets before a message and passes it to the host's log.
 */
#include "zk/game_base.h"

#include "zk/host.h"

namespace zk {

void GameBase::log(std::string_view text) const { hostLog("[" + TAG + "] " + std::string(text)); }

}  // namespace zk
