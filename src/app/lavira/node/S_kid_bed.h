// S_kid_bed: the children's raised bed. Two sleeping places side by side take one character
// each, laid down asleep; items go on the two upper places, the middle shelf and the two lower
// shelves (the first zone that serves the drop). Six covers are drawn over everything on it;
// the last two (`_cabMask`) cover the two drawers, which move them.
#pragma once

#include <array>

#include "app/lavira/node/Surface.h"
#include "engine/sprite.h"

namespace lavira {

class S_kid_bed : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_kid_bed";
  static constexpr const char* kPicture = "floor2/static/bed/kid/master.png";
  static constexpr eng::Vec2 kLeftPlace{215, 357}, kRightPlace{715, 357};  // a character's centre
  static constexpr float kMiddleX = 480;          // left place below it, right place from it
  static constexpr float kLeftFrom = 80, kRightUntil = 880;
  static constexpr float kPlaceMinY = 160;        // a character's drop point above 160 - h/2
  static constexpr int kRoleZ = 4;
  static constexpr float kSleepAngle = -90;
  static constexpr int kFree = 1, kTaken = 2;

  // How a character of a body kind lies on a place.
  struct Sleeper {
    float factor;
    eng::Vec2 left, right;  // offsets from the place's point
  };
  static Sleeper sleeperOf(const std::string& category);

  explicit S_kid_bed(zk::EntryPtr info);

  std::array<int, 2> _isPlaceRole{kFree, kFree};   // left, right: 1 free, 2 taken
  std::vector<eng::Sprite::Ptr> _cabMask;           // covers of the drawers with index 2 and 3

  void onRender() override;
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void roleTouchBegan(zk::RoleNode* role) override;
  // {"isPlaceRole": [l, r]}
  zk::Json sceneState() const override;

  // Lay a character on a place (pos: the drop point, unused beyond the call).
  zk::DropAnswer putLeftBed(zk::RoleNode* role, eng::Vec2 pos);
  zk::DropAnswer putRightBed(zk::RoleNode* role, eng::Vec2 pos);
  // The sleeping pose, then what the character carries falls off.
  void partNodeFall(zk::RoleNode* role);
  // One place's value (index 0 left, 1 right), the pair written into the entry.
  void changeStatus(int index, int isPlaceRole);

 private:
  zk::DropAnswer putOnPlace(zk::RoleNode* role, int index);
};

}  // namespace lavira
