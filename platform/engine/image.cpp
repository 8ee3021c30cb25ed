/*
 * Turns encoded pictures, SVG drawings and SDL surfaces into rows of R, G, B, A bytes with the
 * colour premultiplied by alpha, and writes them back out as PNG. Both decoders end in
 * fromSurface, which premultiplies, while pixel() and the PNG writers divide the alpha out again.
 * For each row a table of opaque, inked and clear stretches is built and kept for as long as
 * version_ stays the same. Code that alters pixels through the methods here ends with
 * markChanged().
 */
#include "engine/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {
// Atomic, since pictures may be made on several threads. Counting starts at 1, so 0 is not handed
// out at first.
uint64_t nextImageId() {
  static std::atomic<uint64_t> n{0};
  return ++n;
}
}  // namespace

// Negative sizes become 0, and the pixels start out transparent. pixels_ is sized from width_ and
// height_, so those two must be declared before it in the class.
Image::Image(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * height_ * 4, 0),
      id_(nextImageId()) {}

// The copy takes an id of its own and does not take over the cached row table. The
// shared_from_this base is built afresh, as the copy belongs to no shared_ptr yet.
Image::Image(const Image& other)
    : std::enable_shared_from_this<Image>(), width_(other.width_), height_(other.height_), pixels_(other.pixels_),
      scale_(other.scale_), id_(nextImageId()) {}

Image& Image::operator=(const Image& other) {
  if (this != &other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    scale_ = other.scale_;
    markChanged();
  }
  return *this;
}

std::shared_ptr<Image> Image::decode(const void* data, size_t size, std::string* error) {
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  // The 1 makes SDL_image close the stream whether or not decoding succeeds.
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    if (error) *error = IMG_GetError();
    return nullptr;
  }
  auto img = fromSurface(loaded, error);
  SDL_FreeSurface(loaded);
  return img;
}

namespace {
// Whether the root element gives the drawing a size: width and height, or a viewBox. The loader
// leaks its parse of a drawing without one, so such text is refused before it gets there.
bool svgHasOwnSize(const char* text, size_t size) {
  const std::string_view all(text, size);
  const size_t open = all.find("<svg");
  if (open == std::string_view::npos) return false;
  const size_t close = all.find('>', open);
  const std::string_view root = all.substr(open, close == std::string_view::npos ? all.npos : close - open);
  // Gives the number at `index` in the value of an attribute, or 0 if it is missing or not a
  // number. For viewBox="0,0 24 32" the comma becomes a space, and indexes 2 and 3 give 24 and 32.
  // Units are left unread: "24px" gives 24.
  auto number = [&](std::string_view name, int index) {
    for (size_t at = root.find(name); at != std::string_view::npos; at = root.find(name, at + 1)) {
      // White space must come before the name, or "stroke-width" would pass for "width".
      if (at == 0 || !std::isspace(static_cast<unsigned char>(root[at - 1]))) continue;
      size_t v = at + name.size();
      while (v < root.size() && std::isspace(static_cast<unsigned char>(root[v]))) ++v;
      if (v >= root.size() || root[v] != '=') continue;
      if (++v >= root.size() || (root[v] != '"' && root[v] != '\'')) continue;
      std::string value(root.substr(v + 1, root.find(root[v], v + 1) - v - 1));
      for (char& c : value)
        if (c == ',') c = ' ';
      const char* p = value.c_str();
      double x = 0;
      for (int i = 0; i <= index; ++i) {
        char* end = nullptr;
        x = std::strtod(p, &end);
        if (end == p) return 0.0;
        p = end;
      }
      return std::isfinite(x) ? x : 0.0;
    }
    return 0.0;
  };
  // Either pair is enough, but both of its numbers must be above 0.
  return (number("width", 0) > 0 && number("height", 0) > 0) ||
         (number("viewBox", 2) > 0 && number("viewBox", 3) > 0);
}
}  // namespace

// A width or height of 0 leaves that side to the loader, and the result is then returned at
// whatever size it came out. Only when both are given is the size made exact.
std::shared_ptr<Image> Image::decodeSvg(const void* data, size_t size, int width, int height, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::shared_ptr<Image>();
  };
  if (!svgHasOwnSize(static_cast<const char*>(data), size)) return fail("the drawing has no size");
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  if (!rw) return fail(SDL_GetError());
  // The loader draws whatever text it is given as an empty picture: ask first.
  if (!IMG_isSVG(rw)) {
    SDL_RWclose(rw);
    return fail("not an SVG drawing");
  }
  width = std::max(0, width);
  height = std::max(0, height);
  SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, width, height);
  // Unlike the IMG_Load_RW call in decode, this loader does not close the stream, so it is closed
  // here on success and failure alike.
  SDL_RWclose(rw);
  if (!drawn) return fail(IMG_GetError());
  if (drawn->w <= 0 || drawn->h <= 0) {
    SDL_FreeSurface(drawn);
    return fail("the drawing has no size");
  }
  auto img = fromSurface(drawn, error);
  SDL_FreeSurface(drawn);
  if (!img || width == 0 || height == 0 || (img->width() == width && img->height() == height)) return img;
  // The loader rounds its size up and keeps the drawing's aspect: cut or pad to the asked size.
  auto exact = std::make_shared<Image>(width, height);
  // Asked for 100 by 50 and given 101 by 50, this copies 100 columns of each row. Where the
  // drawing is smaller, the rest keeps the zeros of a new Image and stays transparent.
  const int w = std::min(width, img->width());
  for (int y = 0; y < std::min(height, img->height()); ++y) std::copy(img->row(y), img->row(y) + w * 4, exact->row(y));
  exact->opaqueRuns();
  return exact;
}

