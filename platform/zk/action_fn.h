// actionFn: the framework's ready-made effects that fixtures run on their nodes.
#pragma once

#include "engine/action.h"
#include "engine/node.h"

namespace zk {

struct ActionFnApi {
  // A gentle breath for ever: the node stretches 3 % upwards and back about its anchor, one
  // breath every `seconds`, resting at scale `size`. Null node: nothing.
  eng::ActionHandle breathAction(eng::Node* node, float size = 1, float seconds = 3) const;
  // The water-surface effect: the node's surface wobbles for ever, a slow sideways skew that
  // leaves its scale alone (water rises and falls by scale meanwhile). Null node: nothing.
  eng::ActionHandle shaderWave(eng::Node* node) const;
};

inline constexpr ActionFnApi actionFn{};

}  // namespace zk
