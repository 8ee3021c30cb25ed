// S_hanging_machine: the garment steamer in the laundry corner. One clothes item hangs on the top
// of its pole (ClothesHolder, while canPlaceClothes holds); its nozzle, held by a finger, follows
// it on a hose of 150 from the hose's base while it steams and hisses, and springs back home
// when let go. Clothes merely dropped on it are folded and go to the floor.
#pragma once

#include <memory>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "zk/clothes_holder.h"
#include "zk/positional_sound.h"
#include "zk/static_node.h"

namespace lavira {

class S_hanging_machine : public zk::StaticNode, public zk::ClothesHolder {
 public:
  static constexpr const char* kPicture = "floor2/static/ironer/master.png";
  static constexpr const char* kPart = "floor2/static/ironer/part.png";
  static constexpr const char* kNozzle = "floor2/static/ironer/head.png";
  static constexpr float kExtraHeight = 50;  // the raised nozzle stays inside the box
  static constexpr float kLimitDis = 150;
  static constexpr eng::Vec2 kPoint{52.0f, 255.7f};
  static constexpr eng::Vec2 kClothesTop{52.0f, 284.7f};  // _point + (0, 29)
  static constexpr float kClothesScale = 1.5f;
  static constexpr eng::Vec2 kPartAt{81.5f, 89.2f}, kPartAnchor{0.5f, 0.92f};
  static constexpr eng::Vec2 kRest{52.0f, 265.7f};
  static constexpr float kFingerLift = 20;
  static constexpr int kBuildSegments = 10, kHeldSegments = 15;
  static constexpr float kHoseStroke = 4;
  static constexpr double kRedraw = 1.0 / 60;
  static constexpr const char* kSteam = "guatangjilz";
  static constexpr const char* kSteam2 = "guatangjilz1";
  static constexpr const char* kWorkSound = "sfx26102011";
  static constexpr zk::LoopSection kWorkLoop{4.147, 1.147};
  static constexpr double kLoopDelay = 0.1;
  static constexpr const char* kHangSound = "sfx26102045";

  explicit S_hanging_machine(zk::EntryPtr info);

  void loadOther() override;
  void onEnterTransitionFinish() override;
  void onExitTransitionStart() override;
  void onDestructor() override;
  void onTouchBegan2(float x, float y) override;
  void onTouchMoved2(float x, float y) override;
  void onTouchEnded2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  // The picture's box made kExtraHeight taller.
  eng::Rect getInteractiveBox() const override;
  zk::Json sceneState() const override;

  bool canPlaceClothes(zk::DynamicNode* node) const;
  void setClothesNode(zk::DynamicNode* node);
  // ClothesHolder.
  eng::Vec2 clothesPointWorld() const override { return convertToWorldSpace(_point); }
  bool acceptsClothes(zk::DynamicNode* clothes) override { return canPlaceClothes(clothes); }
  void placeNodeToHanger(zk::DynamicNode* node) override;

  // The nozzle to a world point, on the hose: never below its base, at most 150 from it.
  void moveNozzle(eng::Vec2 world);
  void redrawHose();
  bool working() const { return _isTouch && !_isBack; }

  eng::Vec2 _point = kPoint;
  eng::Vec2 _initP = kRest;
  float _limitDis = kLimitDis;
  eng::Sprite::Ptr _part, _nozzle;
  eng::DrawNode::Ptr _drawNode;
  std::weak_ptr<zk::DynamicNode> _clothNode;
  eng::ParticleSystem::Ptr _particle, _particle2;
  zk::PositionalSound _workSnd;
  eng::ActionHandle _workAct, _updateAct;
  bool _isBack = false;

 private:
  void startWorking();
  void stopWorking();
  void springBack();
  void putClothes(zk::DynamicNode* node);
  void leave();
};

}  // namespace lavira
