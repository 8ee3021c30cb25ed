// The slot racks of the ground floor (SlotRack.h): the kitchen's chili string with five hooks, the
// hall's hook rack for handbags and umbrellas and its umbrella stand.
#pragma once

#include <array>
#include <vector>

#include "app/lavira/node/SlotRack.h"

namespace lavira {

// What the chili string and the hook rack share: items reach them only through the slot API, a
// touched item stops and stands upright, and a shake runs the rack's own steps, then swings what
// hangs by `swing`.
class HookRack : public SlotRack {
 public:
  HookRack(zk::EntryPtr info, float swing) : SlotRack(std::move(info)), swing_(swing) {}

  bool offerSlot(zk::SceneObject* node) override { return placeNodeToShelf(node); }
  bool placeNodeToShelf(zk::SceneObject* node) { return placeNodeToSlot(node); }
  zk::DropAnswer staticJudgeNode(zk::SceneObject*) override { return zk::DropAnswer::Refused; }
  void nodeTouchBegan(zk::DynamicNode* node) override;
  void shakeShelf() override;

 protected:
  // After the touched item has stopped and stands upright.
  virtual void touched(zk::DynamicNode& node) = 0;
  virtual std::vector<eng::Step> shakeSteps() const = 0;

 private:
  float swing_;
};

class S_chili_kebab : public HookRack {
 public:
  static constexpr const char* kPicture = "floor1/static/chili/1.png";
  static constexpr eng::Size kSize{60, 123};
  static constexpr float kLift = 10;
  static constexpr int kLiftDepth = 1500;
  static constexpr float kSwing = 0.5f;
  static constexpr std::array<int, 5> kFlipX{1, -1, 1, -1, 1};  // hooks 2 and 4 mirror

  explicit S_chili_kebab(zk::EntryPtr info);

  bool hangsHere(const zk::SceneObject& item) const override { return item._categoryName == "d_foodFruit"; }

  void onRender() override;
  void initData() override;

 protected:
  void hang(zk::SceneObject* item, size_t slot) override;
  void touched(zk::DynamicNode& node) override;
  std::vector<eng::Step> shakeSteps() const override;
};

class S_lavira_shelf : public HookRack {
 public:
  static constexpr const char* kPicture = "floor1/static/shelf1/1.png";
  static constexpr const char* kHookPicture = "floor1/static/shelf1/2.png";
  static constexpr const char* kSound = "sfx26116004";
  static constexpr eng::Size kSize{108.5f, 110};
  static constexpr eng::Vec2 kHangAnchor{0.5f, 0.9f}, kLooseAnchor{0.5f, 0};
  static constexpr int kHookDepth = 999;
  static constexpr float kSwing = 0.7f;

  explicit S_lavira_shelf(zk::EntryPtr info);

  bool hangsHere(const zk::SceneObject& item) const override {
    return item._categoryName == "d_handbag" || item._categoryName == kUmbrella;
  }

  void onRender() override;
  void initData() override;

 protected:
  void hang(zk::SceneObject* item, size_t slot) override;
  void touched(zk::DynamicNode& node) override;
  std::vector<eng::Step> shakeSteps() const override;
};

class S_umbrella_bucket : public SlotRack {
 public:
  static constexpr const char* kPicture = "floor1/static/bucket/1.png";
  static constexpr const char* kFrontPicture = "floor1/static/bucket/2.png";
  static constexpr int kFrontDepth = 100, kLiftDepth = 111;
  static constexpr float kMinLift = 10;

  explicit S_umbrella_bucket(zk::EntryPtr info);

  bool hangsHere(const zk::SceneObject& item) const override { return item._categoryName == kUmbrella; }
  bool offerSlot(zk::SceneObject* node) override { return placeNodeToBucket(node); }
  bool placeNodeToBucket(zk::SceneObject* node) { return placeNodeToSlot(node); }

  void onRender() override;
  void shakeShelf() override;

 protected:
  void hang(zk::SceneObject* item, size_t slot) override;
};

}  // namespace lavira
