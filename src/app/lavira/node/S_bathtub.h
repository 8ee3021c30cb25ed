// S_bathtub: the bathtub of the upper floor's bathroom. Items dropped into it lie on the sloping
// water line; up to two characters take a bath (smaller, hands emptied, changed into a bath
// outfit for their sex); pets offered to it are washed while the shower sprays; drops high on its
// left go to a wall locker when one is registered, else to the floor. Its tap runs the water.
#pragma once

#include <memory>
#include <vector>

#include "engine/action.h"
#include "engine/sprite.h"
#include "zk/movable_node.h"
#include "zk/role_node.h"
#include "zk/static_node.h"

namespace lavira {

class S_bathtub : public zk::StaticNode {
 public:
  static constexpr const char* kBack = "floor2/static/bathtub/back.png";
  static constexpr const char* kFront = "floor2/static/bathtub/front.png";
  static constexpr const char* kMask = "floor2/static/bathtub/mask.png";
  static constexpr const char* kWaterFrames = "floor2/static/bathtub/water/";
  static constexpr int kWaterCount = 16;
  static constexpr float kRoleScale = 0.76f;
  static constexpr int kMaxRoles = 2;
  static constexpr size_t kMaxOutfits = 18;  // more than this: one is retired before a new one
  static constexpr int kOutfitA = 39, kOutfitB = 40;

  explicit S_bathtub(zk::EntryPtr info);

  void loadOther() override;
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  void roleTouchBegan(zk::RoleNode* role) override;
  // The picture's world box made 30 higher and 200 wider (the extra above and to the right).
  eng::Rect getInteractiveBox() const override;
  zk::Json sceneState() const override;

  void waterAction();
  void stopWaterAction();
  bool waterRunning() const { return _water && _water->isVisible(); }
  // Washes `node`, or every child when null, if it is a pet and the shower sprays.
  void cleanPet(zk::SceneObject* node = nullptr);

  // The bath outfit for `role`, unless it is special or bathing already.
  void replace(zk::RoleNode* role);
  void replaceCloth(zk::RoleNode* role, zk::DynamicNode* outfit);
  // Retires the oldest outfit that is gone or lies on the floor.
  void updateRandomClothes();

  int _roleNum = 0;
  std::vector<std::weak_ptr<zk::DynamicNode>> _clothes;  // made since built, oldest first
  std::weak_ptr<zk::DynamicNode> _clothesNode;
  eng::Sprite::Ptr _water;

 private:
  eng::ActionHandle waterAct_;
};

}  // namespace lavira
