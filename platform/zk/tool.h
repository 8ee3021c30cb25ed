// Tool: the framework's grab bag the house calls as `Tool:...`: anchor arithmetic, clamping,
// particles by name, scene entry behind a loading cover, node removal, plain masks and
// positional sound. Conventions in docs/framework-helpers.md.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/shapes.h"
#include "zk/sound.h"

namespace zk {

struct ToolApi {
  // The loading cover of enterSceneWithLoading: on the new scene above everything, opaque until
  // the enter transition has finished, then fading out.
  static constexpr int kLoadingCoverZ = 10000000;
  static constexpr double kLoadingFadeSeconds = 0.2;

  // Changes the anchor keeping the node where it is on screen (any rotation, scale or skew).
  void changeAnchorP(eng::Node* node, eng::Vec2 anchor) const;

  // Clamps the point in place; a missing bound is skipped. With crossing bounds the max wins
  // (the min is applied first).
  void limitNodePos(eng::Vec2& p, std::optional<float> minX, std::optional<float> maxX,
                    std::optional<float> minY = std::nullopt, std::optional<float> maxY = std::nullopt) const;

  // The node's position minus the point that `anchor` names on it, both in the parent's space
  // (rotation, scale and skew included). So for a point P where the `anchor` point should go,
  // P + offset is the position to give the node: with (0.5, 0), P is where its bottom centre lands.
  eng::Vec2 getChangeAnchorOffset(const eng::Node* node, eng::Vec2 anchor) const;

  // A particle effect by name (or "particles/x.json"), added to `parent` at z; null (logged by
  // the engine) when the effect is unknown.
  eng::ParticleSystem::Ptr createParticle(const std::string& name, eng::Node* parent, int z = 0) const;

  // Opens a scene by name through the scene manager with a loading cover on the new scene
  // (white when params.isFadeWhite is true, else black) that takes every touch until it is gone.
  // False when the scene could not be opened (reported).
  bool enterSceneWithLoading(const std::string& name, const nlohmann::json& params = nlohmann::json::object()) const;

  // Takes a node out of its parent (stopping its actions); a null or detached node is fine.
  void removeNode(eng::Node* node) const;

  // A plain coloured rectangle, anchor (0, 0).
  eng::ColorRect::Ptr loadMask(eng::Size size, eng::Color4B color = {0, 0, 0, 255}) const;

  // Brings a node in: from transparent to `opacity` (0-1) over `seconds`, then `done` (may be
  // empty). The node's other actions keep running.
  void gradualTransition(eng::Node* node, double seconds, float opacity = 1, std::function<void()> done = {}) const;

  // A streak of light sweeping across the node's picture (clipped to its opaque pixels): one
  // sweep takes `seconds`, the streak is `widthFraction` of the node's width, sweeps run `times`
  // times (negative: for ever) with `pause` seconds between them. Returns the effect node (a
  // child of `node`), which removes itself after the last sweep.
  eng::Node::Ptr createStreamer(eng::Node* node, double seconds, float widthFraction, int times, double pause) const;

  // A positional sound: source point and inner/outer distance, in floor units.
  void setEffect(SoundHandle h, eng::Vec2 source, double inner, double outer) const {
    sound.setEffect(h, source, inner, outer);
  }
};

inline constexpr ToolApi Tool{};

}  // namespace zk
