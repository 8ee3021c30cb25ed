// S_soil: a soil plot of the flower bed. A seed sown in it sprouts; watered once the sprout
// grows, watered again it ripens into an item (food, a flower, a surprise or a mushroom) that
// comes up with a sparkle. Picking the item up empties the plot. A flower can be planted
// straight into an empty plot. Seed and stage are kept in the entry.
#pragma once

#include <optional>

#include "app/lavira/node/S_plant_bed.h"
#include "engine/sprite.h"
#include "zk/static_node.h"

namespace lavira {

class S_soil : public zk::StaticNode {
 public:
  static constexpr float kWidth = 30, kHeight = 70;
  static constexpr const char* kSprout = "common/plant_box/sprout.png";
  static constexpr const char* kLeaf1 = "common/plant_box/sprout1.png";
  static constexpr const char* kLeaf2 = "common/plant_box/sprout2.png";
  static constexpr const char* kSowParticle = "sazhongzilz";
  static constexpr const char* kDiamondParticle = "xuanzhonglz";
  static constexpr const char* kCounter = "recordlvkatur021";
  enum Seed { Food = 1, Flower = 2, Surprise = 3, Mushroom = 7 };
  static bool grows(int seedType) { return seedType == Food || seedType == Flower || seedType == Surprise || seedType == Mushroom; }

  explicit S_soil(zk::EntryPtr info);

  void onRender() override;
  void initData() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  zk::Json sceneState() const override;

  // Sows a seed of kind `tag`: true when sown; false when the plot has a seed already or the
  // kind grows nothing.
  bool seed(int tag);
  void water();

  void loadSprot();
  void loadOneSprot();
  void sprotEffect();
  void grow();
  void maturity();
  void loadPar(zk::SceneObject* item);
  zk::EntryPtr loadFood();
  zk::EntryPtr loadFlower();
  zk::EntryPtr loadSurprise();
  zk::EntryPtr loadmushRoom();
  void recordData();
  void breathe();
  S_plant_bed* bed() const;
  // The plot an item let go at `world` works on: of the flower bed whose interactive box holds
  // the point, the plot nearest in x; null when no bed is there.
  static S_soil* forDrop(eng::Vec2 world);

  std::optional<int> _seedType;
  bool _isGrow = false;
  int _surprise = 0;  // the surprise kind last drawn: 1 coin, 2 banknote, 4 diamond
  eng::Sprite::Ptr _sprout, _leaf1, _leaf2;

 private:
  bool breathing_ = false;
};

}  // namespace lavira
