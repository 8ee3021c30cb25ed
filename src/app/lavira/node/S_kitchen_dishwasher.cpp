/*
 * Adds a wash to a drawer that holds dishes: a light and bubbles on the door, a sound, and items
 * that bob. startWork starts them together, and a timed sequence on the bubble sprite later ends
 * the bobbing, the light and the _washing flag. The sound runs on its own timer, carried by
 * _effectTimer, and fades out near its end. stopWork ends everything early and must cancel both
 * sequences.
 */
#include "app/lavira/node/S_kitchen_dishwasher.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/movable_node.h"

namespace lavira {

S_kitchen_dishwasher::S_kitchen_dishwasher(zk::EntryPtr info)
    : S_baseDrawer(std::move(info), {"s_kitchen_dishwasher", false, 40, {5, 176, 10, 40}, {150, 80}, 0.8f}) {}

S_baseDrawer::Pieces S_kitchen_dishwasher::pieces() const {
  return {{185, 135},
          "floor1/static/kitchen/dishwasher/2.png",
          {93.6f, 66.6f},
          "floor1/static/kitchen/dishwasher/mask.png",
          {567.5f, zk::DEVICE_MODEL == "x4" ? 191.6f : 191.f},
          "floor1/static/kitchen/dishwasher/1.png",
          {0.5f, 0.5f},
          113.f};
}

void S_kitchen_dishwasher::loadOther() {
  // The pieces come first, because loadBubble hangs its sprites on _door.
  buildPieces(pieces());
  loadMask();
  loadBubble();
}

void S_kitchen_dishwasher::loadBubble() {
  // Without a door there is no light, bubble or timer node, which is why the methods below check
  // them for null.
  if (!_door) return;
  _light = eng::Sprite::create(kLight);
  _light->setPosition(41.7f, 71.2f);
  _light->setVisible(false);
  _light->setOpacity(0);
  _door->addChild(_light, 10);
  _bubble = eng::Sprite::create(std::string(kBubbles) + "1.png");
  _bubble->setPosition(90.7f, 36.8f);
  _bubble->setVisible(false);
  _bubble->setOpacity(0);
  _door->addChild(_bubble, -1);
  // An empty node that only carries the sound's timer, so that stopping its actions leaves the
  // dishwasher's own actions alone.
  _effectTimer = eng::Node::create();
  addChild(_effectTimer);
}

void S_kitchen_dishwasher::initData() {
  S_baseDrawer::initData();
  // Set from the item's own _size rather than multiplied onto its present scale, so a second run
  // does not shrink it further.
  for (auto& c : children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->isItem()) o->setScale(_insideSize * o->_size);
}

zk::DropAnswer S_kitchen_dishwasher::staticJudgeNode(zk::SceneObject* node) {
  // A copy, so the big pot's lower limit applies to this drop only.
  Area area = _limitArea;
  if (node && node->_categoryName == "d_pot" && node->_tag == 2) area.minY = kBigPotMinY;
  return judge(node, area);
}

void S_kitchen_dishwasher::nodeTouchBegan(zk::DynamicNode* node) {
  // A bob under way must not carry the item off the finger.
  if (node) node->_moveAct.stop();
}

zk::Json S_kitchen_dishwasher::sceneState() const {
  zk::Json s = S_baseDrawer::sceneState();
  s["washing"] = _washing;
  return s;
}

void S_kitchen_dishwasher::onDestructor() {
  // A wash cut off by leaving the floor must not go on sounding on the next one.
  zk::sound.stopSound(_effect);
  _effect = {};
  S_baseDrawer::onDestructor();
}

void S_kitchen_dishwasher::openEff() { zk::soundEffect.playEffect(kOpenSound); }
void S_kitchen_dishwasher::closeEff() { zk::soundEffect.playEffect(kCloseSound); }

void S_kitchen_dishwasher::startWork() {
  // Nothing starts without the sprites, since the wash is ended by a sequence that runs on the
  // bubble.
  if (!_light || !_bubble) return;
  _washing = true;
  openLight();
  workEffectStart();
  // Removes what is left of an earlier wash; its wind-down would otherwise end this one too soon.
  _bubble->stopAllActions();
  _bubble->line({{"show"}, {"fadeTo", kFadeSeconds, 255}});
  _bubble->cycle({{"image", kBubbles, kFrames, kFrameSeconds}}, kFrameRounds);
  // The callbacks hold only a weak reference. A strong one would make a ring, from the dishwasher
  // through its door, bubble and action back to itself, for as long as the action lasts.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<S_kitchen_dishwasher>(weak.lock()); };
  // Runs beside the fade-in and the picture cycle. _washing stays true for kWindDownAt plus
  // kFadeSeconds, until the bubbles have faded out.
  _bubble->line({{"delay", kWindDownAt},
                 {"fn",
                  [self] {
                    if (auto s = self()) {
                      s->stopFloat();
                      s->closeLight();
                    }
                  }},
                 {"fadeTo", kFadeSeconds, 0},
                 {"hide"},
                 {"fn", [self] {
                    if (auto s = self()) s->_washing = false;
                  }}});
  nodeFloating();
}

void S_kitchen_dishwasher::stopWork() {
  closeLight();
  if (_effect) {
    // The timer goes first, so that it cannot fade a voice that belongs to a later wash.
    if (_effectTimer) _effectTimer->stopAllActions();
    zk::sound.voiceFadeOut(_effect, kSoundFadeSeconds);
    _effect = {};
  }
  if (_bubble) {
    // This also drops the wind-down, so the light, the bobbing and the flag are dealt with in this
    // method.
    _bubble->stopAllActions();
    _bubble->line({{"fadeTo", kFadeSeconds, 0}, {"hide"}});
  }
  stopFloat();
  _washing = false;
}

void S_kitchen_dishwasher::workEffectStart() {
  _effect = zk::soundEffect.playEffect(kWashSound);
  // When to start the fade so that it ends with the sound: for a sound of 12 seconds and a fade of
  // 1 that would be at 11. A sound shorter than the fade gives 0.
  const double over = std::max(0.0, zk::soundEffect.soundDuration(kWashSound) - kSoundFadeSeconds);
  if (!_effectTimer) return;
  _effectTimer->stopAllActions();
  std::weak_ptr<eng::Node> weak = weak_from_this();
  _effectTimer->line({{"delay", over}, {"fn", [weak] {
                        if (auto s = std::static_pointer_cast<S_kitchen_dishwasher>(weak.lock())) s->workEffectOver();
                      }}});
}

void S_kitchen_dishwasher::workEffectOver() {
  // Empty when stopWork has already faded the sound.
  if (!_effect) return;
  zk::sound.voiceFadeOut(_effect, kSoundFadeSeconds);
  _effect = {};
}

void S_kitchen_dishwasher::openLight() {
  if (!_light) return;
  // Drops a closing fade still under way, whose last step would hide the light again.
  _light->stopAllActions();
  _light->line({{"show"}, {"fadeTo", kFadeSeconds, 255}});
}

void S_kitchen_dishwasher::closeLight() {
  if (!_light) return;
  _light->stopAllActions();
  _light->line({{"fadeTo", kFadeSeconds, 0}, {"hide"}});
}

void S_kitchen_dishwasher::nodeFloating() {
  // Ends an earlier cycle, so that items are not bobbed by two at once.
  _floatAct.stop();
  std::weak_ptr<eng::Node> weak = weak_from_this();
  _floatAct = cycle({{"fn",
                      [weak] {
                        auto s = std::static_pointer_cast<S_kitchen_dishwasher>(weak.lock());
                        if (!s) return;
                        // Copy: a bob may not change the children, but dirt fading is the item's own.
                        auto kids = s->children();
                        int index = 0;
                        for (auto& c : kids) {
                          // Counts every child, not only items, so the numbers passed on start at
                          // 1 and may have gaps.
                          ++index;
                          if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->isItem())
                            s->nodeFloatingAct(index, o);
                        }
                      }},
                     {"delay", kBobEvery}});
}

void S_kitchen_dishwasher::nodeFloatingAct(int index, zk::SceneObject* node) {
  // Items that are not dynamic nodes stay still.
  if (auto* item = dynamic_cast<zk::DynamicNode*>(node)) item->floatOnce(index);
}

// Starts no further rounds; bobs already begun are not touched here.
void S_kitchen_dishwasher::stopFloat() { _floatAct.stop(); }

ZK_REGISTER_KIND(S_kitchen_dishwasher);

}  // namespace lavira
