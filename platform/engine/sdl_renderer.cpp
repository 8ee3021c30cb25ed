/*
 * Draws canvas-space pictures and fills as SDL triangles, with one cached texture per image id.
 * canvasImage gets its texture from texture(), which creates or refreshes it and stamps it with
 * the frame number that endFrame later evicts by. Clipping and the fills that SDL would blend
 * twice go through compose, which rasterizes on the CPU and re-enters canvasImage with the result.
 * beginFrame advances the frame number and restarts the pool of composed images, so a frame runs
 * beginFrame, drawing, endFrame, then present.
 */
#include "engine/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/filesystem.h"
#include "engine/soft_renderer.h"

namespace eng {

namespace {
// Counted in beginFrame calls, not in time: about five seconds at 60 frames a second.
constexpr uint64_t kEvictAfterFrames = 300;

// Clamping first keeps the cast from wrapping; 0.5 becomes 127.5, which rounds to 128.
uint8_t byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool owned) : sdl_(renderer), owned_(owned) {
  if (!sdl_) return;
  // Only the source's alpha has an effect here: a canvas value of 200 under alpha 0.25 becomes
  // 150, whatever the source colour.
  eraseMode_ = int(SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                              SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                              SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD));
  // Custom modes are per back end: ask with a throwaway texture.
  if (SDL_Texture* probe = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
    customErase_ = SDL_SetTextureBlendMode(probe, SDL_BlendMode(eraseMode_)) == 0;
    SDL_DestroyTexture(probe);
  }
  Size c = canvasSize();
  setView({0, 0, c.width, c.height});
}

SdlRenderer::~SdlRenderer() {
  // Textures go before the renderer, since SDL frees a renderer's textures along with it. With a
  // borrowed renderer they would otherwise stay allocated after this object is gone.
  for (auto& [id, t] : cache_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  if (owned_ && sdl_) SDL_DestroyRenderer(sdl_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, std::string* error) {
  if (!window) {
    if (error) *error = "no window";
    return nullptr;
  }
  // Each attempt asks for less than the one before: acceleration with vsync, then no particular
  // features, then software.
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(window, -1, 0);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(r, true);
}

Size SdlRenderer::canvasSize() const {
  int w = 0, h = 0;
  if (sdl_) SDL_GetRendererOutputSize(sdl_, &w, &h);
  return {float(w), float(h)};
}

void SdlRenderer::beginFrame(std::optional<Color4B> clear) {
  ++frame_;
  // Restarts the hand-out, so this frame's first composition reuses the image of the last frame's
  // first one.
  composedUsed_ = 0;
  if (!sdl_ || !clear) return;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, clear->r, clear->g, clear->b, clear->a);
  SDL_RenderClear(sdl_);
}

void SdlRenderer::endFrame() {
  if (!sdl_) return;
  // SDL may hold draw calls in a queue; this runs them while their textures still exist.
  SDL_RenderFlush(sdl_);
  for (auto it = cache_.begin(); it != cache_.end();) {
    // Adding on the left avoids unsigned wrap in the first 300 frames. A texture last used in
    // frame 10 goes in frame 311.
    if (it->second.lastUsed + kEvictAfterFrames < frame_) {
      SDL_DestroyTexture(it->second.texture);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
  // Drops the images this frame did not need; their textures are no longer asked for and age out
  // of the cache.
  composed_.resize(composedUsed_);
}

// Read pixels before this call: SDL treats the back buffer as invalid after a present.
void SdlRenderer::present() {
  if (sdl_) SDL_RenderPresent(sdl_);
}

ImagePtr SdlRenderer::readPixels() const {
  Size c = canvasSize();
  int w = int(c.width), h = int(c.height);
  if (!sdl_ || w <= 0 || h <= 0) return nullptr;
  auto img = Image::create(w, h);
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_ABGR8888, img->data(), w * 4) != 0) return nullptr;
  uint8_t* p = img->data();
  // SDL delivers straight colours; this premultiplies them with rounding, so 200 at alpha 128
  // becomes 100.
  for (size_t i = 0, n = size_t(w) * h; i < n; ++i, p += 4) {
    unsigned a = p[3];
    for (int k = 0; k < 3; ++k) p[k] = uint8_t((p[k] * a + 127) / 255);
  }
  img->markChanged();
  return img;
}

// Without the custom mode, Erase becomes an ordinary blend, which only darkens if the source is
// black. Both canvasImage and canvasFill therefore zero the colour in that case.
int SdlRenderer::sdlBlend(BlendMode b) const {
  switch (b) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Erase: return customErase_ ? eraseMode_ : SDL_BLENDMODE_BLEND;
    default: return SDL_BLENDMODE_BLEND;
  }
}

