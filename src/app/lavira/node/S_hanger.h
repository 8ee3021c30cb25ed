// S_hanger: a clothes hanger in a wardrobe, hanging from its hook (anchor (0.5, 1)). It holds
// one clothes item, which hangs itself on it (ClothesHolder); a tap rattles it and swings it
// when empty; clothes merely dropped on it are folded and refused.
#pragma once

#include "zk/clothes_holder.h"
#include "zk/static_node.h"

namespace lavira {

class S_hanger : public zk::StaticNode, public zk::ClothesHolder {
 public:
  static constexpr const char* kPicture = "floor2/static/clothcabinet/hanger1.png";
  static constexpr eng::Vec2 kPoint{22.9f, 14};
  static constexpr eng::Vec2 kHangOffset{0, 4};
  static constexpr const char* kTapSound = "sfx26101003";
  static constexpr const char* kHangSound = "sfx26102045";
  static constexpr float kTapSwing = 0.6f, kHangSwing = 0.5f;
  static constexpr float kHangDrop = 10;

  explicit S_hanger(zk::EntryPtr info);

  void onRender() override;
  void onEnterTransitionFinish() override;
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  zk::Json sceneState() const override;

  // ClothesHolder: a free hanger takes any clothes item.
  eng::Vec2 clothesPointWorld() const override { return convertToWorldSpace(_point); }
  bool acceptsClothes(zk::DynamicNode* clothes) override;
  void placeNodeToHanger(zk::DynamicNode* node) override;

  // The item or character it holds, or null.
  zk::SceneObject* held() const;

  eng::Vec2 _point = kPoint;
  bool _hasOnEnter = false;
};

}  // namespace lavira
