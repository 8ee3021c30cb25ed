// The drawing interface that Node::draw talks to, and the one scene traversal that every back end
// shares. World space is y-up design points; the canvas is y-down pixels. The traversal visits
// children with z < 0, then the node's own picture, then the rest (ties in insertion order),
// cascading colour and opacity; back ends only rasterize canvas-space primitives.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/image.h"
#include "engine/math.h"
#include "engine/node.h"

namespace eng {

// How a source is combined with what is already on the canvas (colours premultiplied):
//   Normal    dst = src + dst * (1 - srcA)                        (over)
//   Additive  dst.rgb = min(1, dst.rgb + src.rgb); dst.a unchanged  (glows)
//   Erase     dst = dst * (1 - srcA), colour and alpha alike       (source factor zero,
//                                                                    destination one minus source alpha)
enum class BlendMode : uint8_t { Normal, Additive, Erase };

// A rectangle of an image's pixels: x rightwards, y downwards from the top-left corner.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  constexpr bool operator==(const PixelRect&) const = default;
  static PixelRect of(const Image& img) { return {0, 0, img.width(), img.height()}; }
};

// Colour of a fill or a tint, straight (not premultiplied), each 0..1.
using Tint = Node::Tint;
Tint tintOf(Color4B c);
Tint operator*(const Tint& l, const Tint& r);

// The design size the scene is laid out in: the world rectangle (0,0)-(size) is what a screen
// shows. The program sets it from its options; 1024 x 768 by default.
void setDesignSize(Size design);
Size designSize();

class Renderer;

// A node that composes its subtree itself (clipping) implements this; the traversal calls it in
// place of the default order. `world` and `tint` already include the node's own transform,
// colour and opacity.
class CustomVisit {
 public:
  virtual void visitWith(Renderer& renderer, const Affine& world, const Tint& tint) = 0;

 protected:
  ~CustomVisit() = default;
};

class Renderer {
 public:
  Renderer() = default;
  virtual ~Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Canvas in pixels.
  virtual Size canvasSize() const = 0;

  // World to canvas. setView(rect): that world rectangle fills the canvas, stretched to it (the
  // window shows the design rectangle this way whatever its pixel size).
  void setView(const Rect& world);
  void setViewTransform(const Affine& worldToCanvas) { view_ = worldToCanvas; }
  const Affine& viewTransform() const { return view_; }

  // A frame: everything drawn between the two calls reaches the canvas at the latest in
  // endFrame. Images handed to the primitives must stay alive until then.
  virtual void beginFrame(std::optional<Color4B> clear = std::nullopt) = 0;
  virtual void endFrame() = 0;

  // One whole frame: the design rectangle on the canvas, cleared, `root` drawn (none: only the
  // clear).
  void renderFrame(Node* root, std::optional<Color4B> clear = Color4B{0, 0, 0, 255});

  // The traversal. drawScene visits `root` with its own transform under the view.
  void drawScene(Node& root, const Tint& tint = {});
  // Visits `node` below a parent whose node-to-world transform and cascaded tint are given.
  void visit(Node& node, const Affine& parentWorld, const Tint& parentTint);
  // The default order for a node whose world transform and tint are known: children z < 0,
  // own picture, children z >= 0.
  void visitContent(Node& node, const Affine& world, const Tint& tint);

  // Forces one blend on everything drawn until cleared (erase brushes in render textures).
  void setBlendOverride(std::optional<BlendMode> blend) { blendOverride_ = blend; }
  std::optional<BlendMode> blendOverride() const { return blendOverride_; }

  // Primitives in a node's local space (y up), mapped by `world`.
  // The `src` pixels of `image` fill the local rectangle `dst`, picture row 0 at its top edge;
  // the flips mirror inside `dst`.
  void drawImage(const Image& image, const PixelRect& src, const Affine& world, const Rect& dst,
                 const Tint& tint, BlendMode blend = BlendMode::Normal, bool flipX = false, bool flipY = false);
  // One or more closed contours filled with the non-zero winding rule.
  void fillPolygon(std::span<const Vec2> points, const Affine& world, const Tint& color,
                   BlendMode blend = BlendMode::Normal);
  void fillContours(std::span<const std::vector<Vec2>> contours, const Affine& world, const Tint& color,
                    BlendMode blend = BlendMode::Normal);
  // A line through `points` of `width` local units (at least one canvas pixel) with round joins
  // and caps; overlapping parts are filled once.
  void strokePolyline(std::span<const Vec2> points, float width, const Affine& world, const Tint& color,
                      bool closed = false, BlendMode blend = BlendMode::Normal);

  // Clipping: draws `content` only where what `stencil` draws has alpha > threshold (0..1), or
  // only where it does not when inverted. Both functions draw through the renderer given to them.
  using DrawFn = std::function<void(Renderer&)>;
  virtual void drawClipped(const DrawFn& stencil, const DrawFn& content, float alphaThreshold, bool inverted) = 0;

 protected:
  // Back-end primitives in canvas pixels. `imageToCanvas` maps image pixel coordinates (x right,
  // y down) to the canvas; the tint is straight.
  virtual void canvasImage(const Image& image, const PixelRect& src, const Affine& imageToCanvas,
                           const Tint& tint, BlendMode blend) = 0;
  // Contours given as consecutive points, `counts[i]` points each; non-zero winding.
  virtual void canvasFill(std::span<const Vec2> points, std::span<const int> counts, const Tint& color,
                          BlendMode blend) = 0;

  BlendMode effective(BlendMode b) const { return blendOverride_ ? *blendOverride_ : b; }

 private:
  Affine view_;
  std::optional<BlendMode> blendOverride_;
  std::vector<Vec2> scratch_;
  std::vector<int> scratchCounts_;
};

// Index of the first of a node's children (children() order) drawn in front of its own picture.
size_t firstChildInFront(const std::vector<Node::Ptr>& children);

// Every node of `root`'s subtree in the order Renderer::visit draws it, back to front, with its
// cascaded opacity (0-1). Hidden subtrees are left out as the renderer leaves them out; nodes
// faded to nothing are kept with alpha 0, since faded objects still take touches and drops.
void forEachInDrawOrder(Node& root, const std::function<void(Node& node, float alpha)>& fn);

// Triangles (index triples) covering a simple polygon, by ear clipping; a fan when the polygon
// is not simple. Used by back ends that only draw triangles.
void triangulate(std::span<const Vec2> polygon, std::vector<int>& indices);

}  // namespace eng
