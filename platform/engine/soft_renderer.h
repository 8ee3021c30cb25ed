// A CPU rasterizer into a premultiplied RGBA8 Image: headless frames, screenshots, render
// textures, and the parts the SDL back end composes on the CPU.
//
// Drawing calls are recorded and rasterized in endFrame (or flushInto), split into horizontal
// bands over a small fixed thread pool when the frame is large; every pixel is computed the
// same way whatever the split, so the output does not depend on the thread count.
// Sampling: pictures that land unscaled and unrotated are copied texel for texel (their
// position snapped to whole pixels); everything else is sampled bilinearly at pixel centres,
// clamped to the source rectangle, axis-aligned ones (scales, flips) by a faster path that
// gives the same pixels. Edges are not antialiased: a pixel belongs to a quad or
// polygon when its centre does. What later opaque pictures cover is not drawn,
// nor the clear ends of a picture's rows.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/renderer.h"

namespace eng {

class SoftRenderer final : public Renderer {
 public:
  // Draws into `target`: its pixels are the canvas, and the view starts as one world unit per
  // pixel with the origin at the bottom-left.
  explicit SoftRenderer(ImagePtr target);
  // Records only, for a canvas of this size; flushInto rasterizes into any image placed on it.
  explicit SoftRenderer(Size canvas);
  ~SoftRenderer() override;

  Size canvasSize() const override { return canvas_; }
  const ImagePtr& target() const { return target_; }
  void setTarget(ImagePtr target);  // must have the canvas size

  void beginFrame(std::optional<Color4B> clear = std::nullopt) override;
  // Rasterizes into the target (if any), bumps its version and forgets the recording.
  void endFrame() override;
  // Records a fill of the whole canvas with exactly this colour.
  void clear(Color4B color);

  void drawClipped(const DrawFn& stencil, const DrawFn& content, float alphaThreshold, bool inverted) override;

  // Canvas pixels touched by what has been recorded, clipped to the canvas.
  PixelRect recordedBounds() const;
  // Rasterizes the recording into `image`, whose top-left pixel sits at canvas pixel
  // (originX, originY), and forgets the recording.
  void flushInto(Image& image, int originX, int originY);

  // The vector kernels take AVX2 where the processor has it, SSE2 otherwise; off keeps every
  // renderer to SSE2 (for comparing the two). Returns whether AVX2 is in use now.
  static bool setAvx2(bool on);

  // Worker threads for bands: 0 picks the pool's size, 1 keeps to the calling thread.
  void setThreads(int n) { threads_ = n; }
  static int poolSize();

  // Scaled and flipped pictures take the general (any affine map) path too, as before the
  // axis-aligned one: for comparing the two.
  void setGeneralPathOnly(bool on) { generalOnly_ = on; }
  // Pictures and fills under later opaque pictures are left out where they are hidden, and
  // the clear ends of pictures' rows; off draws everything (for comparing: the frame is the
  // same).
  void setSkipHidden(bool on) { skipHidden_ = on; }
  // Pictures recorded since beginFrame, by how they are drawn, and after endFrame the pixels
  // left out as hidden.
  struct PathCounts {
    int copied = 0;   // unscaled at whole pixels
    int scaled = 0;   // axis-aligned: scales and flips
    int general = 0;  // turned, skewed, or forced
    long hidden = 0;  // canvas pixels of pictures and fills not drawn, being hidden
  };
  const PathCounts& pathCounts() const { return paths_; }

  struct Recording;

 protected:
  void canvasImage(const Image& image, const PixelRect& src, const Affine& imageToCanvas, const Tint& tint,
                   BlendMode blend) override;
  void canvasFill(std::span<const Vec2> points, std::span<const int> counts, const Tint& color,
                  BlendMode blend) override;

 private:
  friend class SdlRenderer;  // composes parts of its frames here
  Size canvas_;
  ImagePtr target_;
  int threads_ = 0;
  bool generalOnly_ = false;
  bool skipHidden_ = true;
  PathCounts paths_;
  std::unique_ptr<Recording> rec_;
};

// Renders `root` with its own transform only (as if its parent were the world, the way render
// textures visit nodes) so that the rectangle `world` of that space fills an image of `pixels`
// size, over `background`.
ImagePtr renderToImage(Node& root, const Rect& world, Size pixels, Color4B background = {0, 0, 0, 0});
// Several nodes in the order given, each as renderToImage draws one.
ImagePtr renderNodes(std::span<Node* const> nodes, const Rect& world, Size pixels,
                     Color4B background = {0, 0, 0, 0});
// The running scene as the screen shows it: the design rectangle over opaque black, at the
// design size unless `pixels` says otherwise. Null when no scene runs.
ImagePtr screenshot(std::optional<Size> pixels = std::nullopt);
bool saveScreenshot(const std::string& path, std::optional<Size> pixels = std::nullopt, std::string* error = nullptr);

}  // namespace eng
