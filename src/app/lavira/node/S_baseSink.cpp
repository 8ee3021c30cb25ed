/*
 * Runs one timed cycle of water over a sink. waterFlowsOut starts the stream, splash, waves, sound
 * and cup filling, then arms a timer that calls stopWater, which can also be called earlier.
 * Bobbing is not started directly: each wave calls nodeFloating at the top of its rise. The action
 * handles are the shared state, so a restart or a stop halts what is still playing before it sets
 * the next step going. The stream and splash exist only after loadWater, and the rest of the cycle
 * runs without them.
 */
#include "app/lavira/node/S_baseSink.h"

#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/action_fn.h"

namespace lavira {

S_baseSink::S_baseSink(zk::EntryPtr info, WaterLook look) : StaticNode(std::move(info)), look_(std::move(look)) {}

void S_baseSink::loadWater() {
  _water = eng::Sprite::create(look_.streamFolder + "1.png");
  _water->setAnchorPoint({0.5f, 0});
  _water->setPosition(look_.streamAt);
  _water->setScale(1, look_.streamScaleY);
  _water->setVisible(false);
  addChild(_water, 401);
  _waters = {_water};
  _waterFlower = eng::Sprite::create(look_.splashFolder + "1.png");
  _waterFlower->setPosition(look_.splashAt);
  _waterFlower->setVisible(false);
  addChild(_waterFlower, 401);
}

eng::Vec2 S_baseSink::bottomOf(const zk::SceneObject& item) const {
  const eng::Rect b = item.boundingBoxWithChildren();
  return convertToNodeSpace({b.midX(), b.minY()});
}

void S_baseSink::waterFlowsOut() {
  onWaterStart();
  if (_water) {
    _water->setVisible(true);
    streamAct_.stop();
  }
  _isOpen = true;
  _openTag = true;
  loadWave();
  // The opening frames 1 to 3 play once, then frames 3 to 8 loop until the handle is stopped.
  if (_water)
    streamAct_ = eng::A.at(_water.get(), eng::A.line({{"imagerange", look_.streamFolder, 1, 3, kFrame},
                                                      {"cycle", {{"imagerange", look_.streamFolder, 3, 8, kFrame}}}}));
  if (_waterFlower) {
    _waterFlower->setVisible(true);
    splashAct_.stop();
    splashAct_ = eng::A.at(_waterFlower.get(), eng::A.cycle({{"image", look_.splashFolder, 7, kFrame}}));
  }
  playWaterSound();
  cupFullWater();
  // Starting again while water runs replaces the timer, so the water stops kRunSeconds after the
  // latest start, not the first.
  _autoAct.stop();
  _autoAct = eng::A.at(this, eng::A.line({{"delay", kRunSeconds}, {"fn", [this] { stopWater(); }}}));
}

void S_baseSink::stopWater() {
  onWaterStop();
  _autoAct.stop();
  _autoAct = {};
  _isOpen = false;
  streamAct_.stop();
  splashAct_.stop();
  if (_waterFlower) _waterFlower->setVisible(false);
  _openTag = false;
  // Frames run backwards from 10 to 3 and the stream is hidden only after them, while the splash
  // above disappears at once.
  if (_water) streamAct_ = eng::A.at(_water.get(), eng::A.line({{"imagerange", look_.streamFolder, 10, 3, kFrame}, {"hide"}}));
  stopFloat();
  for (auto& w : _waves) {
    auto node = w.node.lock();
    // A wave that was not built yet, or has already been removed, has nothing to lower.
    if (!node || !node->parent()) continue;
    // Also cancels a rise still under way; its pending nodeFloating call would otherwise start the
    // bobbing again after stopFloat.
    w.act.stop();
    const float fallenY = look_.fallenFlat ? 0.f : w._offY;
    // The callback holds the sprite weakly, so the action does not keep alive the node it runs on.
    std::weak_ptr<eng::Sprite> weak = node;
    w.act = eng::A.at(node.get(), eng::A.line({{"easing", "sinein", eng::Step{"scaleTo", kFall, look_.fallenX, fallenY}},
                                               {"fn", [this, weak] {
                                                  onWaveFallen();
                                                  if (auto n = weak.lock()) n->removeFromParent();
                                                }}}));
  }
  stopWaterSound();
}

void S_baseSink::loadWave() {
  for (auto& w : _waves) {
    auto node = w.node.lock();
    if (node && node->parent() == this) {
      w.act.stop();  // a wave falling: rises again from where it is
    } else {
      node = eng::Sprite::create(look_.wavePicture);
      node->setAnchorPoint({0.5f, 0});
      node->setPosition(look_.waveAt);
      node->setScale(look_.waveX, look_.builtScaleY.value_or(w._offY));
      // The wave's offset in the array picks its depth: the second wave gives 1 and so takes
      // waveZ[1].
      addChild(node, look_.waveZ[&w - _waves.data()]);
      zk::actionFn.shaderWave(node.get());
      w.node = node;
    }
    // Heights come from _offY: the first wave (0.5) rises to 1.4 and settles at 1.35, the second
    // (0.2) to 0.56 and then 0.54. Bobbing begins between the two steps, at the peak.
    w.act = eng::A.at(node.get(), eng::A.line({{"easing", "sineinout", eng::Step{"scaleTo", kRise, look_.waveX, w._offY * 2.8f}},
                                               {"fn", [this] { nodeFloating(); }},
                                               {"scaleTo", kSettle, look_.waveX, w._offY * 2.7f}}));
  }
}

void S_baseSink::nodeFloating() {
  // Both waves call this when they peak; the second call finds the loop running and leaves it
  // alone.
  if (_floatAct.isRunning()) return;
  _floatAct = eng::A.at(this, eng::A.cycle({{"fn", [this] {
                                                std::vector<std::shared_ptr<zk::DynamicNode>> items;
                                                std::vector<int> places;
                                                int index = 0;
                                                for (auto& c : children()) {
                                                  // Counts every child, not only those that bob, so an
                                                  // item's index is its 1-based place in the child
                                                  // list. A cup behind two other children gets 3.
                                                  ++index;
                                                  auto d = std::dynamic_pointer_cast<zk::DynamicNode>(c);
                                                  if (d && !d->isDragging() && bobs(*d)) {
                                                    items.push_back(d);
                                                    places.push_back(index);
                                                  }
                                                }
                                                // Items are moved only after the walk, from a list
                                                // that shares ownership, so a change to the children
                                                // during a bob cannot upset the iteration.
                                                for (size_t i = 0; i < items.size(); ++i) nodeFloatingAct(places[i], items[i].get());
                                              }},
                                             {"delay", kBobEvery}}));
}

void S_baseSink::stopFloat() {
  _floatAct.stop();
  _floatAct = {};
}

void S_baseSink::nodeFloatingAct(int index, zk::DynamicNode* node) {
  if (node) node->floatOnce(index);
}

void S_baseSink::cupFullWater() {
  // Walks a copy of the child list, so a cup may change the sink's children while it fills.
  for (auto& c : std::vector<eng::Node::Ptr>(children()))
    if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get()); d && d->_categoryName == "d_cup") d->canAppearWater(this);
}

void S_baseSink::playWaterSound() {
  _waterSound.stopNow();  // a tail still playing from the last stop
  _waterSound.start(kWaterSound, this, zk::SoundReach::common());
}

void S_baseSink::stopWaterSound() { _waterSound.stopWithTail(kTail); }

void S_baseSink::nodeTouchBegan(zk::DynamicNode* node) {
  if (!node) return;
  node->_moveAct.stop();
  node->_moveAct = {};
}

zk::Json S_baseSink::sceneState() const {
  auto pos = _waterSound.position();
  return {{"water", _isOpen}, {"sound", pos ? zk::Json(*pos) : zk::Json(nullptr)}};
}

// Reached from both the exit transition and the destructor, so it has to bear being run twice.
// Stopping the timer keeps stopWater from firing on a sink that is going away.
void S_baseSink::leave() {
  _autoAct.stop();
  _waterSound.release();
}
void S_baseSink::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  leave();
}
void S_baseSink::onDestructor() {
  StaticNode::onDestructor();
  leave();
}

}  // namespace lavira
