// The house scene's button layer: the back button at the top left. This host runs one scene, so
// there is nowhere to go back to: a tap presses the button with its click and nothing more.
// hide() takes the layer away while a character changes floor (a new scene brings a new one).
#pragma once

#include <memory>

#include "engine/node.h"
#include "zk/sprite_touch.h"

namespace lavira {

class BackButton : public zk::SpriteTouch {
 public:
  static constexpr const char* kPicture = "common/ui/back.png";
  static constexpr const char* kSound = "sfx26100004";
  BackButton();
  bool onTouchBegan(float x, float y, eng::Touch& touch) override;
  void onTouchEnded(float x, float y, eng::Touch& touch) override;
  int taps() const { return taps_; }

 private:
  float restScale_ = 1;
  bool pressed_ = false;
  int taps_ = 0;
};

class ButtonLayer : public eng::Node {
 public:
  using Ptr = std::shared_ptr<ButtonLayer>;
  static constexpr float kMargin = 16;

  static Ptr create();
  void hide();
  bool isHidden() const { return hidden_; }
  BackButton* backButton() const { return back_.get(); }

 private:
  std::shared_ptr<BackButton> back_;
  bool hidden_ = false;
};

}  // namespace lavira
