// actionFn: the framework's ready-made effects that fixtures run on their nodes.
#pragma once

#include "engine/action.h"
#include "engine/node.h"

namespace zk {

struct ActionFnApi {
  // A gentle breath for ever: the node stretches 3 % upwards and back about its anchor, one
  // breath every `seconds`, resting at scale `size`. Null node: nothing.
  eng::ActionHandle breathAction(eng::Node* node, float size = 1, float seconds = 3) const;
  // A damped swing about `angle` (degrees) of what hangs from a hook: the first swing goes
  // `amplitude` x 10 degrees out, each one after it a little less far, and it is at rest on
  // `angle` within about a second. Null node: nothing.
  eng::ActionHandle swingAction2(eng::Node* node, float amplitude, float angle) const;
  // The water-surface effect: the node's surface wobbles for ever, a slow sideways skew that
  // leaves its scale alone (water rises and falls by scale meanwhile). Null node: nothing.
  eng::ActionHandle shaderWave(eng::Node* node) const;
  // A damped swing about the anchor, ending at the angle it started from: out to
  // `amplitude` x 10 degrees one way, then half as far the other way each time, four swings of
  // 0.2 s and a last settle. Null node or amplitude 0: nothing.
  eng::ActionHandle swingAction2(eng::Node* node, float amplitude) const;
  // A short springy bounce about the anchor: squashed (1.06, 0.94) in `in` seconds, back to its
  // scale in `out` seconds with an overshoot. Null node: nothing.
  eng::ActionHandle slowAction(eng::Node* node, float in, float out) const;
};

inline constexpr ActionFnApi actionFn{};

}  // namespace zk
