// S_closestool: the toilet of the upper floor's bathroom, on the toilet base. Draws its parts
// from its picture folder, registers itself as `_stool`, and takes one standing character onto
// the seat and tissues into the bowl while the lid is up; a closed toilet door shuts it off.
#pragma once

#include <string>

#include "app/lavira/node/S_baseClosestool.h"

namespace lavira {

class S_closestool : public S_baseClosestool {
 public:
  static constexpr const char* kDefaultPath = "common/closestool/";
  static constexpr float kWidth = 108, kHeight = 170;

  explicit S_closestool(zk::EntryPtr info);

  void loadDisplay() override;
  void loadOther() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override { return staticJudgeNode(node, false); }
  // `fromOther`: handed on by another object.
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node, bool fromOther);
  zk::Json sceneState() const override { return {{"status", _status}, {"seated", hasPeople()}}; }

  void loadWaterTank();
  void loadWaterTankSwitch();

  std::string _imgPath;

 private:
  eng::Sprite::Ptr part(const std::string& name, eng::Vec2 at, eng::Vec2 anchor, int z, eng::Node* on = nullptr);
};

}  // namespace lavira
