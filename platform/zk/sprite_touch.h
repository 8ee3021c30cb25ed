// classSpriteTouch: a sprite that takes its own touches. While it is running, visible and bound,
// a finger that goes down on it (its interactive box, or with alpha testing only its opaque
// pixels) is offered to onTouchBegan; answering true claims the finger, so onTouchMoved and
// onTouchEnded follow and nothing beneath hears of it. Points are world points. Sprites on top
// in drawing order are asked first; an unclaimed finger goes on to what lies beneath.
#pragma once

#include <memory>
#include <string>

#include "engine/sprite.h"
#include "engine/touch.h"

namespace zk {

class SpriteTouch : public eng::Sprite {
 public:
  using Ptr = std::shared_ptr<SpriteTouch>;

  SpriteTouch() = default;
  explicit SpriteTouch(const std::string& picture);

  // The handlers; the base claims nothing.
  virtual bool onTouchBegan(float x, float y, eng::Touch& touch) { return false; }
  virtual void onTouchMoved(float x, float y, eng::Touch& touch) {}
  virtual void onTouchEnded(float x, float y, eng::Touch& touch) {}
  // A claimed finger taken away (the scene went, touches were cancelled); ends it by default.
  virtual void onTouchCancelled(float x, float y, eng::Touch& touch) { onTouchEnded(x, y, touch); }

  // Touch handling on or off; on by default. Turning it off does not end a finger it holds.
  void bindTouch() { setTouchEnabled(true); }
  void unbindTouch() { setTouchEnabled(false); }
  void setTouchEnabled(bool on);
  bool isTouchEnabled() const { return touchEnabled_; }
  // Only opaque pixels of the picture take touches (off: the whole interactive box).
  void setTouchByAlpha(bool on) { touchByAlpha_ = on; }
  bool touchByAlpha() const { return touchByAlpha_; }

  // Whether a finger going down at this world point is this sprite's to be offered.
  virtual bool isTouchOn(eng::Vec2 world) const;
  bool isHolding() const { return holding_ > 0; }

  void onEnter() override;

 private:
  void listen();
  bool touchEnabled_ = true;
  bool touchByAlpha_ = false;
  int holding_ = 0;
};

}  // namespace zk
