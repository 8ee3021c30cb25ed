// S_tv: the house's three screens, told apart by tag: 1 the ground floor's advertising screen
// (its programmes 3 and 4 come from discs in the TV cabinet's drawer), 2 the upper floor's TV in
// the wardrobe (its programme 3 flies a plane inside the screen's outline), 3 the computer. A tap
// moves to the next programme, skipping 2, and the highest number is off. Screens 1 and 2 power
// on and off with frames; the computer fades. The status is saved as `status`.
#pragma once

#include <optional>
#include <vector>

#include "engine/action.h"
#include "engine/clipping_node.h"
#include "engine/sprite.h"
#include "zk/positional_sound.h"
#include "zk/static_node.h"

namespace lavira {

class S_tvCabinet_drawer;

class S_tv : public zk::StaticNode {
 public:
  static constexpr const char* kClick = "sfx26116054";
  static constexpr double kFade = 0.4, kPowerFrame = 0.05;
  static constexpr int kPowerFrames = 12;

  explicit S_tv(zk::EntryPtr info);

  void onRender() override;
  void loadOther() override;
  void initData() override;
  void onEnterTransitionFinish() override;
  void onExitTransitionStart() override;
  void onDestructor() override;
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  zk::Json sceneState() const override { return {{"status", _status}, {"on", _status != _maxNum}}; }

  // The next programme, or with `forceStatus` that one (the drawer's disc).
  void updateStatus(std::optional<int> forceStatus = std::nullopt);
  bool isOff() const { return _status == _maxNum; }

  int _maxNum = 5;
  eng::Vec2 _screenPos;
  eng::Sprite::Ptr _tv;  // the set picture
  eng::ClippingNode::Ptr _clip;
  std::weak_ptr<eng::Sprite> _tvShow;
  eng::Sprite::Ptr _powerAni;
  eng::ActionHandle _powerAct;
  zk::PositionalSound _tvSound, _potSound, _controlSound;
  std::weak_ptr<eng::Sprite> _plane;
  std::vector<std::weak_ptr<eng::Sprite>> _things;

 private:
  eng::Node* programmeParent() const;
  eng::Sprite::Ptr buildProgramme(int status, int opacity);
  void startContent(eng::Sprite& picture, int status);
  void powerOn();
  void switchOff();
  void changeScreen();
  void buildFlight();
  void removeFlight();
  // The drawer's disc, when a drawer is registered and holds one.
  std::optional<int> discInDrawer() const;
  void leave();
};

}  // namespace lavira
