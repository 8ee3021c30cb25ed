// Drawn shapes: ColorRect (a filled rectangle of the content size) and DrawNode (line
// segments, polylines and Bezier lines with a width, dots, filled polygons). Both keep the
// default anchor (0, 0).
#pragma once

#include <memory>
#include <vector>

#include "engine/node.h"
#include "engine/renderer.h"

namespace eng {

class ColorRect : public Node {
 public:
  using Ptr = std::shared_ptr<ColorRect>;
  static Ptr create(Size size, Color4B color = {255, 255, 255, 255});

  // Straight colour; the node's own colour and opacity multiply it, as they do a picture.
  ColorRect& setFillColor(Color4B c) { fill_ = c; return *this; }
  Color4B fillColor() const { return fill_; }
  ColorRect& setBlendMode(BlendMode b) { blend_ = b; return *this; }
  BlendMode blendMode() const { return blend_; }

  void draw(Renderer& renderer, const Affine& world, const Tint& tint) override;

 private:
  Color4B fill_{255, 255, 255, 255};
  BlendMode blend_ = BlendMode::Normal;
};

// The points of a cubic Bezier curve cut into `segments` straight pieces (segments + 1 points,
// the ends included).
std::vector<Vec2> cubicBezierPoints(Vec2 from, Vec2 control1, Vec2 control2, Vec2 to, int segments);

class DrawNode : public Node {
 public:
  using Ptr = std::shared_ptr<DrawNode>;
  static Ptr create();

  // Widths are in the node's local units; a line is never thinner than one screen pixel.
  // Lines have round joins and caps.
  void drawSegment(Vec2 from, Vec2 to, float width, Color4B color);
  void drawPolyline(std::vector<Vec2> points, float width, Color4B color, bool closed = false);
  // `segments` straight pieces (1 to 1000).
  void drawCubicBezier(Vec2 from, Vec2 control1, Vec2 control2, Vec2 to, int segments, float width, Color4B color);
  void drawDot(Vec2 center, float radius, Color4B color);
  // Filled with the non-zero rule (concave polygons are fine), with an optional border.
  void drawPolygon(std::vector<Vec2> points, Color4B fill, float borderWidth = 0, Color4B border = {0, 0, 0, 0});
  void clear() { shapes_.clear(); }
  size_t shapeCount() const { return shapes_.size(); }

  void draw(Renderer& renderer, const Affine& world, const Tint& tint) override;

 private:
  struct Shape {
    enum class Kind { Line, Fill } kind;
    std::vector<Vec2> points;
    float width = 0;
    Color4B color;
    bool closed = false;
  };
  std::vector<Shape> shapes_;
};

}  // namespace eng
