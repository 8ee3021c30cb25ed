// S_baseClosestool: a toilet. A tap lifts or lowers the lid (`_status` 1 lifted, 2 lowered,
// saved as `status`); one character at a time sits on the ring; a tissue handed to `drop` swirls
// into the bowl with a flush and leaves the house. The kind draws the parts (`loadDisplay`,
// `loadOther`) and decides which drops it takes.
#pragma once

#include <memory>
#include <utility>

#include "engine/sprite.h"
#include "zk/role_node.h"
#include "zk/static_node.h"

namespace lavira {

class S_baseClosestool : public zk::StaticNode {
 public:
  static constexpr const char* kFlushSound = "sfx26108011";
  static constexpr const char* kLidSound = "sfx26108012";
  static constexpr const char* kLeverSound = "sfx26108013";
  static constexpr double kSwirl = 0.6;
  static constexpr eng::Vec2 kBowl{53, 90};   // where a tissue goes down
  static constexpr float kSeatFeetY = 40;     // a seated character's feet, in front of the bowl

  explicit S_baseClosestool(zk::EntryPtr info);

  // The kind's display in place of a picture.
  void onRender() override;
  virtual void loadDisplay() {}
  void onTouchBegan2(float x, float y) override;
  void roleTouchBegan(zk::RoleNode* role) override;
  void onExitTransitionStart() override;
  void onDestructor() override;

  // Shows the lids for `_status`; `init` when the parts have just been built.
  void setNodeStatus(bool init);
  bool hasPeople() const;
  zk::RoleNode* seated() const;
  // Seats the character in its sitting pose on the ring: the point (this object's space, its
  // bottom centre) and the scale it sits at.
  std::pair<eng::Vec2, float> judgeRoleNode(zk::RoleNode* role, eng::Vec2 pos);
  // Takes a tissue at `pos` (this object's space) and flushes it away: the lever turns, the
  // tissue swirls into the bowl in 0.6 s and is gone, entry and all.
  void drop(zk::SceneObject* node, eng::Vec2 pos);

  bool _canTouch = true;  // a character may be seated
  eng::Sprite::Ptr _stool, _lid1, _lid2, _front, _waterTank, _switch;

 private:
  std::weak_ptr<zk::RoleNode> seated_;
  bool lidBusy_ = false;
};

}  // namespace lavira
