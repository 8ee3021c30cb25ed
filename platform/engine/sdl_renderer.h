// The window back end: the shared traversal drawn with SDL_Renderer. Pictures become textures
// (cached by Image::id, refreshed when Image::version changes, dropped when unused for a few
// seconds); every quad is an SDL_RenderGeometry call, so rotation, skew and flips need nothing
// special. Textures hold straight alpha (edge colours bled into transparent texels so that
// filtering leaves no dark fringes) and use SDL's standard blend modes, which every SDL back end
// has. What SDL cannot do is composed on the CPU by a SoftRenderer and uploaded: clipping by a
// stencil, and overlapping fills drawn translucent (a thick line's joins). The erase blend uses
// a custom SDL blend mode where the back end has it, else darkens by the source alpha (the same
// colours on an opaque window).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/renderer.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;

namespace eng {

class SoftRenderer;

class SdlRenderer final : public Renderer {
 public:
  // Draws with `renderer`; destroys it at the end only when `owned`.
  explicit SdlRenderer(SDL_Renderer* renderer, bool owned = false);
  ~SdlRenderer() override;
  // An accelerated renderer for the window when there is one, any renderer when not. Null (and
  // the reason in *error) when SDL gives none.
  static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, std::string* error = nullptr);

  SDL_Renderer* sdl() const { return sdl_; }
  Size canvasSize() const override;  // the renderer's output in pixels

  void beginFrame(std::optional<Color4B> clear = std::nullopt) override;
  void endFrame() override;
  void present();

  // The canvas as a premultiplied image (tests, window screenshots); null when SDL cannot read it.
  ImagePtr readPixels() const;
  bool hasCustomErase() const { return customErase_; }
  size_t cachedTextures() const { return cache_.size(); }

  void drawClipped(const DrawFn& stencil, const DrawFn& content, float alphaThreshold, bool inverted) override;

 protected:
  void canvasImage(const Image& image, const PixelRect& src, const Affine& imageToCanvas, const Tint& tint,
                   BlendMode blend) override;
  void canvasFill(std::span<const Vec2> points, std::span<const int> counts, const Tint& color,
                  BlendMode blend) override;

 private:
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
  };
  SDL_Texture* texture(const Image& image);
  void upload(Texture& t, const Image& image);
  // Records through `record` into a SoftRenderer over this canvas, rasterizes what it touched
  // and draws that with `blend`.
  template <class F>
  void compose(F&& record, BlendMode blend);
  int sdlBlend(BlendMode b) const;

  SDL_Renderer* sdl_;
  bool owned_;
  bool customErase_ = false;
  int eraseMode_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<uint64_t, Texture> cache_;
  std::vector<uint8_t> staging_;
  std::vector<ImagePtr> composed_;
  size_t composedUsed_ = 0;
  std::vector<int> indices_;
  bool failLogged_ = false;
};

}  // namespace eng
