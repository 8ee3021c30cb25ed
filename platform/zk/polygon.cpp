/*
 * Tells where a point lies against a polygon and moves outside points onto it. The edge walks pair
 * vertex i with its predecessor j, starting from the last vertex, so the outline closes itself
 * whatever its winding. floorPointBelow tries the vertical through the point first and leaves the
 * rest to clampIntoPolygon.
 */
#include "zk/polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zk {

namespace {

constexpr float kEps = 1e-4f;

float orient(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) { return (b - a).cross(c - a); }

bool inBox(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p) {
  return p.x >= std::min(a.x, b.x) - kEps && p.x <= std::max(a.x, b.x) + kEps && p.y >= std::min(a.y, b.y) - kEps &&
         p.y <= std::max(a.y, b.y) + kEps;
}

int sign(float v) { return v > kEps ? 1 : (v < -kEps ? -1 : 0); }

}  // namespace

float segmentDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, eng::Vec2* closest) {
  eng::Vec2 ab = b - a;
  float len2 = ab.dot(ab);
  // A zero-length edge, as from a repeated vertex, takes t = 0 and is measured from a; dividing by
  // len2 would fail there.
  float t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.f, 1.f) : 0.f;
  eng::Vec2 c = a + ab * t;
  if (closest) *closest = c;
  return p.distance(c);
}

int pointInPolygon(const Polygon& poly, eng::Vec2 p, float tolerance) {
  const size_t n = poly.size();
  if (n < 3) return -1;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const eng::Vec2 a = poly[i], b = poly[j];
    if (segmentDistance(p, a, b) <= tolerance) return 0;
    // The uneven comparison counts a vertex shared by two edges once and skips horizontal edges,
    // so b.y - a.y is not zero when it divides.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? 1 : -1;
}

eng::Vec2 clampIntoPolygon(const Polygon& poly, eng::Vec2 p) {
  if (poly.size() < 3 || pointInPolygon(poly, p) >= 0) return p;
  eng::Vec2 best = p;
  float bestD = std::numeric_limits<float>::max();
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    eng::Vec2 c;
    float d = segmentDistance(p, poly[j], poly[i], &c);
    if (d < bestD) {
      bestD = d;
      best = c;
    }
  }
  return best;
}

eng::Vec2 floorPointBelow(const Polygon& poly, eng::Vec2 p) {
  if (poly.size() < 3 || pointInPolygon(poly, p) >= 0) return p;
  // Where the vertical line through p crosses the outline.
  std::vector<float> ys;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    eng::Vec2 a = poly[j], b = poly[i];
    if ((a.x <= p.x && b.x > p.x) || (b.x <= p.x && a.x > p.x))
      ys.push_back(a.y + (p.x - a.x) * (b.y - a.y) / (b.x - a.x));
  }
  if (ys.size() >= 2) {
    std::sort(ys.begin(), ys.end());
    // The span nearest below p (or the lowest one when p is under the floor).
    for (size_t k = ys.size(); k >= 2; k -= 2) {
      float lo = ys[k - 2], hi = ys[k - 1];
      // With crossings 0, 100, 200, 300 and p.y = 150, the span 200 to 300 starts above p, so 0 to
      // 100 is taken and y becomes 98.
      if (lo <= p.y || k == 2) {
        // Half the height caps the margin: a span 3 high uses 1.5, so the clamp bounds meet
        // instead of crossing.
        float margin = std::min(2.f, (hi - lo) / 2);
        return {p.x, std::clamp(p.y, lo + margin, hi - margin)};
      }
    }
  }
  return clampIntoPolygon(poly, p);
}

bool segmentsIntersect(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d) {
  const int o1 = sign(orient(a, b, c)), o2 = sign(orient(a, b, d));
  const int o3 = sign(orient(c, d, a)), o4 = sign(orient(c, d, b));
  if (o1 != o2 && o3 != o4 && o1 * o2 <= 0 && o3 * o4 <= 0) return true;
  // Collinear segments give four zeros, so only the box tests can tell overlapping ones from
  // separate ones.
  return (o1 == 0 && inBox(a, b, c)) || (o2 == 0 && inBox(a, b, d)) || (o3 == 0 && inBox(c, d, a)) ||
         (o4 == 0 && inBox(c, d, b));
}

std::optional<eng::Vec2> lineIntersection(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d) {
  const eng::Vec2 r = b - a, s = d - c;
  const float den = r.cross(s);
  if (std::fabs(den) < 1e-9f) return std::nullopt;
  const float t = (c - a).cross(s) / den;
  return a + r * t;
}

}  // namespace zk
