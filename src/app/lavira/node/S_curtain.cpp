/*
 * Draws a curtain open or shut together with its rings, which live on the scroll root. A Look
 * supplies the places, scales and moves in which the two curtains differ. initData jumps straight
 * to the resting state, while a tap goes through openOrClose to animate, which plays three timed
 * steps. Both ways must end in the same places, so the step moves of a Look have to add up to the
 * distance between its shut and open places. _canTouch blocks taps from the start of a draw until
 * its last step.
 */
#include "app/lavira/node/S_curtain.h"

#include <array>
#include <string>

#include "app/lavira/node/Door.h"
#include "app/lavira/node/Surface.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/orvi_tool.h"
#include "zk/sound.h"

namespace lavira {

namespace {
constexpr double kSteps[3] = {0.4, 0.15, 0.15};

S_curtain::Look straight() {
  // Ring 1 stands at x 3206.6 and ring 7 at 3206.6 + 6 * 38.8 = 3439.4.
  const auto shut = [](int i) { return eng::Vec2{3206.6f + 38.8f * static_cast<float>(i - 1), 578}; };
  return {
      .kind = "S_curtain1",
      .category = "s_curtain1",
      .picture = "floor2/static/curtain/1.png",
      .ring = "floor2/static/curtain/2.png",
      .anchor = {1, 1},
      .rings = 7,
      .shutPlace = shut,
      .openPlace = [shut](int i) { return shut(i) + eng::Vec2{28.f * static_cast<float>(7 - i) + 6, 0}; },
      .shutScaleX = 1.1f,
      .openScaleX = 0.3f,
      .openSkewY = 0,
      .openMove =
          [](int step, int k) {
            // The three moves add up to 28k + 6, the offset in openPlace. For ring 1, k is 6: 186
            // - 24 + 12 = 174, which equals 28 * 6 + 6.
            const float f = static_cast<float>(k);
            const std::array<eng::Vec2, 3> m = {eng::Vec2{30 * f + 6, 0}, {-4 * f, 0}, {2 * f, 0}};
            return m[static_cast<size_t>(step)];
          },
      .openScale = {0.2f, 0.33f, 0.3f},
      .openSkew = {0, 0, 0},
  };
}

S_curtain::Look slanted() {
  return {
      .kind = "S_curtain2",
      .category = "s_curtain2",
      .picture = "floor2/static/curtain/3.png",
      .ring = "floor2/static/curtain/4.png",
      .anchor = {0, 1},
      .rings = 4,
      .shutPlace =
          [](int i) {
            const float n = static_cast<float>(i - 1);
            return eng::Vec2{3199.4f - 17.8f * n, 591.6f + 19.8f * n};
          },
      .openPlace =
          [](int i) {
            static constexpr std::array<eng::Vec2, 4> open = {
                eng::Vec2{3169.4f, 623.6f}, {3163.6f, 632.4f}, {3157.8f, 641.2f}, {3152, 650}};
            // The table is indexed from 0, so i must be 1 to 4, the number of rings given above.
            return open[static_cast<size_t>(i - 1)];
          },
      .shutScaleX = 1.1f,
      .openScaleX = 0.4f,
      .openSkewY = 40,
      .openMove =
          [](int step, int k) {
            // The moves add up to (-12k + 6, 11k - 1) and must lead to the table in openPlace.
            // Ring 1 has k = 3 and moves by (-30, 32), from (3199.4, 591.6) to (3169.4, 623.6).
            const float f = static_cast<float>(k);
            const std::array<eng::Vec2, 3> m = {eng::Vec2{-13 * f + 6, 11 * f}, {2 * f, -2}, {-f, 1}};
            return m[static_cast<size_t>(step)];
          },
      .openScale = {0.3f, 0.43f, 0.4f},
      .openSkew = {40, 35, 40},
  };
}
}  // namespace

S_curtain::S_curtain(zk::EntryPtr info, Look look) : StaticNode(std::move(info)), look_(std::move(look)) {
  _categoryName = look_.category;
  _ignoreDetect = true;
  _anchor = look_.anchor;
  _imgName = look_.picture;
  _status = door::readStatus(*this, look_.kind, kShut);
}

void S_curtain::loadOther() {
  StaticNode::loadOther();
  eng::Node* root = zk::OrviTool.rootNode();
  if (!root) {
    eng::engine().reportError(std::string(look_.kind) + ": no scroll root to hang its rings on; it is drawn without rings");
    return;
  }
  for (int i = 1; i <= look_.rings; ++i) {
    auto front = eng::Sprite::create(look_.ring);
    front->setPosition(look_.shutPlace(i));
    front->setScale(kRingFrontScale);
    root->addChild(front, kRingFrontZ);
    // The front and back pictures share one id, so they get the same places and moves.
    _ringList.push_back({front, i});
    auto back = eng::Sprite::create(look_.ring);
    back->setPosition(look_.shutPlace(i));
    root->addChild(back, kRingBackZ);
    _ringList.push_back({back, i});
  }
}

void S_curtain::initData() {
  StaticNode::initData();
  const bool open = _status == kOpen;
  for (auto& r : _ringList) {
    // The rings were created at their shut places; a curtain loaded open needs them moved here,
    // without animation.
    const eng::Vec2 p = open ? look_.openPlace(r._id) : look_.shutPlace(r._id);
    r.sprite->setPosition(p);
  }
  setScaleX(open ? look_.openScaleX : look_.shutScaleX);
  setSkewY(open ? look_.openSkewY : 0);
}

void S_curtain::onDestructor() {
  StaticNode::onDestructor();
  for (auto& r : _ringList)
    if (r.sprite) r.sprite->removeFromParent();
  _ringList.clear();
}

void S_curtain::onTouchBegan2(float, float) {
  if (!_canTouch) return;
  _canTouch = false;
  openOrClose();
}

zk::DropAnswer S_curtain::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  // The answer is Taken because the node has been dealt with: it goes to the floor, not onto the
  // curtain.
  surface::placeFloor(*this, node, 0, true);
  return zk::DropAnswer::Taken;
}

