/*
 * Walks a node tree and turns what the nodes draw into image and polygon calls in canvas pixels.
 * renderFrame() sets the view and brackets the walk with beginFrame() and endFrame(); visit()
 * passes the accumulated transform and tint down to each node's draw(). Nodes call back into
 * drawImage(), the fills and strokePolyline(), which apply view_ and hand over to canvasImage() or
 * canvasFill(). scratch_ and scratchCounts_ are reused by each fill or stroke, so their contents
 * hold only until the next one. triangulate() stands apart and cuts a polygon into triangles.
 */
#include "engine/renderer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
Size gDesign{1024, 768};

// Shoelace sum, positive for counter-clockwise points with y up: the unit square (0,0), (1,0),
// (1,1), (0,1) gives 1. Summed in double to limit cancellation at large coordinates.
float signedArea(const Vec2* p, size_t n) {
  double a = 0;
  for (size_t i = 0, j = n - 1; i < n; j = i++) a += double(p[j].x) * p[i].y - double(p[i].x) * p[j].y;
  return float(a * 0.5);
}

bool finite(const Affine& m) {
  return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
         std::isfinite(m.tx) && std::isfinite(m.ty);
}
}  // namespace

Tint tintOf(Color4B c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

Tint operator*(const Tint& l, const Tint& r) { return {l.r * r.r, l.g * r.g, l.b * r.b, l.a * r.a}; }

// A size that is not positive on both axes is ignored and the previous one stays.
void setDesignSize(Size design) {
  if (design.width > 0 && design.height > 0) gDesign = design;
}
Size designSize() { return gDesign; }

// Flips y, as world y goes up and canvas y down. A 1024 x 768 world on a 2048 x 1536 canvas gives
// scales of 2 and -2 with ty 1536, so world y 768 lands on row 0. The axes scale separately, so a
// differing aspect ratio stretches. An empty world or canvas keeps the old view.
void Renderer::setView(const Rect& world) {
  Size c = canvasSize();
  if (world.empty() || c.width <= 0 || c.height <= 0) return;
  float sx = c.width / world.size.width, sy = c.height / world.size.height;
  view_ = {sx, 0, 0, -sy, -world.minX() * sx, world.maxY() * sy};
}

// A null root still begins and ends a frame, so the clear colour is passed on.
void Renderer::renderFrame(Node* root, std::optional<Color4B> clear) {
  Size d = designSize();
  setView({0, 0, d.width, d.height});
  beginFrame(clear);
  if (root) drawScene(*root);
  endFrame();
}

void Renderer::drawScene(Node& root, const Tint& tint) { visit(root, Affine::identity(), tint); }

// A hidden or fully transparent node drops its whole subtree. A CustomVisit node takes over from
// here with its transform and tint already combined, and its children are visited only if it does
// so itself.
void Renderer::visit(Node& node, const Affine& parentWorld, const Tint& parentTint) {
  if (!node.isVisible()) return;
  Color3B c = node.color();
  Tint t = parentTint * Tint{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, node.opacity() / 255.0f};
  if (t.a <= 0) return;
  Affine world = parentWorld * node.nodeToParentTransform();
  if (auto* custom = dynamic_cast<CustomVisit*>(&node)) {
    custom->visitWith(*this, world, t);
    return;
  }
  visitContent(node, world, t);
}

// Relies on children being sorted by z-order, as it stops at the first that is not negative: -2,
// -1, 0, 3 gives 2.
size_t firstChildInFront(const std::vector<Node::Ptr>& children) {
  size_t i = 0;
  while (i < children.size() && children[i]->localZOrder() < 0) ++i;
  return i;
}

// Children with negative z-order go behind the node's own drawing, the rest in front. `kids` is
// the live list, so each child is held by `keep` while it is visited, in case drawing removes it
// from the tree.
void Renderer::visitContent(Node& node, const Affine& world, const Tint& tint) {
  const auto& kids = node.children();
  const size_t front = firstChildInFront(kids);
  size_t i = 0;
  for (; i < front; ++i) {
    Node::Ptr keep = kids[i];
    visit(*keep, world, tint);
  }
  node.draw(*this, world, tint);
  for (; i < kids.size(); ++i) {
    Node::Ptr keep = kids[i];
    visit(*keep, world, tint);
  }
}

namespace {
// Same order as visitContent(), but a node with alpha 0 is still reported; only invisible ones are
// skipped.
void drawOrderOf(Node& node, float parentAlpha, const std::function<void(Node&, float)>& fn) {
  if (!node.isVisible()) return;
  const float alpha = parentAlpha * float(node.opacity()) / 255.0f;
  const std::vector<Node::Ptr> kids = node.children();  // a copy: fn may change the tree
  const size_t front = firstChildInFront(kids);
  for (size_t i = 0; i < front; ++i) drawOrderOf(*kids[i], alpha, fn);
  fn(node, alpha);
  for (size_t i = front; i < kids.size(); ++i) drawOrderOf(*kids[i], alpha, fn);
}
}  // namespace

void forEachInDrawOrder(Node& root, const std::function<void(Node& node, float alpha)>& fn) {
  drawOrderOf(root, 1.0f, fn);
}

void Renderer::drawImage(const Image& image, const PixelRect& srcIn, const Affine& world, const Rect& dst,
                         const Tint& tint, BlendMode blend, bool flipX, bool flipY) {
  if (tint.a <= 0 || dst.empty()) return;
  // Clip the source to the image.
  int x0 = std::max(srcIn.x, 0), y0 = std::max(srcIn.y, 0);
  int x1 = std::min(srcIn.x + srcIn.width, image.width()), y1 = std::min(srcIn.y + srcIn.height, image.height());
  if (x1 <= x0 || y1 <= y0) return;
  PixelRect src{x0, y0, x1 - x0, y1 - y0};
  // The scale comes from the unclipped source, so clipping does not stretch what remains. A source
  // 40 wide from x -10, drawn 80 wide, has scale 2, and image column 0 lands 20 to the right of
  // the left edge.
  float sx = dst.size.width / srcIn.width, sy = dst.size.height / srcIn.height;
  // Image pixels (y down) to local content space (y up), top row at the top edge.
  Affine local{sx, 0, 0, -sy, dst.minX() - srcIn.x * sx, dst.maxY() + srcIn.y * sy};
  // The source's left edge now lands on the right edge of dst and x runs backwards.
  if (flipX) {
    local.a = -sx;
    local.tx = dst.maxX() + srcIn.x * sx;
  }
  if (flipY) {
    local.d = sy;
    local.ty = dst.minY() - srcIn.y * sy;
  }
  // Applied right to left: image pixels to local space, to world, to canvas.
  Affine m = view_ * world * local;
  if (!finite(m) || std::fabs(m.determinant()) < 1e-12f) return;
  // An unscaled, unrotated picture lands on whole pixels: crisp, and the same in every back end.
  constexpr float eps = 1e-4f;
  // A mirrored picture has -1 in a or d and is not snapped.
  if (std::fabs(m.a - 1) < eps && std::fabs(m.d - 1) < eps && std::fabs(m.b) < eps && std::fabs(m.c) < eps) {
    m = {1, 0, 0, 1, std::round(m.tx), std::round(m.ty)};
  }
  canvasImage(image, src, m, tint, effective(blend));
}

void Renderer::fillPolygon(std::span<const Vec2> points, const Affine& world, const Tint& color, BlendMode blend) {
  if (points.size() < 3 || color.a <= 0) return;
  Affine m = view_ * world;
  if (!finite(m)) return;
  scratch_.clear();
  for (Vec2 p : points) scratch_.push_back(m.apply(p));
  int n = int(points.size());
  canvasFill(scratch_, std::span<const int>(&n, 1), color, effective(blend));
}

// Contours lie end to end in scratch_, with their lengths in scratchCounts_: 4 and 3 points give 7
// points and {4, 3}. Those under 3 points enclose nothing and leave no entry.
void Renderer::fillContours(std::span<const std::vector<Vec2>> contours, const Affine& world, const Tint& color,
                            BlendMode blend) {
  if (color.a <= 0) return;
  Affine m = view_ * world;
  if (!finite(m)) return;
  scratch_.clear();
  scratchCounts_.clear();
  for (auto& c : contours) {
    if (c.size() < 3) continue;
    for (Vec2 p : c) scratch_.push_back(m.apply(p));
    scratchCounts_.push_back(int(c.size()));
  }
  if (!scratchCounts_.empty()) canvasFill(scratch_, scratchCounts_, color, effective(blend));
}

// Builds the line as one quad per segment plus circles at the points, filled in a single call so
// that overlaps of a translucent line do not darken. The width scales by the root of the
// determinant: 3 at scale 2 is 6 pixels, so r is 3.
void Renderer::strokePolyline(std::span<const Vec2> points, float width, const Affine& world, const Tint& color,
                              bool closed, BlendMode blend) {
  if (points.empty() || color.a <= 0 || !(width > 0)) return;
  Affine m = view_ * world;
  if (!finite(m)) return;
  // Built in canvas space so that a line never gets thinner than a pixel.
  float r = std::max(1.0f, width * std::sqrt(std::fabs(m.determinant()))) * 0.5f;
  std::vector<Vec2> q;
  q.reserve(points.size());
  for (Vec2 p : points) q.push_back(m.apply(p));
  scratch_.clear();
  scratchCounts_.clear();
  auto addContour = [&](const Vec2* c, int n) {
    size_t start = scratch_.size();
    scratch_.insert(scratch_.end(), c, c + n);
    // Every part counter-clockwise so that overlaps add up under non-zero winding.
    if (signedArea(scratch_.data() + start, n) < 0) std::reverse(scratch_.begin() + long(start), scratch_.end());
    scratchCounts_.push_back(n);
  };
  // Two points are never closed, which would only draw the same segment twice. A single point has
  // no segments and becomes a dot.
  size_t segs = closed && q.size() > 2 ? q.size() : q.size() - 1;
  for (size_t i = 0; i < segs; ++i) {
    Vec2 a = q[i], b = q[(i + 1) % q.size()];
    Vec2 d = b - a;
    float len = d.length();
    if (len < 1e-6f) continue;
    // The normal stretched to length r: from (0,0) to (10,0) with r 2 it is (0,2), so the quad
    // spans y -2 to 2.
    Vec2 n = Vec2{-d.y, d.x} * (r / len);
    Vec2 quad[4] = {a + n, b + n, b - n, a - n};
    addContour(quad, 4);
  }
  // Round joins and caps.
  if (r > 1.0f || segs == 0) {
    // Larger circles get more sides, within 8 to 48: r 3 gives 11.
    int k = std::clamp(int(std::ceil(r * 1.5f)) + 6, 8, 48);
    std::vector<Vec2> circle(static_cast<size_t>(k));
    for (Vec2 c : q) {
      for (int j = 0; j < k; ++j) {
        float ang = 2 * kPi * j / k;
        circle[size_t(j)] = {c.x + r * std::cos(ang), c.y + r * std::sin(ang)};
      }
      addContour(circle.data(), k);
    }
  }
  if (!scratchCounts_.empty()) canvasFill(scratch_, scratchCounts_, color, effective(blend));
}

// Ear clipping: cuts off one convex corner at a time while no other vertex lies in it. Appends
// indices into poly without clearing `out`; a simple polygon of n points gives n - 2 triangles.
void triangulate(std::span<const Vec2> poly, std::vector<int>& out) {
  int n = int(poly.size());
  if (n < 3) return;
  std::vector<int> idx(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) idx[size_t(i)] = i;
  float orient = signedArea(poly.data(), poly.size()) >= 0 ? 1.0f : -1.0f;
  // Multiplying by orient makes a convex corner positive for either winding.
  auto cross = [&](int a, int b, int c) { return (poly[b] - poly[a]).cross(poly[c] - poly[a]) * orient; };
  auto inside = [&](int p, int a, int b, int c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
  };
  size_t guard = 0;
  while (idx.size() > 3 && guard++ < size_t(n) * size_t(n)) {
    bool clipped = false;
    size_t m = idx.size();
    for (size_t i = 0; i < m; ++i) {
      int a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
      if (cross(a, b, c) <= 0) continue;  // reflex or flat
      bool ear = true;
      for (int p : idx) {
        if (p == a || p == b || p == c) continue;
        if (inside(p, a, b, c)) { ear = false; break; }
      }
      if (!ear) continue;
      out.insert(out.end(), {a, b, c});
      // Removal shifts the later indices, so the search starts over on the shortened ring.
      idx.erase(idx.begin() + long(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
  }
  // What is left (a triangle, or a part that is not simple) as a fan.
  for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
}

}  // namespace eng