// Leaves `surface` to the caller to free; only the converted copy is freed here. A null surface
// ends in the error path.
std::shared_ptr<Image> Image::fromSurface(SDL_Surface* surface, std::string* error) {
  SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;  // R,G,B,A
  if (!rgba) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  auto img = std::make_shared<Image>(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are found by pitch, as SDL may pad them beyond four bytes per pixel.
    const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
    uint8_t* dst = img->row(y);
    for (int x = 0; x < rgba->w; ++x, src += 4, dst += 4) {
      unsigned a = src[3];
      // Adding 127 rounds to the nearest value: 200 at alpha 128 is (25600 + 127) / 255 = 100.
      for (int c = 0; c < 3; ++c) dst[c] = uint8_t((src[c] * a + 127) / 255);
      dst[3] = uint8_t(a);
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  img->opaqueRuns();  // on the thread that decodes, not in the first frame that draws it
  return img;
}

// One pass over each row finds its longest run of alpha 255, the span from first to last inked
// pixel, and its longest inner holes. With columns 1-2 opaque, 3 half clear, 4-6 opaque and the
// rest clear, the opaque run is 4 to 7 and the ink is 1 to 7, ends excluded. The lock is held
// while building, so threads asking together build the table once. A change leads to a new table,
// and callers holding the old one keep it intact.
Image::OpaqueRuns Image::opaqueRuns() const {
  std::lock_guard lock(opaqueMutex_);
  if (opaque_ && opaqueVersion_ == version_) return opaque_;
  auto runs = std::make_shared<RowRuns>();
  runs->assign(size_t(height_), OpaqueRun{0, 0});
  for (int y = 0; y < height_; ++y) {
    const uint8_t* p = row(y);
    OpaqueRun best{0, 0};
    int start = -1;  // of the run going on
    int ink0 = width_, ink1 = 0;
    int clearFrom = -1;  // of the clear run going on, after some ink
    Gap gaps[kMaxGaps];
    int gapCount = 0;
    auto inked = [&](int x) {
      if (clearFrom >= 0 && x - clearFrom >= kMinGap) {  // a hole: keep the longest few
        const Gap g{clearFrom, x};
        if (gapCount < kMaxGaps) {
          gaps[gapCount++] = g;
        } else {
          // With the list full, a new hole replaces the shortest one only if it is longer; on a
          // tie the earlier hole stays.
          Gap* least = std::min_element(gaps, gaps + kMaxGaps,
                                        [](const Gap& a, const Gap& b) { return a.end - a.begin < b.end - b.begin; });
          if (g.end - g.begin > least->end - least->begin) *least = g;
        }
      }
      clearFrom = -1;
      ink0 = std::min(ink0, x);
      ink1 = x + 1;
    };
    // Clear pixels before the first ink are not tracked, and a clear stretch at the row's end
    // never reaches inked(), so only holes between ink are recorded.
    auto clear = [&](int x) {
      if (clearFrom < 0 && ink1 > 0) clearFrom = x;
    };
    auto opaque = [&](int x, bool on) {
      if (on && start < 0) {
        start = x;
      } else if (!on && start >= 0) {
        // The strict comparison keeps the leftmost of equally long runs.
        if (x - start > best.end - best.begin) best = {start, x};
        start = -1;
      }
    };
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: most groups are all opaque or all not, all clear or none.
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= width_; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + size_t(x) * 4));
      // Bit k of m is set when pixel k of the group has alpha 255: with only the first two opaque,
      // m is 3. A group that is all alike needs one call, as a run stays open until a pixel ends
      // it.
      const int m = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), alpha)));
      if (m == 15 || m == 0) opaque(x, m == 15);
      else
        for (int k = 0; k < 4; ++k) opaque(x + k, (m >> k) & 1);
      // Clear means that all four bytes are zero, the same test as in the loop for single pixels
      // below.
      const int c = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, _mm_setzero_si128())));
      if (c == 15) {
        clear(x);
      } else if (c == 0) {
        inked(x);
        // inked(x) accounts for the first pixel only, so the end of the ink is moved past the
        // whole group.
        ink1 = x + 4;
      } else {
        for (int k = 0; k < 4; ++k) {
          if ((c >> k) & 1) clear(x + k);
          else inked(x + k);
        }
      }
    }
