// What the two mini-game openers share (the puzzle mat S_puzzle, the board-game carpet
// S_monopoly): a glow that pulses for ever, no drops, and a tap that presses the object and then
// opens its popup through the main layer's launcher.
#pragma once

#include <memory>

#include "engine/sprite.h"
#include "zk/popup.h"
#include "zk/static_node.h"

namespace lavira {

class Main;

class MiniGameEntry : public zk::StaticNode {
 public:
  static constexpr int kGlowLow = 50;
  static constexpr double kGlowSeconds = 1;
  static constexpr float kPressScale = 0.9f;
  static constexpr double kPressDown = 0.2, kPressUp = 0.1;

  explicit MiniGameEntry(zk::EntryPtr info);

  eng::Sprite::Ptr _light;

  // The glow: to opacity 50 in 1 s and back to 255 in 1 s, for ever.
  void lightAct();
  // The tap: ignored while busy, while the house is locked or while a finger drags something;
  // otherwise the house is locked at once, the object presses and then opens its popup.
  void onTouchBegan2(float x, float y) override;

  // {pressing}: between the tap and the launcher's call.
  zk::Json sceneState() const override { return {{"pressing", pressing_}}; }
  bool pressing() const { return pressing_; }

 protected:
  // The main layer's launcher for this object's popup; null when nothing opened.
  virtual std::shared_ptr<zk::BasePopup> launch(Main& layer) = 0;
  // A param that is present but not a number is reported and its default kept.
  void checkNumberParam(const char* key, const char* what);

 private:
  void open();
  bool pressing_ = false;
};

}  // namespace lavira
