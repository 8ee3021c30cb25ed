// The bathroom's curtains: S_curtain1 on a straight rail with seven rings, S_curtain2 on a
// slanted rail with four rings, leaning when drawn open. A tap draws one open or shut (0.7 s,
// taps ignored meanwhile) and writes its status at once. The rings are not the curtain's
// children: each ring's two pictures stand on the scroll root at the rail's fixed places.
// Decorations: they take no drops and hold nothing.
#pragma once

#include <functional>
#include <vector>

#include "engine/sprite.h"
#include "zk/static_node.h"

namespace lavira {

class S_curtain : public zk::StaticNode {
 public:
  static constexpr int kShut = 1, kOpen = 2;
  static constexpr const char* kOpenSound = "sfx26111024";
  static constexpr const char* kShutSound = "sfx26111023";
  static constexpr int kRingFrontZ = 50, kRingBackZ = -1;
  static constexpr float kRingFrontScale = 1.3f;

  // What tells the two curtains apart.
  struct Look {
    const char* kind;
    const char* category;
    const char* picture;
    const char* ring;
    eng::Vec2 anchor;
    int rings;
    std::function<eng::Vec2(int i)> shutPlace, openPlace;  // ring i from 1, floor units
    float shutScaleX, openScaleX, openSkewY;
    // Ring offsets and the curtain's (scale x, skew y) of the three steps of each animation.
    std::function<eng::Vec2(int step, int k)> openMove, shutMove;
    float openScale[3], openSkew[3], shutScale[3];
  };

  S_curtain(zk::EntryPtr info, Look look);

  struct Ring {
    eng::Sprite::Ptr sprite;
    int _id;
  };
  std::vector<Ring> _ringList;
  bool _canTouch = true;

  void loadOther() override;
  void initData() override;
  void onDestructor() override;
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  // {"status", "busy"}
  zk::Json sceneState() const override { return {{"status", _status}, {"busy", !_canTouch}}; }

  void openOrClose();
  void openEvent();
  void closeEvent();

  const Look& look() const { return look_; }

 private:
  void animate(bool open);
  Look look_;
};

class S_curtain1 : public S_curtain {
 public:
  explicit S_curtain1(zk::EntryPtr info);
};

class S_curtain2 : public S_curtain {
 public:
  static constexpr int kZ = -9997;
  explicit S_curtain2(zk::EntryPtr info);
  void initData() override;
};

}  // namespace lavira
