// Small 2D math for the scene graph: points, sizes, rectangles, affine transforms.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Compares floats exactly, so results that differ only by rounding are unequal.
  constexpr bool operator==(const Vec2&) const = default;
  // hypot avoids the overflow that squaring large components could cause.
  float length() const { return std::hypot(x, y); }
  float distance(Vec2 o) const { return (*this - o).length(); }
  constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
  // Positive when o points counter-clockwise from this vector (y up): (1, 0) cross (0, 1) is 1.
  constexpr float cross(Vec2 o) const { return x * o.y - y * o.x; }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size&) const = default;
};

// Negative sizes are not normalised: maxX() then lies left of minX(), contains() is false for
// every point and empty() is true.
struct Rect {
  Vec2 origin;  // bottom-left corner (y up)
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr float minX() const { return origin.x; }
  constexpr float minY() const { return origin.y; }
  constexpr float maxX() const { return origin.x + size.width; }
  constexpr float maxY() const { return origin.y + size.height; }
  constexpr float midX() const { return origin.x + size.width * 0.5f; }
  constexpr float midY() const { return origin.y + size.height * 0.5f; }
  constexpr Vec2 center() const { return {midX(), midY()}; }
  // All four edges count as inside, so a point on the border shared by two neighbours is in both.
  constexpr bool contains(Vec2 p) const {
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
  }
  // Rectangles that merely touch intersect: for spans 0 to 10 and 10 to 20, 10 > 10 is false.
  constexpr bool intersects(const Rect& o) const {
    return !(o.minX() > maxX() || o.maxX() < minX() || o.minY() > maxY() || o.maxY() < minY());
  }
  constexpr bool empty() const { return size.width <= 0 || size.height <= 0; }
  // Smallest rectangle holding both; an empty rectangle contributes nothing.
  Rect unionWith(const Rect& o) const {
    // The origin of an empty rectangle is ignored too, so a zero-sized one far away does not
    // stretch the result. When both are empty, o is returned.
    if (empty()) return o;
    if (o.empty()) return *this;
    float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
  }
  constexpr bool operator==(const Rect&) const = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
  // (a, b) is where the unit x vector goes and (c, d) where the unit y vector goes; the defaults
  // are the identity.
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  static constexpr Affine identity() { return {}; }
  static constexpr Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static constexpr Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Leaves out the translation, as suits directions and offsets rather than points.
  constexpr Vec2 applyVector(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  // (this * o)(p) == this(o(p))
  constexpr Affine operator*(const Affine& o) const {
    // The translation of o passes through this transform's linear part, so order matters: scale(2,
    // 2) * translate(3, 0) has tx 6, while translate(3, 0) * scale(2, 2) has tx 3.
    return {a * o.a + c * o.b,  b * o.a + d * o.b,  a * o.c + c * o.d,
            b * o.c + d * o.d,  a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The factor by which areas grow; negative when the transform mirrors, 0 when it flattens.
  constexpr float determinant() const { return a * d - b * c; }
  Affine inverse() const {
    float det = determinant();
    // A flattened transform, such as a scale of 0, cannot be undone; the all-zero result sends
    // finite points to (0, 0) instead of producing infinities.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float id = 1.0f / det;
    // With scale 2 and tx 6, det is 4, so a becomes 2 * 0.25 = 0.5 and tx becomes -12 * 0.25 = -3;
    // x = 2 maps to 10 and back to 2.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
  // Axis-aligned bounds of a rectangle under this transform.
  Rect applyRect(const Rect& r) const {
    // Any corner can become the extreme one under rotation or mirroring, so all four are mapped: a
    // 10 x 2 rectangle turned by 90 degrees gives bounds 2 wide and 10 high.
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
      x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color4B&) const = default;
};

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float degToRad(float d) { return d * kPi / 180.0f; }
inline constexpr float radToDeg(float r) { return r * 180.0f / kPi; }

}  // namespace eng

#include <ostream>
namespace eng {
inline std::ostream& operator<<(std::ostream& o, Vec2 v) { return o << "(" << v.x << ", " << v.y << ")"; }
// Prints origin and size in the constructor's order, not the far corner.
inline std::ostream& operator<<(std::ostream& o, const Rect& r) {
  return o << "Rect(" << r.minX() << ", " << r.minY() << ", " << r.size.width << ", " << r.size.height << ")";
}
}  // namespace eng
