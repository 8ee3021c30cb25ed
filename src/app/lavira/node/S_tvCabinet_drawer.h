// S_tvCabinet_drawer: the TV cabinet's disc drawer, worked by taps on the cabinet. Open and
// empty it takes one disc, which switches the advertising screen to the disc's programme;
// taking the disc out switches the screen off when it showed that programme. `isOpen` and
// `haveCdID` are saved; the disc stays in the drawer's entry.
#pragma once

#include <optional>

#include "zk/static_node.h"

namespace lavira {

class D_cd;
class S_tv;

class S_tvCabinet_drawer : public zk::StaticNode {
 public:
  static constexpr const char* kPicture = "floor1/static/cabinet/3/2.png";
  static constexpr eng::Vec2 kCloseP{141.2f, 31.3f}, kOpenP{83.1f, 2.9f}, kSlot{102.6f, 38};
  static constexpr double kSlide = 0.4;

  explicit S_tvCabinet_drawer(zk::EntryPtr info);

  void initData() override;
  void onEnterTransitionFinish() override;
  void onExitTransitionStart() override;
  // A tap on the drawer is the cabinet's tap.
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;
  void placeFloor(zk::SceneObject* node, float disy = 0, bool behind = false) override;
  zk::Json sceneState() const override;

  void drawerEvent();
  void openDrawer();
  void closeDrawer();

  bool _isOpen = false;
  bool _isMove = false;
  std::optional<int> _haveCdID;  // the programme of the disc inside

 private:
  void slide(bool open);
  std::shared_ptr<S_tv> screen() const;
};

}  // namespace lavira
