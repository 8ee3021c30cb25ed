// S_parent_bed: the parents' bed. Two characters sleep under its quilt, one in each slot; items
// lie in its area. Nodes too large for it, and characters it cannot lay down, go to a free
// floor point (kept clear of the walls on either side).
#pragma once

#include <array>
#include <optional>

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_parent_bed : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_parent_bed";
  static constexpr const char* kPicture = "floor2/static/bed/parent/master.png";
  static constexpr const char* kQuilt = "floor2/static/bed/parent/quilt.png";
  static constexpr const char* kTail = "floor2/static/bed/parent/tail.png";
  static constexpr const char* kSound = "sfx26102046";
  static constexpr std::array<eng::Vec2, 2> kSlots{{{120, 230}, {280, 230}}};
  static constexpr float kAreaWidth = 400, kAreaMinY = 65, kAreaMaxY = 260;
  static constexpr float kMaxWidth = 250, kMaxItemHeight = 150;
  static constexpr float kSlot1Below = 200;   // a drop left of it prefers slot 1
  static constexpr float kHighY = 240;        // above it: z 2
  static constexpr float kMinWorldY = 65, kMaxWorldY = 290;  // an item's own world y; the upper one x Y_FACTOR

  explicit S_parent_bed(zk::EntryPtr info);

  std::array<int, 2> _status{0, 0};  // slot 1, slot 2: 0 free, 1 taken

  void onRender() override;
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void roleTouchBegan(zk::RoleNode* role) override;
  // {"status": [s1, s2]}
  zk::Json sceneState() const override;

  struct Choice {
    eng::Vec2 pos;
    std::optional<int> z;
  };
  // A slot for a character dropped at `pos` (the bed's space); none when it was dropped too low.
  std::optional<Choice> dealWithRoleNode(eng::Vec2 pos, zk::RoleNode* role, float w);
  // An item's place in the area.
  Choice judgeDynamicNode(eng::Vec2 pos, float w) const;

 private:
  void writeStatus();
};

}  // namespace lavira
