// S_safeBox: the small safe of the ground floor. A key dropped on it flies into the lock and
// turns, the knob spins and the door (S_safeBox_door) opens with a sparkle; a tap turns the key
// again; pulling the key out of an open safe shuts it. Small items go inside while it is open.
#pragma once

#include <memory>
#include <string>

#include "engine/sprite.h"
#include "zk/movable_node.h"
#include "zk/static_node.h"

namespace lavira {

class S_safeBox_door;

class S_safeBox : public zk::StaticNode {
 public:
  static constexpr const char* kBack = "floor1/static/secret/base1.png";
  static constexpr const char* kFront = "floor1/static/secret/base2.png";
  static constexpr const char* kMask = "floor1/static/secret/mask.png";
  static constexpr const char* kKnob = "floor1/static/secret/knob.png";
  static constexpr const char* kOpenSound = "sfx26113013";
  static constexpr const char* kLockSound = "sfx26113014";
  static constexpr const char* kBurstSound = "sfx26113022";
  static constexpr const char* kCounter = "recordlvkatur076";
  static constexpr float kSide = 105;
  static constexpr int kKeyZ = 610, kKeyFlyZ = 700;
  static constexpr float kKeyholeX = 33.4f, kKeyholeTop = 80;
  static constexpr float kMaxItemWidth = 70, kMaxItemHeight = 60;
  static constexpr float kInsideLeft = 7.5f, kInsideRight = 82, kInsideMinY = 12, kInsideMaxY = 40;
  static constexpr float kInsideSize = 0.8f, kInsideHigh = 12;

  explicit S_safeBox(zk::EntryPtr info);

  void onRender() override;
  void initData() override;
  void onEnterTransitionFinish() override;
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  zk::Json sceneState() const override;

  // The key flies in, slides behind the keyhole cover and turns.
  void operationSafeBox(zk::DynamicNode* key);
  // One key turn: the given key, else the one in the lock.
  void operationKey(zk::DynamicNode* key = nullptr);
  void operationKeySound();
  void setIgnoreDetct(zk::SceneObject* node);
  // The key standing in the lock, or null (a key gone or moved away is forgotten).
  zk::DynamicNode* lockedKey();

  bool _isOpen = false;  // kept by the door
  bool _isRotateKey = false;
  bool _isFirst = false;
  std::weak_ptr<zk::DynamicNode> _key;
  std::string _keyImagName;
  eng::Sprite::Ptr _knob;

 private:
  std::shared_ptr<S_safeBox_door> door();
  void burst();
  bool reportedNoDoor_ = false;
  bool inserting_ = false;  // a key is flying into the lock: taps wait for it
};

}  // namespace lavira