void SdlRenderer::upload(Texture& t, const Image& img) {
  const int w = img.width(), h = img.height();
  staging_.resize(size_t(w) * h * 4);
  const uint8_t* src = img.data();
  uint8_t* dst = staging_.data();
  bool anyClear = false;
  for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
    unsigned a = src[i * 4 + 3];
    if (a == 0) {
      // The staging buffer keeps bytes from earlier uploads, so clear texels must be written too.
      std::memset(dst + i * 4, 0, 4);
      anyClear = true;
      continue;
    }
    // Undoes the premultiplication: 100 at alpha 128 gives 199. The minimum catches colour bytes
    // above their alpha, such as 200 at alpha 100, which would give 510.
    for (int k = 0; k < 3; ++k) dst[i * 4 + k] = uint8_t(std::min(255u, (src[i * 4 + k] * 255u + a / 2) / a));
    dst[i * 4 + 3] = uint8_t(a);
  }
  if (anyClear) {
    // Transparent texels take their visible neighbours' mean colour, so that filtering at an
    // edge blends towards the edge colour instead of towards black.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        size_t i = (size_t(y) * w + x) * 4;
        // Visibility is read from the source and filled texels keep alpha 0, so colour spreads one
        // texel only and the scan order does not matter. Neighbours of 100 and 200 give 150.
        if (src[i + 3]) continue;
        unsigned sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            size_t j = (size_t(ny) * w + nx) * 4;
            if (!src[j + 3]) continue;
            for (int k = 0; k < 3; ++k) sum[k] += dst[j + k];
            ++n;
          }
        }
        if (n)
          for (int k = 0; k < 3; ++k) dst[i + k] = uint8_t(sum[k] / n);
      }
    }
  }
  SDL_UpdateTexture(t.texture, nullptr, staging_.data(), w * 4);
  t.version = img.version();
}

// The cache keeps ownership of the returned texture. Null means an empty image or a failed
// creation, and the caller then draws nothing.
SDL_Texture* SdlRenderer::texture(const Image& image) {
  if (image.width() <= 0 || image.height() <= 0) return nullptr;
  Texture& t = cache_[image.id()];
  // An SDL texture cannot change size, so a resized image needs a new one.
  if (t.texture && (t.width != image.width() || t.height != image.height())) {
    SDL_DestroyTexture(t.texture);
    t = {};
  }
  if (!t.texture) {
    t.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image.width(),
                                  image.height());
    if (!t.texture) {
      if (!failLogged_)
        files().log(std::string("[render] cannot make a texture of ") + std::to_string(image.width()) + "x" +
                    std::to_string(image.height()) + ": " + SDL_GetError());
      failLogged_ = true;
      // The lookup above already inserted an entry; it is removed so that the cache never keeps
      // one without a texture. The reference t is dead from here on.
      cache_.erase(image.id());
      return nullptr;
    }
    t.width = image.width();
    t.height = image.height();
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
  }
  if (t.version != image.version()) upload(t, image);
  t.lastUsed = frame_;
  return t.texture;
}

