// S_kitchen_microwave: the hob on the kitchen worktop, two cooking rings on its top. A pot
// dropped on the top snaps onto the nearer ring and lights it; other items stand on the top;
// picking a pot up puts its ring out. The rings are dark whenever the floor is built
// (docs/kitchen.md).
#pragma once

#include <array>

#include "engine/sprite.h"
#include "zk/static_node.h"

namespace lavira {

class S_kitchen_microwave : public zk::StaticNode {
 public:
  static constexpr const char* kLight = "floor1/static/kitchen/microwaveOven/light.png";
  static constexpr float kWidth = 228, kHeight = 150;
  static constexpr int kLightZ = 338;
  static constexpr float kLightScale = 1.3f;
  static constexpr double kFadeSeconds = 0.3;

  explicit S_kitchen_microwave(zk::EntryPtr info);

  std::array<eng::Sprite::Ptr, 2> _light;  // left and right ring

  void onRender() override;
  void initData() override {}
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void placeFloor(zk::SceneObject* node, float disy = 0, bool behind = false) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  zk::Json sceneState() const override;

  // Where a dropped node goes: taken (the point, bottom centre in this space) or not.
  struct Judged {
    bool taken = false;
    eng::Vec2 point;
  };
  Judged judgeDynamicNode(zk::SceneObject* node, eng::Vec2 drop);
  void lightAppear(float x);
  void lightDisappear(float x);
  void loadBuleLight();

 private:
  static int ringOf(float x) { return x > kWidth / 2 ? 1 : 0; }
  std::array<bool, 2> lit_{};
};

}  // namespace lavira