void S_curtain::openOrClose() {
  // Swaps the two states: 1 % 2 + 1 = 2 and 2 % 2 + 1 = 1.
  _status = _status % 2 + 1;
  stopAllActions();  // its own, not the rings'
  if (_status == kShut) closeEvent();
  else openEvent();
  // Saved while the curtain is still moving, so leaving halfway loads it in the new state.
  zk::OrviTool.saveNodeInfo(this, "status", _status);
}

void S_curtain::openEvent() { animate(true); }
void S_curtain::closeEvent() { animate(false); }

void S_curtain::animate(bool open) {
  _canTouch = false;
  zk::soundEffect.playEffect(open ? kOpenSound : kShutSound);
  const auto ease = [open](int s) { return open || s == 0 ? "sineout" : "sineinout"; };
  for (auto& r : _ringList) {
    // Counts from the far end of the rail: with seven rings, ring 1 has k = 6 and travels
    // furthest, ring 7 has k = 0.
    const int k = look_.rings - r._id;
    std::vector<eng::Step> steps;
    for (int s = 0; s < 3; ++s) {
      const eng::Vec2 by = look_.openMove(s, k);
      // Drawing shut negates the same three moves, so a full open and shut returns each ring to
      // where it began.
      steps.push_back({"easing", ease(s), eng::Step{"moveBy", kSteps[s], open ? by : -by}});
    }
    r.sprite->line(steps);
  }
  std::vector<eng::Step> steps;
  const bool leans = look_.openSkewY != 0;
  for (int s = 0; s < 3; ++s) {
    const size_t i = static_cast<size_t>(s);
    const double sx = open ? look_.openScale[i] : kShutScale[i];
    eng::Step scale{"easing", ease(s), eng::Step{"scaleTo", kSteps[s], sx, 1.0}};
    // Drawing shut straightens the lean in the first step and the later steps leave it at 0.
    // Drawing open sets a skew in all three. A curtain without lean gets plain scale steps.
    if (leans && (open || s == 0)) {
      const double sk = open ? look_.openSkew[i] : 0.0;
      steps.push_back({"union", {scale, {"skewTo", kSteps[s], 0.0, sk}}});
    } else {
      steps.push_back(scale);
    }
  }
  std::weak_ptr<eng::Node> weak = weak_from_this();
  // Runs after the last scale step, so the node data is refreshed from the resting shape. The weak
  // reference covers a curtain removed while moving.
  steps.push_back({"fn", [weak] {
                     if (auto c = std::static_pointer_cast<S_curtain>(weak.lock())) {
                       c->_canTouch = true;
                       c->updateNodeData();
                     }
                   }});
  line(steps);
}

S_curtain1::S_curtain1(zk::EntryPtr info) : S_curtain(std::move(info), straight()) {}

S_curtain2::S_curtain2(zk::EntryPtr info) : S_curtain(std::move(info), slanted()) {}

void S_curtain2::initData() {
  S_curtain::initData();
  // Set after the base has initialised, so this depth is the one that remains.
  setLocalZOrder(kZ);
}

ZK_REGISTER_KIND(S_curtain1);
ZK_REGISTER_KIND(S_curtain2);

}  // namespace lavira
