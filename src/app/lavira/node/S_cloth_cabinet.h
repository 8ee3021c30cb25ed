// S_cloth_cabinet: the parents' wide wardrobe with two compartments behind two sliding doors
// (S_sliding_door). A compartment takes items only while no door covers it; which are covered
// follows the doors' statuses, recomputed at build and on each door's tap before it moves.
// Anything too big for a shelf goes to the floor; the TV standing in it hands its drops here.
#pragma once

#include <array>
#include <optional>

#include "app/lavira/node/Door.h"
#include "app/lavira/node/Surface.h"

namespace lavira {

class S_cloth_cabinet : public surface::SurfaceNode, public door::DoorHolder {
 public:
  static constexpr const char* kPicture = "floor2/static/clothcabinet/master.png";
  static constexpr int kReachable = 1, kCovered = 2;
  static constexpr float kSplitX = 200, kSplitY = 105;
  static constexpr float kMaxW = 185, kMaxH = 150;
  static constexpr float kMinWorldY = 280;
  static constexpr float kGlassesScale = 0.75f, kRemoteAngle = 90;

  explicit S_cloth_cabinet(zk::EntryPtr info);

  std::array<int, 2> _status2{kCovered, kCovered};  // left, right: 1 reachable, 2 covered

  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void adjustCabinetStatus() override;
  // Where an item dropped with its bottom centre at `pos` (the wardrobe's space) goes: the
  // clamped point, or none for a covered compartment or a point on no shelf.
  std::optional<eng::Vec2> judgeDynamicNode(const surface::Drop& drop) const;
  // {"status": [l, r]}
  zk::Json sceneState() const override;

  static void turnRemote(zk::SceneObject* node);
};

}  // namespace lavira