#endif
    // Takes the columns left over from the groups of four, such as 8 and 9 of a width of 10, or
    // the whole row without SSE2.
    for (; x < width_; ++x) {
      opaque(x, p[size_t(x) * 4 + 3] == 255);
      uint32_t word;
      std::memcpy(&word, p + size_t(x) * 4, 4);
      if (word) inked(x);
      else clear(x);
    }
    // Closes a run that reaches the right edge, which no later pixel would end.
    opaque(width_, false);
    if (ink1 > ink0) best.inkBegin = ink0, best.inkEnd = ink1;
    // Replacing the shortest hole can leave the list out of order, so it is sorted by insertion.
    for (int i = 1; i < gapCount; ++i)  // in column order
      for (int j = i; j > 0 && gaps[j].begin < gaps[j - 1].begin; --j) std::swap(gaps[j], gaps[j - 1]);
    // The holes of all rows lie in one shared vector; a row stores where its own begin and how
    // many there are.
    best.gapFirst = int32_t(runs->gaps.size());
    best.gapCount = gapCount;
    runs->gaps.insert(runs->gaps.end(), gaps, gaps + gapCount);
    (*runs)[size_t(y)] = best;
  }
  opaque_ = std::move(runs);
  opaqueVersion_ = version_;
  return opaque_;
}

// Undoes the premultiplying, with half the alpha added for rounding. Some precision is lost: 200
// at alpha 128 is stored as 100 and comes back as (25500 + 64) / 128 = 199. The cap at 255 covers
// a stored colour larger than its alpha. Outside the picture the answer is transparent.
Color4B Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint8_t* p = row(y) + x * 4;
  unsigned a = p[3];
  if (a == 0) return {0, 0, 0, 0};
  auto un = [a](uint8_t c) { return uint8_t(std::min(255u, (c * 255u + a / 2) / a)); };
  return {un(p[0]), un(p[1]), un(p[2]), uint8_t(a)};
}

// Takes a straight colour and stores it premultiplied; a position outside the picture is ignored.
void Image::setPixel(int x, int y, Color4B c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = row(y) + x * 4;
  p[0] = uint8_t((c.r * c.a + 127) / 255);
  p[1] = uint8_t((c.g * c.a + 127) / 255);
  p[2] = uint8_t((c.b * c.a + 127) / 255);
  p[3] = c.a;
  markChanged();
}

uint8_t Image::alphaAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return row(y)[x * 4 + 3];
}

// The colour is premultiplied once and then copied to each pixel.
void Image::fill(Color4B c) {
  uint8_t px[4] = {uint8_t((c.r * c.a + 127) / 255), uint8_t((c.g * c.a + 127) / 255),
                   uint8_t((c.b * c.a + 127) / 255), c.a};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + i);
  markChanged();
}

namespace {

// Makes a surface with the alpha divided out, as PNG stores straight colours. Each side is at
// least 1, because a PNG cannot have a size of 0. The caller frees the surface.
SDL_Surface* straightSurface(const Image& img, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, img.width()), std::max(1, img.height()), 32,
                                                  SDL_PIXELFORMAT_ABGR8888);
  if (!s) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_LockSurface(s);
  for (int y = 0; y < img.height(); ++y) {
    uint8_t* dst = static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch;
    for (int x = 0; x < img.width(); ++x) {
      Color4B c = img.pixel(x, y);
      dst[x * 4 + 0] = c.r;
      dst[x * 4 + 1] = c.g;
      dst[x * 4 + 2] = c.b;
      dst[x * 4 + 3] = c.a;
    }
  }
  SDL_UnlockSurface(s);
  return s;
}

// An SDL stream that appends what is written to a string.
size_t SDLCALL appendWrite(SDL_RWops* rw, const void* data, size_t size, size_t num) {
  auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
  out->append(static_cast<const char*>(data), size * num);
  return num;
}
Sint64 SDLCALL appendSize(SDL_RWops* rw) { return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size()); }
// Ignores the requested position and reports the end, since data can only be appended. Asking for
// the current position therefore still works, but going back to overwrite does not.
Sint64 SDLCALL appendSeek(SDL_RWops* rw, Sint64, int) { return appendSize(rw); }
size_t SDLCALL appendRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees the stream alone; the string belongs to the caller of encodePNG.
int SDLCALL appendClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

bool Image::savePNG(const std::string& path, std::string* error) const {
  SDL_Surface* s = straightSurface(*this, error);
  if (!s) return false;
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    if (error) *error = IMG_GetError();
    return false;
  }
  return true;
}

// Clears `out` before encoding, so its old content is lost even on failure, when it may hold part
// of a picture.
bool Image::encodePNG(std::string* out, std::string* error) const {
  if (!out) return false;
  out->clear();
  SDL_Surface* s = straightSurface(*this, error);
  if (!s) return false;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    if (error) *error = SDL_GetError();
    SDL_FreeSurface(s);
    return false;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = out;
  rw->write = appendWrite;
  rw->read = appendRead;
  rw->seek = appendSeek;
  rw->size = appendSize;
  rw->close = appendClose;
  // The 1 makes SDL_image close the stream, which runs appendClose and frees rw.
  const int rc = IMG_SavePNG_RW(s, rw, 1);
  SDL_FreeSurface(s);
  if (rc != 0 || out->empty()) {
    if (error) *error = IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace eng