void SdlRenderer::canvasImage(const Image& image, const PixelRect& src, const Affine& m, const Tint& tint,
                              BlendMode blend) {
  if (!sdl_) return;
  SDL_Texture* tex = texture(image);
  if (!tex) return;
  const float iw = float(image.width()), ih = float(image.height());
  const float x0 = float(src.x), y0 = float(src.y), x1 = float(src.x + src.width), y1 = float(src.y + src.height);
  SDL_Color col{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
  if (blend == BlendMode::Erase && !customErase_) col.r = col.g = col.b = 0;
  const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = m.apply(corners[i]);
    v[i].position = {p.x, p.y};
    v[i].color = col;
    // Texture coordinates are fractions of the whole image, not of src: pixel 64 of a 256-wide
    // image is 0.25.
    v[i].tex_coord = {corners[i].x / iw, corners[i].y / ih};
  }
  static const int quad[6] = {0, 1, 2, 0, 2, 3};
  // The mode stays on the texture, and the same picture may be drawn with another blend next time,
  // so it is set on each draw.
  SDL_SetTextureBlendMode(tex, SDL_BlendMode(sdlBlend(blend)));
  SDL_RenderGeometry(sdl_, tex, v, 4, quad, 6);
}

template <class F>
void SdlRenderer::compose(F&& record, BlendMode blend) {
  SoftRenderer soft(canvasSize());
  // Sharing the view makes nodes drawn into the recording land on the same canvas pixels as here.
  soft.setViewTransform(viewTransform());
  record(soft);
  PixelRect b = soft.recordedBounds();
  if (b.empty()) return;
  // Sizes rounded up so that a moving part keeps its image (and texture) from frame to frame.
  int w = (b.width + 63) & ~63, h = (b.height + 63) & ~63;
  if (composedUsed_ == composed_.size()) composed_.push_back(nullptr);
  ImagePtr& img = composed_[composedUsed_++];
  if (!img || img->width() != w || img->height() != h) img = Image::create(w, h);
  else std::memset(img->data(), 0, size_t(w) * h * 4);
  // The image's corner stands for canvas pixel (b.x, b.y), which the translation below restores.
  // Flushing also marks the image changed, so its texture is uploaded again.
  soft.flushInto(*img, b.x, b.y);
  canvasImage(*img, {0, 0, b.width, b.height}, Affine::translate(float(b.x), float(b.y)), Tint{}, blend);
}

void SdlRenderer::canvasFill(std::span<const Vec2> points, std::span<const int> counts, const Tint& color,
                             BlendMode blend) {
  if (!sdl_) return;
  // Opaque Normal fills stay with SDL, because painting the same colour twice changes nothing.
  if (counts.size() > 1 && (color.a < 0.999f || blend != BlendMode::Normal)) {
    // Overlapping parts must be filled once: SDL's triangles would blend twice.
    compose([&](SoftRenderer& s) { s.canvasFill(points, counts, color, BlendMode::Normal); }, blend);
    return;
  }
  SDL_Color col{byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
  if (blend == BlendMode::Erase && !customErase_) col.r = col.g = col.b = 0;
  std::vector<SDL_Vertex> verts;
  verts.reserve(points.size());
  for (Vec2 p : points) verts.push_back({{p.x, p.y}, col, {0, 0}});
  indices_.clear();
  size_t at = 0;
  std::vector<int> local;
  for (int n : counts) {
    // A count that runs past the points ends the loop; contours before it are still drawn.
    if (n < 0 || at + size_t(n) > points.size()) break;
    local.clear();
    triangulate(points.subspan(at, size_t(n)), local);
    // Triangulation numbers each contour from 0, while the vertices are shared: for a contour
    // starting at 4, indices 0, 1, 2 become 4, 5, 6.
    for (int i : local) indices_.push_back(int(at) + i);
    at += size_t(n);
  }
  if (indices_.empty()) return;
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BlendMode(sdlBlend(blend)));
  SDL_RenderGeometry(sdl_, nullptr, verts.data(), int(verts.size()), indices_.data(), int(indices_.size()));
}

void SdlRenderer::drawClipped(const DrawFn& stencil, const DrawFn& content, float alphaThreshold, bool inverted) {
  compose(
      [&](SoftRenderer& s) {
        // The new SoftRenderer has no override of its own, so this renderer's is passed on before
        // anything is recorded.
        s.setBlendOverride(blendOverride());
        s.drawClipped(stencil, content, alphaThreshold, inverted);
      },
      BlendMode::Normal);
}

}  // namespace eng
