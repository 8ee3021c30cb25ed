// S_safeBox_door: the safe's door. It swings open or shut about its left hinge when the safe
// asks (doorEvent), keeps the safe's _isOpen equal to its own and saves whether it is open.
// Taps and drops on it are the safe's.
#pragma once

#include <deque>
#include <functional>

#include "zk/static_node.h"

namespace lavira {

class S_safeBox;

class S_safeBox_door : public zk::StaticNode {
 public:
  static constexpr double kSwingSeconds = 0.3;
  static constexpr float kOpenScaleX = -0.7f;  // swung out past the hinge, its inside showing

  explicit S_safeBox_door(zk::EntryPtr info);

  void onRender() override;
  void onExitTransitionStart() override;
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  zk::Json sceneState() const override { return {{"open", _isOpen}}; }

  // Opens a shut door, shuts an open one, then calls `callback` (may be empty). An event that
  // comes while the door moves runs once that move has ended.
  void doorEvent(std::function<void()> callback = {});
  bool isMoving() const { return moving_; }

  // True while the door stands open: from the end of opening to the start of shutting.
  bool _isOpen = false;

 private:
  S_safeBox* safe() const;
  void syncSafe();
  void swing(std::function<void()> callback);

  bool moving_ = false;
  std::deque<std::function<void()>> pending_;
};

}  // namespace lavira
