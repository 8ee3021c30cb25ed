#include "zk/action_fn.h"

#include "engine/actions.h"

namespace zk {

eng::ActionHandle ActionFnApi::breathAction(eng::Node* node, float size, float seconds) const {
  if (!node || seconds <= 0) return {};
  const double half = seconds / 2.0;
  return node->cycle({{"easing", "sineinout", eng::Step{"scaleTo", half, size * 0.99f, size * 1.03f}},
                      {"easing", "sineinout", eng::Step{"scaleTo", half, size, size}}});
}

eng::ActionHandle ActionFnApi::shaderWave(eng::Node* node) const {
  if (!node) return {};
  return node->cycle({{"easing", "sineinout", eng::Step{"skewTo", 0.6, 4, 0}},
                      {"easing", "sineinout", eng::Step{"skewTo", 0.6, -4, 0}}});
}

}  // namespace zk
