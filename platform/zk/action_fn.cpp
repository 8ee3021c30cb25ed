/*
 * Builds step lists of eased scale, skew and rotation tweens and starts them on the given node,
 * returning the handle of the running action. The breath and the skew go through cycle and repeat,
 * while the swings and the bounce go through line and finish on a resting pose. Unusable arguments
 * give an empty handle and leave the node as it was.
 */
#include "zk/action_fn.h"

#include <vector>

#include <vector>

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

eng::ActionHandle ActionFnApi::swingAction2(eng::Node* node, float amplitude) const {
  if (!node || amplitude == 0) return {};
  constexpr double kSwing = 0.2;
  // The angle at the moment of the call is the centre of the swing and its final angle.
  const float rest = node->rotation();
  float a = amplitude * 10;
  std::vector<eng::Step> steps;
  // With amplitude 1 and rest 0 the targets are 10, -5, 2.5 and -1.25 degrees, before the settle
  // on 0.
  for (int i = 0; i < 4; ++i, a *= -0.5f) steps.push_back({"easing", "sineinout", eng::Step{"rotateTo", kSwing, rest + a}});
  steps.push_back({"easing", "sineinout", eng::Step{"rotateTo", kSwing, rest}});
  return node->line(steps);
}

eng::ActionHandle ActionFnApi::slowAction(eng::Node* node, float in, float out) const {
  if (!node) return {};
  const float sx = node->scaleX(), sy = node->scaleY();
  return node->line({{"scaleTo", in, sx * 1.06f, sy * 0.94f}, {"easing", "backout", eng::Step{"scaleTo", out, sx, sy}}});
}

eng::ActionHandle ActionFnApi::swingAction2(eng::Node* node, float amplitude, float angle) const {
  if (!node) return {};
  constexpr int kSwings = 6;
  constexpr double kSwingSeconds = 0.14;
  constexpr float kDamping = 0.55f;
  std::vector<eng::Step> steps;
  float out = amplitude * 10;
  // With amplitude 1 and angle 0 the targets run 10, -5.5, 3.03, -1.66, 0.92, -0.5, then 0: seven
  // steps of 0.14 s, 0.98 s in all.
  for (int i = 0; i < kSwings; ++i, out *= -kDamping)
    steps.push_back({"easing", "sineinout", eng::Step{"rotateTo", kSwingSeconds, angle + out}});
  steps.push_back({"easing", "sineinout", eng::Step{"rotateTo", kSwingSeconds, angle}});
  return node->line(steps);
}

}  // namespace zk
