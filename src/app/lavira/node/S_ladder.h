// S_ladder: one of the two ladders up to the children's bed. A character dropped on it stands
// on the rung nearest its drop; the ladder gives a little under it. Taps pass through it.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_ladder : public zk::StaticNode {
 public:
  static constexpr const char* TAG = "S_ladder";
  static constexpr const char* kPicture = "floor2/static/ladder/1.png";
  static constexpr int kFree = 1, kTaken = 2;
  static constexpr eng::Vec2 kUnderLoad{0.99f, 1.01f};
  static constexpr double kStep = 0.1;

  explicit S_ladder(zk::EntryPtr info);

  int _isPlace = kFree;       // 1 free, 2 a character on it
  eng::Vec2 _scaleNum{1, 1};  // x and y scale, times _size

  void loadOther() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void roleTouchBegan(zk::RoleNode* role) override;
  // The left half of the ladder's world bounding box.
  eng::Rect getInteractiveBox() const override;
  // {"isPlace": n, "scaleNum": [x, y]}
  zk::Json sceneState() const override;

  // The rung a character dropped at height y stands on (its bottom, ladder space).
  static float rungFor(float y);

 private:
  void write();
};

}  // namespace lavira
