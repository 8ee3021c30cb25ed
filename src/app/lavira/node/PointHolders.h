// The upper floor's single-point holders: the nail on the children's bed for the lion, the
// bathroom's towel rail and the soap dish on the bathtub. Each takes one kind of item dropped on
// it and puts it on its one point; the nail and the rail hold one at a time and remember it
// (`status` 1 holding, 2 empty, written into their entries).
#pragma once

#include "zk/static_node.h"

namespace lavira {

class PointHolder : public zk::StaticNode {
 public:
  static constexpr int kHolding = 1, kEmpty = 2;
  explicit PointHolder(zk::EntryPtr info) : StaticNode(std::move(info)) {}

 protected:
  // `status` from the entry; one that says holding with nothing held starts empty (reported).
  void checkStatus();
  void setStatus(int status);
  bool holdsItem() const;
};

class S_nail : public PointHolder {
 public:
  static constexpr const char* kPicture = "floor2/static/bed/kid/dot.png";
  static constexpr eng::Vec2 kPoint{4.5f, 6.9f};
  static constexpr int kLionTag = 32;

  explicit S_nail(zk::EntryPtr info);
  void initData() override;
  // Only the lion, only while empty.
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  zk::Json sceneState() const override { return {{"status", _status}}; }
};

// A scale shake of 0.38 s, shared by the rail and the dish.
class ShakingHolder : public PointHolder {
 public:
  static constexpr const char* kFrontPicture = "floor2/static/rack/front.png";
  static constexpr eng::Vec2 kFrontAt{47.8f, 5.6f};
  static constexpr int kFrontDepth = 100;

  explicit ShakingHolder(zk::EntryPtr info) : PointHolder(std::move(info)) {}
  bool _shakeing = false;
  void onRender() override;  // tag 1 draws the front bar
  void shakeShelf();
};

class S_rack : public ShakingHolder {
 public:
  static constexpr eng::Vec2 kPoint{48.8f, 14.3f};
  static constexpr int kDepth = 99, kTowelTag = 2;

  explicit S_rack(zk::EntryPtr info);
  void initData() override;
  // Only the towel of tag 2, only while empty.
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  zk::Json sceneState() const override { return {{"status", _status}}; }
};

class S_soap_box : public ShakingHolder {
 public:
  static constexpr const char* kDefaultPicture = "floor2/static/soapbox/1.png";
  static constexpr eng::Vec2 kPoint{28.0f, 8.8f};
  static constexpr int kDepth = 99;

  explicit S_soap_box(zk::EntryPtr info);
  // Any soap, any number of them.
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  zk::Json sceneState() const override { return {{"shaking", _shakeing}}; }
};

}  // namespace lavira
