// BaseItem: a cell of an option bar (BaseScrollview). Its picture is the cell's background; the
// option's picture `_content` sits on it. A finger that goes down on a cell inside the bar's
// window either scrolls the bar or drags the option out: within its first kDecideDistance
// points, moving more across the bar than along it drags out (createMoveNode makes the dragged
// node, which the cell then moves); otherwise the bar scrolls. The hooks run in the order of a
// touch: beganEven, createMoveNode, movedEven (only for a node dragged out in this touch),
// endedEven (release after a drag out), endedEvenAll (every release).
#pragma once

#include <memory>
#include <string>

#include "engine/math.h"
#include "engine/sprite.h"
#include "zk/sprite_touch.h"

namespace zk {

class BaseScrollview;

// The option picture of a cell; `_size` is its resting scale.
class BarPicture : public eng::Sprite {
 public:
  float _size = 1;
};

class BaseItem : public SpriteTouch {
 public:
  using Ptr = std::shared_ptr<BaseItem>;

  static constexpr float kDecideDistance = 10;  // points before a touch is a scroll or a drag
  static constexpr int kMoveZ = 999;
  static constexpr double kFallSeconds = 0.25;
  static constexpr double kAppearSeconds = 0.15;

  struct Params {
    std::string imgName;          // the cell's background, which gives its size
    std::string image;            // the option's picture
    int id = 1;                   // option number within the bar, from 1
    int barId = 1;
    eng::Node* popup = nullptr;   // the popup that owns the bar
    eng::Vec2 offsetP;            // option picture offset from the cell's centre
    eng::Node* layer = nullptr;   // holds dragged nodes; default: the popup, else the scene
  };

  // Makes a cell of type T and builds its option picture.
  template <class T, class... Args>
  static std::shared_ptr<T> create(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    c->createContent();
    return c;
  }

  explicit BaseItem(const Params& p);

  std::string _image;
  int _id = 1;
  std::shared_ptr<BarPicture> _content;
  eng::Node::Ptr _move;   // the dragged node while a drag lasts (a cell may keep it longer)
  eng::Vec2 _offset;      // finger point to dragged node, layer space
  bool _isMoveUi = false;   // this touch dragged a node out of the bar
  bool _isMoveBar = false;  // this touch scrolled the bar
  bool _isTouch = false;    // set by the cells at touch begin, cleared when the touch ends
  bool _needAppear = true;  // the option shows again once its drag is over

  // Hooks.
  virtual void createContent() {}
  virtual void beganEven(float x, float y) {}
  virtual eng::Node::Ptr createMoveNode(float x, float y) { return nullptr; }
  virtual void movedEven(float x, float y) {}
  virtual void endedEven(float x, float y) {}
  virtual void endedEvenAll(float x, float y) {}
  // A tap (neither scroll nor drag); the base makes no sound.
  virtual void playClickSound() {}

  // After a refused drop: the dragged node flies back onto the cell and goes; the option shows.
  void fallDown();
  // The cell leaves its bar, whose gap closes.
  void removeSelf();
  // The cell's background picture.
  void display(const std::string& picture) { setPicture(picture); }

  eng::Node* layer() const;
  eng::Node* popup() const { return popup_.lock().get(); }
  BaseScrollview* bar() const;

  bool isTouchOn(eng::Vec2 world) const override;
  bool onTouchBegan(float x, float y, eng::Touch& touch) override;
  void onTouchMoved(float x, float y, eng::Touch& touch) override;
  void onTouchEnded(float x, float y, eng::Touch& touch) override;

  // The world centre of the cell's picture (where a finger lands on it).
  eng::Vec2 worldCentre() const { return worldBoundingBox().center(); }

 protected:
  // Puts the dragged node at the finger point plus `_offset`, inside the screen.
  void followFinger(float x, float y);
  // A node is alive while something still holds it in a tree.
  static bool alive(const eng::Node::Ptr& n) { return n && n->parent(); }
  void appear();

  int _barId = 1;
  eng::Vec2 _offsetP;

 private:
  std::weak_ptr<eng::Node> popup_, layer_;
  int finger_ = -1;
  eng::Vec2 start_;
  float scrollAtStart_ = 0;
  bool decided_ = false;
  bool fallingBack_ = false;
};

}  // namespace zk
