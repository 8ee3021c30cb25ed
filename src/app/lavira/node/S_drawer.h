// S_drawer: a pull-out drawer of the upper floor, under the wardrobe shelf (tag 1, index 1) or
// under the children's bed (tag 2, index 2 left and 3 right). A tap slides it out or in; open,
// it takes small items, shown at 0.8 of their size with nothing stacked on them; closed, it
// refuses drops and its items cannot be picked up. The picture that hides it closed is its
// parent's cover (the wardrobe's `_mask`, the bed's `_cabMask`), which it moves in front of
// itself or behind. Never saved: every build shows the entry's state, open without one.
#pragma once

#include <string>

#include "engine/sprite.h"
#include "zk/static_node.h"

namespace lavira {

class S_drawer : public zk::StaticNode {
 public:
  static constexpr const char* kFolder = "floor2/static/drawer/";
  static constexpr const char* kOpenSound = "sfx26113010";
  static constexpr const char* kCloseSound = "sfx26113011";
  static constexpr int kClosed = 1, kOpen = 2;
  static constexpr int kDefaultZ = 2, kFrontZ = 999, kCoverBehindZ = 1;
  static constexpr double kSlide = 0.4;
  static constexpr float kScale = 0.8f, kSideMargin = 10, kMinHeight = 15, kRightOfCentre = 5, kTopY = 45, kHigh = 5;

  // Places in the parent's space by index (1 to 3).
  struct Places {
    eng::Vec2 open, builtClosed, tapClosed;
  };
  static Places placesOf(int index);

  explicit S_drawer(zk::EntryPtr info);

  int _index = 1;
  bool _movetag = false;  // busy while it slides

  void onRender() override;
  void loadOther() override;
  void initData() override;
  void onTouchBegan2(float x, float y) override { changeDrawerStatus(); }
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  void roleTouchBegan(zk::RoleNode* role) override;
  // {"status", "busy", "coverZ" (null without a cover)}
  zk::Json sceneState() const override;

  void changeDrawerStatus();
  void openDrawer();
  void closeDrawer();

  // The parent's cover of this drawer, or null (reported once).
  eng::Sprite* cover() const;
  int coverClosedZ() const { return _tag == 1 ? 99 : 999; }

 private:
  void setChildrenTouch(bool canTouch);
  void setCoverZ(int z);
  bool coverReported_ = false;
  mutable bool coverChecked_ = false;
};

}  // namespace lavira
