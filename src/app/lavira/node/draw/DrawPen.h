// DrawPen: a crayon of the drawing popup's pen bar (pens 1 to 6: red, orange, yellow, green,
// blue, purple). Its tip, at the node's anchor, is where it draws: while a bar cell drags it out
// and, once it is the popup's current pen, under a finger on the board, which it follows.
// Drawing is the board's `draw` from the last tip point to the new one, whenever that stretch
// comes within the brush's reach of the board. quit() takes it out of the popup.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/lavira/node/draw/DrawItem.h"
#include "zk/sprite_touch.h"

namespace lavira {

class Draw;
class DrawPopup;

class DrawPen : public zk::SpriteTouch, public PenStroke {
 public:
  using Ptr = std::shared_ptr<DrawPen>;
  static constexpr int kPens = 7;  // 7 is the eraser
  static constexpr float kLean = -30;  // degrees: the body leans up to the right of the tip

  struct Params {
    eng::Node* popup = nullptr;  // the drawing popup
    eng::Node* layer = nullptr;
    Draw* drawBoard = nullptr;
    int id = 1;
    bool isEnter = true;
  };
  // Pen `id`'s crayon picture.
  static std::string picture(int id);
  // Pen `id`'s ink; none for the eraser.
  static std::optional<eng::Color3B> inkOf(int id);
  // A pen of number id: a DrawEarser for 7, a DrawPen for the others.
  static Ptr make(const Params& p);

  explicit DrawPen(const Params& p);

  int _id = 1;
  bool _isEnter = true;
  bool _canTouch = false;  // set once the pen is made by a cell or a tap
  eng::Node* _layer = nullptr;

  virtual std::optional<eng::Color3B> color() const { return inkOf(_id); }
  virtual float brushScale() const { return 1; }

  void quit();
  bool quitted() const { return quitted_; }

  // From the board: a finger went down on it. The pen takes it while it may, moves its tip
  // there and stamps once.
  bool onTouchBegan(float x, float y, eng::Touch& touch) override;
  void onTouchMoved(float x, float y, eng::Touch& touch) override;
  void onTouchEnded(float x, float y, eng::Touch& touch) override;
  // The tip moved to (x, y) (world): draws from `_touchPos`, then `_touchPos` is the new point.
  void onTouchMoved(float x, float y) override;

  Draw* board() const;
  // Puts the tip at a world point.
  void moveTipTo(eng::Vec2 world);

 private:
  std::weak_ptr<eng::Node> popup_, board_;
  int finger_ = -1;
  bool quitted_ = false;
};

}  // namespace lavira
