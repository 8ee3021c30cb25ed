// The bathroom's curtains: S_curtain1 on a straight rail with seven rings, S_curtain2 on a
// slanted rail with four rings, leaning when drawn open. A tap draws one open or shut (0.7 s,
// taps ignored meanwhile) and writes its status at once. The rings are not the curtain's
// children: each ring's two pictures stand on the scroll root at the rail's fixed places.
// Decorations: they take no drops and hold nothing.
#pragma once

#include <array>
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
    // The three steps of drawing open: ring k from the rail's end moves by openMove(step, k) while
    // the curtain goes to (openScale, openSkew). Drawing shut moves the rings back by the same.
    std::function<eng::Vec2(int step, int k)> openMove;
    std::array<float, 3> openScale, openSkew;
  };
  // The curtain's scale x at the end of each step of drawing shut, the same for both.
  static constexpr std::array<float, 3> kShutScale = {1.2f, 1.07f, 1.1f};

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
