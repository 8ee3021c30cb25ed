// DrawEarser: the eraser (pen 7), a DrawPen that draws without colour at three times the
// brush's size, so the board's tinted under-layer shows where it passes.
#pragma once

#include "app/lavira/node/draw/DrawPen.h"

namespace lavira {

class DrawEarser : public DrawPen {
 public:
  static constexpr int kId = 7;
  static constexpr float kScale = 3;

  explicit DrawEarser(const Params& p) : DrawPen(p) {}

  std::optional<eng::Color3B> color() const override { return std::nullopt; }
  float brushScale() const override { return kScale; }
};

}  // namespace lavira
