#include "zk/tool.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/clipping_node.h"
#include "engine/engine.h"
#include "engine/touch.h"
#include "zk/globals.h"
#include "zk/scene_manager.h"

namespace zk {

namespace {
eng::Vec2 pointOf(const eng::Node& n, eng::Vec2 anchor) {
  eng::Size s = n.contentSize();
  return {anchor.x * s.width, anchor.y * s.height};
}
}  // namespace

void ToolApi::changeAnchorP(eng::Node* node, eng::Vec2 anchor) const {
  if (!node) return;
  // position + M·(q − a) maps local q to the parent; moving a to a' by M·(a' − a) keeps every q.
  eng::Vec2 delta = node->nodeToParentTransform().applyVector(pointOf(*node, anchor) - node->anchorPointInPoints());
  node->setAnchorPoint(anchor);
  node->setPosition(node->position() + delta);
}

void ToolApi::limitNodePos(eng::Vec2& p, std::optional<float> minX, std::optional<float> maxX,
                           std::optional<float> minY, std::optional<float> maxY) const {
  if (minX) p.x = std::max(p.x, *minX);
  if (maxX) p.x = std::min(p.x, *maxX);
  if (minY) p.y = std::max(p.y, *minY);
  if (maxY) p.y = std::min(p.y, *maxY);
}

eng::Vec2 ToolApi::getChangeAnchorOffset(const eng::Node* node, eng::Vec2 anchor) const {
  if (!node) return {};
  return node->nodeToParentTransform().applyVector(node->anchorPointInPoints() - pointOf(*node, anchor));
}

eng::ParticleSystem::Ptr ToolApi::createParticle(const std::string& name, eng::Node* parent, int z) const {
  auto ps = eng::ParticleSystem::create(name);
  if (ps && parent) parent->addChild(ps, z);
  return ps;
}

bool ToolApi::enterSceneWithLoading(const std::string& name, const nlohmann::json& params) const {
  auto scene = scenes().open(name, params);
  if (!scene) return false;
  bool white = params.is_object() && params.value("isFadeWhite", false);
  auto cover = eng::ColorRect::create({V.w, V.h}, white ? eng::Color4B{255, 255, 255, 255} : eng::Color4B{0, 0, 0, 255});
  cover->setName("loadingCover");
  scene->addChild(cover, kLoadingCoverZ);
  // Nothing beneath may be touched while the new scene is still coming up.
  eng::touches().addListener(cover.get(), {.onBegan = [](eng::Touch&) { return true; }});
  cover->line({{"delay", SceneManager::kTransitionSeconds}, {"fadeOut", kLoadingFadeSeconds}, {"remove"}});
  return true;
}

void ToolApi::gradualTransition(eng::Node* node, double seconds, float opacity, std::function<void()> done) const {
  if (!node) return;
  node->setOpacity(0);
  int target = int(std::clamp(opacity, 0.f, 1.f) * 255 + 0.5f);
  node->line({{"fadeTo", std::max(0.0, seconds), target}, {"fn", [done] {
                if (done) done();
              }}});
}

eng::Node::Ptr ToolApi::createStreamer(eng::Node* node, double seconds, float widthFraction, int times,
                                       double pause) const {
  if (!node) return nullptr;
  const eng::Size size = node->contentSize();
  // The stencil is the node's own picture, so the light shows only on it.
  eng::Node::Ptr stencil;
  auto* sprite = dynamic_cast<eng::Sprite*>(node);
  if (sprite && sprite->image()) stencil = eng::Sprite::create(sprite->image(), sprite->sourceRect());
  else stencil = eng::ColorRect::create(size);
  stencil->setAnchorPoint({0, 0});
  auto clip = eng::ClippingNode::create(stencil);
  clip->setName("streamer");
  clip->setContentSize(size);
  node->addChild(clip, 100000);

  const float w = std::max(4.f, widthFraction * size.width);
  auto streak = eng::ColorRect::create({w, size.height * 1.6f + w}, {255, 255, 255, 160});
  streak->setBlendMode(eng::BlendMode::Additive);
  streak->setAnchorPoint({0.5f, 0.5f});
  streak->setRotation(20);
  const eng::Vec2 from{-w * 2, size.height / 2}, to{size.width + w * 2, size.height / 2};
  streak->setPosition(from);
  clip->addChild(streak);
  std::weak_ptr<eng::Node> weakStreak = streak;
  std::vector<eng::Step> round{{"fn", [weakStreak, from] {
                                  if (auto s = weakStreak.lock()) s->setPosition(from);
                                }},
                               {"moveTo", std::max(0.0, seconds), to},
                               {"delay", std::max(0.0, pause)}};
  if (times < 0) {
    streak->cycle(round);
  } else {
    std::weak_ptr<eng::Node> weakClip = clip;
    streak->line({eng::Step{"cycle", round, std::max(1, times)}, {"fn", [weakClip] {
                    if (auto c = weakClip.lock()) c->removeFromParent();
                  }}});
  }
  return clip;
}

void ToolApi::removeNode(eng::Node* node) const {
  if (node) node->removeFromParent(true);
}

eng::ColorRect::Ptr ToolApi::loadMask(eng::Size size, eng::Color4B color) const {
  return eng::ColorRect::create(size, color);
}

}  // namespace zk
