/*
 * Turns rectangles, lines, dots and polygons into local-space points and hands them to the
 * Renderer. ColorRect builds its corners from the content size at each draw, while DrawNode stores
 * shapes as they are added and replays them in that order until cleared, later ones on top. Tint
 * is applied only at draw time, so fading a node leaves its stored shapes unchanged.
 */
#include "engine/shapes.h"

#include <algorithm>
#include <cmath>

namespace eng {

ColorRect::Ptr ColorRect::create(Size size, Color4B color) {
  auto r = std::make_shared<ColorRect>();
  r->setContentSize(size);
  r->fill_ = color;
  return r;
}

void ColorRect::draw(Renderer& renderer, const Affine& world, const Tint& tint) {
  Size s = contentSize();
  if (s.width <= 0 || s.height <= 0 || fill_.a == 0) return;
  const Vec2 quad[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
  renderer.fillPolygon(quad, world, tintOf(fill_) * tint, blend_);
}

std::vector<Vec2> cubicBezierPoints(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, int segments) {
  // The lower bound also prevents a division by zero below.
  segments = std::clamp(segments, 1, 1000);
  std::vector<Vec2> out;
  out.reserve(size_t(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    // At both ends the weights are exactly 1 and 0, so the curve meets p0 and p3. Halfway they are
    // 1/8, 3/8, 3/8 and 1/8.
    float t = float(i) / float(segments), u = 1 - t;
    out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
  }
  return out;
}

DrawNode::Ptr DrawNode::create() { return std::make_shared<DrawNode>(); }

void DrawNode::drawSegment(Vec2 from, Vec2 to, float width, Color4B color) {
  drawPolyline({from, to}, width, color, false);
}

void DrawNode::drawPolyline(std::vector<Vec2> points, float width, Color4B color, bool closed) {
  // Written as a negation so that a NaN width is rejected too.
  if (points.empty() || !(width > 0)) return;
  shapes_.push_back({Shape::Kind::Line, std::move(points), width, color, closed});
}

void DrawNode::drawCubicBezier(Vec2 from, Vec2 c1, Vec2 c2, Vec2 to, int segments, float width, Color4B color) {
  drawPolyline(cubicBezierPoints(from, c1, c2, to, segments), width, color, false);
}

void DrawNode::drawDot(Vec2 center, float radius, Color4B color) {
  if (!(radius > 0)) return;
  // Larger dots get more corners: radius 1 gives 12, radius 10 gives 23, and from radius 38 on it
  // stays at 64.
  int k = std::clamp(int(std::ceil(radius * 1.5f)) + 8, 12, 64);
  std::vector<Vec2> pts;
  pts.reserve(size_t(k));
  for (int i = 0; i < k; ++i) {
    float a = 2 * kPi * i / k;
    pts.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
  }
  shapes_.push_back({Shape::Kind::Fill, std::move(pts), 0, color, true});
}

void DrawNode::drawPolygon(std::vector<Vec2> points, Color4B fill, float borderWidth, Color4B border) {
  if (points.size() < 3) return;
  if (borderWidth > 0 && border.a > 0) {
    // The fill copies the points because the border takes them next; storing it first puts the
    // border on top.
    shapes_.push_back({Shape::Kind::Fill, points, 0, fill, true});
    shapes_.push_back({Shape::Kind::Line, std::move(points), borderWidth, border, true});
  } else {
    shapes_.push_back({Shape::Kind::Fill, std::move(points), 0, fill, true});
  }
}

void DrawNode::draw(Renderer& renderer, const Affine& world, const Tint& tint) {
  for (const Shape& s : shapes_) {
    if (s.color.a == 0) continue;
    Tint c = tintOf(s.color) * tint;
    if (s.kind == Shape::Kind::Fill) renderer.fillPolygon(s.points, world, c);
    else renderer.strokePolyline(s.points, s.width, world, c, s.closed);
  }
}

}  // namespace eng
