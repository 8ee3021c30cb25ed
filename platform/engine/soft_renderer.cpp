#include "engine/soft_renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/engine.h"
#include "engine/filesystem.h"

namespace eng {

namespace {

// ---------------------------------------------------------------------------------------------
// Pixels: bytes R,G,B,A in memory, read as one little-endian word R | G<<8 | B<<16 | A<<24.

inline uint32_t ld(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void st(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Every channel times k/256, k in 0..256.
inline uint32_t mulPairs(uint32_t p, uint32_t k) {
  uint32_t rb = (((p & 0x00FF00FFu) * k) >> 8) & 0x00FF00FFu;
  uint32_t ag = (((p >> 8) & 0x00FF00FFu) * k) & 0xFF00FF00u;
  return rb | ag;
}

// Every channel times f/255 (f in 0..255), rounded.
inline uint32_t scale255(uint32_t p, uint32_t f) {
  uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// a + (b - a) * f/256, f in 0..255.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
  uint32_t g = 256 - f;
  uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
  uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
  return rb | ag;
}

enum class Op : uint8_t { Normal, Additive, Erase, Copy };

Op opOf(BlendMode b) {
  switch (b) {
    case BlendMode::Additive: return Op::Additive;
    case BlendMode::Erase: return Op::Erase;
    default: return Op::Normal;
  }
}

template <Op op>
[[gnu::always_inline]] inline void put(uint8_t* d, uint32_t s) {
  if constexpr (op == Op::Copy) {
    st(d, s);
  } else if constexpr (op == Op::Normal) {
    uint32_t a = s >> 24;
    if (a == 255) st(d, s);
    else if (a) st(d, s + scale255(ld(d), 255 - a));
  } else if constexpr (op == Op::Erase) {
    uint32_t a = s >> 24;
    if (a == 255) st(d, 0);
    else if (a) st(d, scale255(ld(d), 255 - a));
  } else {
    if (!(s & 0x00FFFFFFu)) return;
    uint32_t dv = ld(d);
    uint32_t r = std::min(255u, (dv & 255) + (s & 255));
    uint32_t g = std::min(255u, ((dv >> 8) & 255) + ((s >> 8) & 255));
    uint32_t b = std::min(255u, ((dv >> 16) & 255) + ((s >> 16) & 255));
    st(d, r | g << 8 | b << 16 | (dv & 0xFF000000u));
  }
}

struct NoTint {
  uint32_t operator()(uint32_t s) const { return s; }
};
struct AlphaTint {
  uint32_t k;
  uint32_t operator()(uint32_t s) const { return mulPairs(s, k); }
};
struct ColorTint {
  uint32_t kr, kg, kb, ka;
  uint32_t operator()(uint32_t s) const {
    return ((s & 255) * kr >> 8) | ((((s >> 8) & 255) * kg >> 8) << 8) | ((((s >> 16) & 255) * kb >> 8) << 16) |
           (((s >> 24) * ka >> 8) << 24);
  }
};

// ---------------------------------------------------------------------------------------------

struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  Box meet(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
  Box join(const Box& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
  long area() const { return empty() ? 0 : long(x1 - x0) * (y1 - y0); }
};

// Where rasterized pixels go: `px` is canvas pixel (ox, oy).
struct Target {
  uint8_t* px;
  size_t stride;
  int ox, oy;
  uint8_t* at(int x, int y) const { return px + size_t(y - oy) * stride + size_t(x - ox) * 4; }
};

struct Edge {
  float x0, y0, y1, dxdy;  // y0 < y1
  int dir;
};

enum class Kind : uint8_t { Picture, Fill, Layer };
// Copy: unscaled at whole pixels. Scaled: bilinear, axis-aligned (scales and flips only).
// Bilinear: the general path, any affine map.
enum class Sampling : uint8_t { Copy, Scaled, Bilinear };
enum class TintKind : uint8_t { None, Alpha, Color };

struct Cmd {
  Kind kind;
  Op op;
  Box box;  // canvas pixels that may change
  // Picture
  const Image* image = nullptr;
  PixelRect src;
  Sampling sampling = Sampling::Copy;
  TintKind tintKind = TintKind::None;
  uint32_t k[4] = {256, 256, 256, 256};  // premultiplied tint factors r, g, b, a
  int dx = 0, dy = 0;                     // Copy: canvas = image + (dx, dy)
  double ia = 1, ib = 0, ic = 0, id = 1, itx = 0, ity = 0;  // canvas to image
  // Fill
  uint32_t color = 0;
  int edgeStart = 0, edgeCount = 0;
  // Layer
  int contentList = -1, maskList = -1, threshold = 0, slot = -1;
  bool inverted = false;
};

struct List {
  std::vector<Cmd> cmds;
  Box bounds;
};

struct LayerBuffers {
  std::vector<uint8_t> content, mask;
  int w = 0, h = 0;
};

// ---------------------------------------------------------------------------------------------
// A small fixed pool; the calling thread works too.

class BandPool {
 public:
  static BandPool& get() {
    static BandPool pool;
    return pool;
  }
  int size() const { return int(workers_.size()) + 1; }

  void run(int tasks, const std::function<void(int)>& fn) {
    if (workers_.empty() || tasks <= 1) {
      for (int i = 0; i < tasks; ++i) fn(i);
      return;
    }
    std::lock_guard one(runMutex_);
    {
      std::lock_guard lk(m_);
      job_ = &fn;
      tasks_ = tasks;
      next_.store(0);
      finished_ = 0;
      ++generation_;
    }
    cv_.notify_all();
    work();
    std::unique_lock lk(m_);
    done_.wait(lk, [&] { return finished_ == workers_.size(); });
    job_ = nullptr;
  }

 private:
  BandPool() {
    unsigned hw = std::thread::hardware_concurrency();
    int n = int(std::clamp(hw, 1u, 8u)) - 1;
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { loop(); });
  }
  ~BandPool() {
    {
      std::lock_guard lk(m_);
      stop_ = true;
    }
    cv_.notify_all();
    for (auto& t : workers_) t.join();
  }
  void work() {
    for (int i; (i = next_.fetch_add(1)) < tasks_;) (*job_)(i);
  }
  void loop() {
    uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock lk(m_);
        cv_.wait(lk, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
      }
      work();
      {
        std::lock_guard lk(m_);
        ++finished_;
      }
      done_.notify_one();
    }
  }

  std::vector<std::thread> workers_;
  std::mutex runMutex_, m_;
  std::condition_variable cv_, done_;
  const std::function<void(int)>* job_ = nullptr;
  int tasks_ = 0;
  std::atomic<int> next_{0};
  size_t finished_ = 0;
  uint64_t generation_ = 0;
  bool stop_ = false;
};

// ---------------------------------------------------------------------------------------------
// Rows.

inline uint64_t ld64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Bilinear mix of a 2 x 2 block given as two rows of two pixels (left in the low word), by
// horizontal weight fx then vertical weight fy (both of 256); the same integer steps as `lerp`.
[[gnu::always_inline]] inline uint32_t bilerp(uint64_t top, uint64_t bottom, uint32_t fx, uint32_t fy) {
  if (!(top | bottom)) return 0;
  if (top == bottom && uint32_t(top) == uint32_t(top >> 32)) return uint32_t(top);  // flat colour
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  __m128i t = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(top)), zero);     // p00 | p10
  __m128i b = _mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(bottom)), zero);  // p01 | p11
  __m128i left = _mm_unpacklo_epi64(t, b), right = _mm_unpackhi_epi64(t, b);
  __m128i h = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(short(256 - fx))),
                                           _mm_mullo_epi16(right, _mm_set1_epi16(short(fx)))),
                             8);  // top' | bottom'
  __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(h, _mm_set1_epi16(short(256 - fy))),
                                           _mm_mullo_epi16(_mm_unpackhi_epi64(h, h), _mm_set1_epi16(short(fy)))),
                             8);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
#else
  return lerp(lerp(uint32_t(top), uint32_t(top >> 32), fx), lerp(uint32_t(bottom), uint32_t(bottom >> 32), fx), fy);
#endif
}

struct Sampler {
  const uint8_t* base;
  size_t stride;
  int x0, y0, x1, y1;  // inclusive texel bounds

  // Bilinear at image point (u, v) in 16.16 fixed point; texel centres sit at +0.5. Without
  // clamping the caller guarantees that the 2 x 2 footprint lies inside the bounds.
  template <bool clamp>
  [[gnu::always_inline]] uint32_t at(int32_t u, int32_t v) const {
    int32_t ub = u - 32768, vb = v - 32768;
    int xa = ub >> 16, ya = vb >> 16;
    uint32_t fx = uint32_t(ub >> 8) & 255, fy = uint32_t(vb >> 8) & 255;
    if constexpr (clamp) {
      int xb = std::clamp(xa + 1, x0, x1), yb = std::clamp(ya + 1, y0, y1);
      xa = std::clamp(xa, x0, x1);
      ya = std::clamp(ya, y0, y1);
      const uint8_t* ra = base + size_t(ya) * stride;
      const uint8_t* rb = base + size_t(yb) * stride;
      uint64_t top = ld(ra + xa * 4) | uint64_t(ld(ra + xb * 4)) << 32;
      uint64_t bottom = ld(rb + xa * 4) | uint64_t(ld(rb + xb * 4)) << 32;
      return bilerp(top, bottom, fx, fy);
    } else {
      const uint8_t* ra = base + size_t(ya) * stride + size_t(xa) * 4;
      return bilerp(ld64(ra), ld64(ra + stride), fx, fy);
    }
  }
};

template <bool clamp>
[[gnu::always_inline]] inline void sampleRow(const Sampler& sm, int32_t u, int32_t v, int32_t du, int32_t dv,
                                             uint32_t* out, int n) {
  const Sampler local = sm;  // in registers: the stores below could alias anything else
  for (int i = 0; i < n; ++i, u += du, v += dv) out[i] = local.at<clamp>(u, v);
}

// Blends a row of samples (below).
template <Op op, bool tinted, bool mix>
void blendRow(const uint8_t* top, const uint8_t* bottom, uint32_t fy, const uint32_t* k, uint8_t* d, int n);

// Per thread: the axis-aligned path's column table and row cache, the general path's samples.
struct Scratch {
  std::vector<uint32_t> off;
  std::vector<uint16_t> fx;
  std::vector<uint8_t> run;  // per four columns: their left texels side by side
  std::vector<uint8_t> rows;  // two filtered source rows
  std::vector<uint32_t> samples;
};

Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

template <class F>
void withOp(Op op, F&& f) {
  switch (op) {
    case Op::Normal: f(std::integral_constant<Op, Op::Normal>{}); break;
    case Op::Additive: f(std::integral_constant<Op, Op::Additive>{}); break;
    case Op::Erase: f(std::integral_constant<Op, Op::Erase>{}); break;
    case Op::Copy: f(std::integral_constant<Op, Op::Copy>{}); break;
  }
}

template <class F>
void withTint(const Cmd& c, F&& f) {
  switch (c.tintKind) {
    case TintKind::None: f(NoTint{}); break;
    case TintKind::Alpha: f(AlphaTint{c.k[3]}); break;
    case TintKind::Color: f(ColorTint{c.k[0], c.k[1], c.k[2], c.k[3]}); break;
  }
}

// A bilinear picture's inverse map on the rows of one clip: which pixel centres of a row land
// inside a rectangle of the source.
struct Rows {
  const Cmd& c;
  Box clip;
  double invA, invB;

  Rows(const Cmd& cmd, const Box& b)
      : c(cmd),
        clip(b),
        invA(std::fabs(cmd.ia) < 1e-12 ? 0.0 : 1.0 / cmd.ia),
        invB(std::fabs(cmd.ib) < 1e-12 ? 0.0 : 1.0 / cmd.ib) {}

  // The pixel centres x + 0.5 of the row whose (ur, vr) is given whose image point lies in
  // [u0,u1) x [v0,v1): [xs, xe).
  void span(double ur, double vr, double u0, double u1, double v0, double v1, int& xs, int& xe) const {
    double lo = -1e30, hi = 1e30;
    auto limit = [&](double inv, double at0, double mn, double mx) {
      if (inv == 0) {
        if (at0 < mn || at0 >= mx) hi = -1e30;
        return;
      }
      double a = (mn - at0) * inv, b = (mx - at0) * inv;
      if (a > b) std::swap(a, b);
      lo = std::max(lo, a);
      hi = std::min(hi, b);
    };
    limit(invA, ur, u0, u1);
    limit(invB, vr, v0, v1);
    xs = std::max(clip.x0, int(std::clamp(std::ceil(lo - 0.5), -1e9, 1e9)));
    xe = std::min(clip.x1, int(std::clamp(std::ceil(hi - 0.5), -1e9, 1e9)));
    if (hi <= lo || xe < xs) xe = xs;
  }
  // Fixed-point image point of pixel x's centre on the row of (ur, vr).
  void fixedAt(int x, double ur, double vr, int32_t& u, int32_t& v) const {
    double cx = x + 0.5;
    u = int32_t(std::lround((c.ia * cx + ur) * 65536.0));
    v = int32_t(std::lround((c.ib * cx + vr) * 65536.0));
  }
};

// Inner pixels sample 2 x 2 texels inside the source without clamping; the margin covers the
// drift of the fixed-point steps along a row.
constexpr double kMargin = 0.25;

// One row of the general path: up to three runs (clamped, inner, clamped), each stepping the
// image point from its first pixel, sampled into a row then blended.
template <Op op, bool tinted>
void generalRow(const Rows& rs, const Sampler& sm, const Target& t, int y) {
  const Cmd& c = rs.c;
  const double u0s = c.src.x, u1s = c.src.x + c.src.width, v0s = c.src.y, v1s = c.src.y + c.src.height;
  const int32_t du = int32_t(std::lround(c.ia * 65536.0)), dv = int32_t(std::lround(c.ib * 65536.0));
  double cy = y + 0.5;
  double ur = c.ic * cy + c.itx, vr = c.id * cy + c.ity;
  int xs, xe, is, ie;
  rs.span(ur, vr, u0s, u1s, v0s, v1s, xs, xe);
  if (xe <= xs) return;
  rs.span(ur, vr, u0s + 0.5 + kMargin, u1s - 0.5 - kMargin, v0s + 0.5 + kMargin, v1s - 0.5 - kMargin, is, ie);
  is = std::clamp(is, xs, xe);
  ie = std::clamp(ie, is, xe);
  if (ie == is) is = ie = xe;
  std::vector<uint32_t>& row = scratch().samples;
  row.resize(size_t(xe - xs));
  int32_t u, v;
  if (is > xs) {
    rs.fixedAt(xs, ur, vr, u, v);
    sampleRow<true>(sm, u, v, du, dv, row.data(), is - xs);
  }
  if (ie > is) {
    rs.fixedAt(is, ur, vr, u, v);
    sampleRow<false>(sm, u, v, du, dv, row.data() + (is - xs), ie - is);
  }
  if (xe > ie) {
    rs.fixedAt(ie, ur, vr, u, v);
    sampleRow<true>(sm, u, v, du, dv, row.data() + (ie - xs), xe - ie);
  }
  blendRow<op, tinted, false>(reinterpret_cast<const uint8_t*>(row.data()), nullptr, 0, c.k, t.at(xs, y), xe - xs);
}

// ---------------------------------------------------------------------------------------------
// The axis-aligned path. A row's two source rows and vertical weight are fixed; a column table
// gives every output column the byte offset of its left texel and its horizontal weight (a
// clamped column reads its one texel at full weight beside a neighbour at none). Source rows
// are filtered horizontally once into a small cache of two, then each output row is one
// vertical mix, tint and blend across pixels. Every step is the integer arithmetic of
// `bilerp`, `put` and the tints, so the pixels are those of the general path.

// Horizontal pass of one source row over the column table; `next` is the row after it.
void filterRow(const uint8_t* row, [[maybe_unused]] const uint8_t* next, const Scratch& sc, uint8_t* out, int n) {
  int j = 0;
  const uint32_t* off = sc.off.data();
  const uint16_t* fx = sc.fx.data();
#if defined(__SSE2__) && !defined(LAVIRA_NO_SIMD)
  const __m128i c256 = _mm_set1_epi16(256), low = _mm_set1_epi16(0x00FF), high = _mm_set1_epi16(short(0xFF00));
  auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  auto pair = [](const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
  for (; j + 4 <= n; j += 4) {
    if ((j & 15) == 0) __builtin_prefetch(next + off[j]);
    // Four columns' left texels and their right neighbours; under a small enlargement the
    // four left texels are mostly side by side, read in one go.
    __m128i l, r;
    if (sc.run[size_t(j) / 4]) {
      l = load(row + off[j]);
      r = load(row + off[j] + 4);
    } else {
      __m128i p01 = _mm_unpacklo_epi32(pair(row + off[j]), pair(row + off[j + 1]));      // l0 l1 r0 r1
      __m128i p23 = _mm_unpacklo_epi32(pair(row + off[j + 2]), pair(row + off[j + 3]));  // l2 l3 r2 r3
      l = _mm_unpacklo_epi64(p01, p23);
      r = _mm_unpackhi_epi64(p01, p23);
    }
    // Two channels a word: red and blue, then green and alpha, each weighted by its column.
    __m128i f = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(fx + j));
    f = _mm_unpacklo_epi16(f, f);
    const __m128i g = _mm_sub_epi16(c256, f);
    __m128i rb = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(l, low), g), _mm_mullo_epi16(_mm_and_si128(r, low), f));
    __m128i ga = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(l, 8), g), _mm_mullo_epi16(_mm_srli_epi16(r, 8), f));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size_t(j) * 4),
                     _mm_or_si128(_mm_srli_epi16(rb, 8), _mm_and_si128(ga, high)));
  }
#endif
  for (; j < n; ++j) {
    const uint8_t* p = row + off[j];
    st(out + size_t(j) * 4, lerp(ld(p), ld(p + 4), fx[j]));
  }
}

// One output row: the vertical mix of two filtered rows by fy (of 256; none with `mix` off),
// the tint (factors of 256 a channel) and the blend into `d`, as `put` does it pixel by pixel.
template <Op op, bool tinted, bool mix>
void blendRow(const uint8_t* top, const uint8_t* bottom, uint32_t fy, const uint32_t* k, uint8_t* d, int n) {
  int i = 0;
#if defined(__SSE2__) && !defined(LAVIRA_NO_SIMD)
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xFF000000u));
  const __m128i wb = _mm_set1_epi16(short(fy)), wt = _mm_set1_epi16(short(256 - fy));
  const __m128i kv = _mm_set_epi16(short(k[3]), short(k[2]), short(k[1]), short(k[0]), short(k[3]), short(k[2]),
                                   short(k[1]), short(k[0]));
  const __m128i c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
  // d * f / 255 rounded, 16-bit lanes: the arithmetic of scale255.
  auto scale = [&](__m128i dv, __m128i f) {
    __m128i x = _mm_add_epi16(_mm_mullo_epi16(dv, f), c128);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  auto alphas = [](__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); };
  for (; i + 4 <= n; i += 4, d += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + size_t(i) * 4));
    __m128i lo = _mm_unpacklo_epi8(a, zero), hi = _mm_unpackhi_epi8(a, zero);
    if constexpr (mix) {
      __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + size_t(i) * 4));
      lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, wt), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wb)), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, wt), _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), wb)), 8);
    }
    if constexpr (tinted) {
      lo = _mm_srli_epi16(_mm_mullo_epi16(lo, kv), 8);
      hi = _mm_srli_epi16(_mm_mullo_epi16(hi, kv), 8);
    }
    __m128i s = _mm_packus_epi16(lo, hi);
    if constexpr (op == Op::Normal) {  // four opaque pixels, the usual case, first
      __m128i opaque = _mm_cmpeq_epi32(_mm_and_si128(s, alpha), alpha);
      if (_mm_movemask_epi8(opaque) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s);
        continue;
      }
    }
    __m128i clear = _mm_cmpeq_epi32(s, zero);  // pixels `put` is not called for
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i out;
    if constexpr (op == Op::Normal || op == Op::Erase) {
      __m128i rlo = scale(_mm_unpacklo_epi8(dv, zero), _mm_sub_epi16(c255, alphas(lo)));
      __m128i rhi = scale(_mm_unpackhi_epi8(dv, zero), _mm_sub_epi16(c255, alphas(hi)));
      if constexpr (op == Op::Normal) {
        out = _mm_packus_epi16(_mm_add_epi16(lo, rlo), _mm_add_epi16(hi, rhi));
        // `put` leaves the pixel under a clear source alone, whatever its colour bytes.
        __m128i none = _mm_cmpeq_epi32(_mm_and_si128(s, alpha), zero);
        out = _mm_or_si128(_mm_and_si128(none, dv), _mm_andnot_si128(none, out));
      } else {
        out = _mm_packus_epi16(rlo, rhi);
      }
    } else if constexpr (op == Op::Additive) {
      out = _mm_adds_epu8(dv, _mm_andnot_si128(alpha, s));
    } else {
      out = _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, s));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
  }
#endif
  for (; i < n; ++i, d += 4) {
    uint32_t s = ld(top + size_t(i) * 4);
    if constexpr (mix) s = lerp(s, ld(bottom + size_t(i) * 4), fy);
    if (!s) continue;
    if constexpr (tinted) s = ColorTint{k[0], k[1], k[2], k[3]}(s);
    put<op>(d, s);
  }
}

void drawScaled(const Cmd& c, const Target& t, const Box& clip) {
  const Image& img = *c.image;
  const size_t stride = size_t(img.width()) * 4;
  const Sampler sm{img.data(), stride, c.src.x, c.src.y, c.src.x + c.src.width - 1, c.src.y + c.src.height - 1};
  const Rows rs(c, clip);
  const double u0s = c.src.x, u1s = c.src.x + c.src.width, v0s = c.src.y, v1s = c.src.y + c.src.height;
  // The runs of a row are the same on every row that lies inside the source by the margin.
  const double ur = c.itx;
  int xs, xe, is, ie;
  rs.span(ur, 0, u0s, u1s, -1e30, 1e30, xs, xe);
  if (xe <= xs) return;
  rs.span(ur, 0, u0s + 0.5 + kMargin, u1s - 0.5 - kMargin, -1e30, 1e30, is, ie);
  is = std::clamp(is, xs, xe);
  ie = std::clamp(ie, is, xe);
  if (ie == is) is = ie = xe;
  const int n = xe - xs;

  Scratch& sc = scratch();
  sc.off.resize(size_t(n));
  sc.fx.resize(size_t(n));
  sc.rows.resize(size_t(n) * 8);
  const int32_t du = int32_t(std::lround(c.ia * 65536.0));
  int32_t u = 0, unused = 0;
  for (int x = xs; x < xe; ++x, u += du) {
    if (x == xs || x == is || x == ie) rs.fixedAt(x, ur, 0, u, unused);
    const int32_t ub = u - 32768;
    const int xa = ub >> 16;
    uint32_t fx = uint32_t(ub >> 8) & 255;
    int left = xa;
    if (xa < sm.x0) {
      left = sm.x0, fx = 0;
    } else if (xa >= sm.x1) {
      left = sm.x1 - 1, fx = 256;  // the neighbour on the left at no weight
    }
    const size_t j = size_t(x - xs);
    sc.off[j] = uint32_t(left) * 4;
    sc.fx[j] = uint16_t(fx);
  }
  sc.run.resize(size_t(n) / 4);
  for (size_t g = 0; g < sc.run.size(); ++g) {
    const uint32_t* o = sc.off.data() + g * 4;
    sc.run[g] = o[1] == o[0] + 4 && o[2] == o[0] + 8 && o[3] == o[0] + 12;
  }

  uint8_t* cache[2] = {sc.rows.data(), sc.rows.data() + size_t(n) * 4};
  int cached[2] = {-1, -1};
  auto filtered = [&](int row, int keep) -> const uint8_t* {
    for (int i = 0; i < 2; ++i)
      if (cached[i] == row) return cache[i];
    const int i = cached[0] == keep ? 1 : 0;
    const uint8_t* r = img.data() + size_t(row) * stride;
    filterRow(r, row < sm.y1 ? r + stride : r, sc, cache[i], n);
    cached[i] = row;
    return cache[i];
  };
  const double vIn0 = v0s + 0.5 + kMargin, vIn1 = v1s - 0.5 - kMargin;
  withOp(c.op, [&](auto opc) {
    constexpr Op op = decltype(opc)::value;
    auto rows = [&](auto tinted) {
      constexpr bool tint = decltype(tinted)::value;
      for (int y = clip.y0; y < clip.y1; ++y) {
        const double vr = c.id * (y + 0.5) + c.ity;
        if (vr < vIn0 || vr >= vIn1) {  // a row on the source's edge: clamped vertically
          generalRow<op, tint>(rs, sm, t, y);
          continue;
        }
        const int32_t vb = int32_t(std::lround(vr * 65536.0)) - 32768;
        const int ya = vb >> 16;
        const uint32_t fy = uint32_t(vb >> 8) & 255;
        const uint8_t* top = filtered(ya, ya + 1);
        uint8_t* d = t.at(xs, y);
        if (fy == 0) {
          blendRow<op, tint, false>(top, nullptr, 0, c.k, d, n);
        } else {
          const uint8_t* bottom = filtered(ya + 1, ya);
          blendRow<op, tint, true>(top, bottom, fy, c.k, d, n);
        }
      }
    };
    if (c.tintKind == TintKind::None) rows(std::false_type{});
    else rows(std::true_type{});
  });
}

void drawPicture(const Cmd& c, const Target& t, const Box& clip) {
  const Image& img = *c.image;
  const size_t stride = size_t(img.width()) * 4;
  if (c.sampling == Sampling::Copy) {
    const int n = clip.x1 - clip.x0;
    withOp(c.op, [&](auto opc) {
      constexpr Op op = decltype(opc)::value;
      auto rows = [&](auto tinted) {
        for (int y = clip.y0; y < clip.y1; ++y) {
          const uint8_t* s = img.data() + size_t(y - c.dy) * stride + size_t(clip.x0 - c.dx) * 4;
          blendRow<op, decltype(tinted)::value, false>(s, nullptr, 0, c.k, t.at(clip.x0, y), n);
        }
      };
      if (c.tintKind == TintKind::None) rows(std::false_type{});
      else rows(std::true_type{});
    });
    return;
  }
  if (c.sampling == Sampling::Scaled) {
    drawScaled(c, t, clip);
    return;
  }
  Sampler sm{img.data(), stride, c.src.x, c.src.y, c.src.x + c.src.width - 1, c.src.y + c.src.height - 1};
  {
    // A turned picture is read across its rows, which defeats the hardware prefetcher: pull
    // the texels this band will read into the cache in memory order first.
    double us[4], vs[4];
    const double cx[4] = {double(clip.x0), double(clip.x1), double(clip.x0), double(clip.x1)};
    const double cy[4] = {double(clip.y0), double(clip.y0), double(clip.y1), double(clip.y1)};
    for (int i = 0; i < 4; ++i) {
      us[i] = c.ia * cx[i] + c.ic * cy[i] + c.itx;
      vs[i] = c.ib * cx[i] + c.id * cy[i] + c.ity;
    }
    int tx0 = std::max(sm.x0, int(std::floor(*std::min_element(us, us + 4))) - 1);
    int tx1 = std::min(sm.x1, int(std::ceil(*std::max_element(us, us + 4))) + 1);
    int ty0 = std::max(sm.y0, int(std::floor(*std::min_element(vs, vs + 4))) - 1);
    int ty1 = std::min(sm.y1, int(std::ceil(*std::max_element(vs, vs + 4))) + 1);
    if (c.ib != 0 || c.ic != 0)
      for (int ty = ty0; ty <= ty1; ++ty) {
        const uint8_t* r = img.data() + size_t(ty) * stride;
        for (int tx = tx0 & ~15; tx <= tx1; tx += 16) __builtin_prefetch(r + size_t(tx) * 4);
      }
  }
  const Rows rs(c, clip);
  withOp(c.op, [&](auto opc) {
    auto rows = [&](auto tinted) {
      for (int y = clip.y0; y < clip.y1; ++y) generalRow<decltype(opc)::value, decltype(tinted)::value>(rs, sm, t, y);
    };
    if (c.tintKind == TintKind::None) rows(std::false_type{});
    else rows(std::true_type{});
  });
}

template <Op op>
void fillSpan(uint8_t* d, int n, uint32_t color) {
  if constexpr (op == Op::Copy || op == Op::Normal) {
    if (op == Op::Copy || (color >> 24) == 255) {
      for (int i = 0; i < n; ++i, d += 4) st(d, color);
      return;
    }
  }
  for (int i = 0; i < n; ++i, d += 4) put<op>(d, color);
}

void drawFill(const Cmd& c, const std::vector<Edge>& edges, const Target& t, const Box& clip) {
  struct Crossing {
    float x;
    int dir;
  };
  std::vector<Crossing> xs;
  xs.reserve(16);
  const Edge* e0 = edges.data() + c.edgeStart;
  withOp(c.op, [&](auto opc) {
    for (int y = clip.y0; y < clip.y1; ++y) {
      float cy = y + 0.5f;
      xs.clear();
      for (int i = 0; i < c.edgeCount; ++i) {
        const Edge& e = e0[i];
        if (cy >= e.y0 && cy < e.y1) xs.push_back({e.x0 + (cy - e.y0) * e.dxdy, e.dir});
      }
      if (xs.size() < 2) continue;
      std::sort(xs.begin(), xs.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
      int winding = 0;
      float start = 0;
      for (const Crossing& k : xs) {
        int before = winding;
        winding += k.dir;
        if (before == 0 && winding != 0) {
          start = k.x;
        } else if (before != 0 && winding == 0) {
          int a = std::max(clip.x0, int(std::ceil(start - 0.5f)));
          int b = std::min(clip.x1, int(std::ceil(k.x - 0.5f)));
          if (b > a) fillSpan<decltype(opc)::value>(t.at(a, y), b - a, c.color);
        }
      }
    }
  });
}

}  // namespace

// ---------------------------------------------------------------------------------------------

struct SoftRenderer::Recording {
  std::vector<List> lists{1};
  std::vector<Edge> edges;
  std::vector<LayerBuffers> layers;
  std::vector<std::shared_ptr<const Image>> keep;  // pictures a caller might drop before the flush
  int current = 0;
  int layerCount = 0;
  long work = 0;

  void reset() {
    lists.resize(1);
    lists[0].cmds.clear();
    lists[0].bounds = {};
    edges.clear();
    keep.clear();
    current = 0;
    layerCount = 0;
    work = 0;
  }
  void add(Cmd c) {
    List& l = lists[size_t(current)];
    l.bounds = l.bounds.join(c.box);
    work += c.box.area();
    l.cmds.push_back(c);
  }
  int newList() {
    lists.emplace_back();
    return int(lists.size()) - 1;
  }

  void exec(int list, const Target& t, const Box& clip) const {
    for (const Cmd& c : lists[size_t(list)].cmds) {
      Box b = c.box.meet(clip);
      if (b.empty()) continue;
      switch (c.kind) {
        case Kind::Picture: drawPicture(c, t, b); break;
        case Kind::Fill: drawFill(c, edges, t, b); break;
        case Kind::Layer: execLayer(c, t, b); break;
      }
    }
  }

  void execLayer(const Cmd& c, const Target& t, const Box& b) const {
    const LayerBuffers& lb = layers[size_t(c.slot)];
    size_t stride = size_t(lb.w) * 4;
    // Each band owns its rows of the layer buffers.
    Target ct{const_cast<uint8_t*>(lb.content.data()), stride, c.box.x0, c.box.y0};
    Target mt{const_cast<uint8_t*>(lb.mask.data()), stride, c.box.x0, c.box.y0};
    size_t rowBytes = size_t(b.x1 - b.x0) * 4;
    for (int y = b.y0; y < b.y1; ++y) {
      std::memset(ct.at(b.x0, y), 0, rowBytes);
      std::memset(mt.at(b.x0, y), 0, rowBytes);
    }
    exec(c.maskList, mt, b);
    exec(c.contentList, ct, b);
    withOp(c.op, [&](auto opc) {
      for (int y = b.y0; y < b.y1; ++y) {
        const uint8_t* s = ct.at(b.x0, y);
        const uint8_t* m = mt.at(b.x0, y);
        uint8_t* d = t.at(b.x0, y);
        for (int x = b.x0; x < b.x1; ++x, s += 4, m += 4, d += 4) {
          bool pass = int(m[3]) > c.threshold;
          if (pass == c.inverted) continue;
          uint32_t v = ld(s);
          if (v) put<decltype(opc)::value>(d, v);
        }
      }
    });
  }

  // Sizes the buffers of every layer in `list` and below.
  void prepare(int list) {
    for (Cmd& c : lists[size_t(list)].cmds) {
      if (c.kind != Kind::Layer) continue;
      c.slot = layerCount++;
      if (layers.size() < size_t(layerCount)) layers.resize(size_t(layerCount));
      LayerBuffers& lb = layers[size_t(c.slot)];
      lb.w = c.box.x1 - c.box.x0;
      lb.h = c.box.y1 - c.box.y0;
      size_t bytes = size_t(lb.w) * lb.h * 4;
      lb.content.resize(bytes);
      lb.mask.resize(bytes);
      prepare(c.maskList);
      prepare(c.contentList);
    }
  }
};

SoftRenderer::SoftRenderer(ImagePtr target) : rec_(std::make_unique<Recording>()) {
  target_ = target ? std::move(target) : Image::create(0, 0);
  canvas_ = target_->size();
  setView({0, 0, canvas_.width, canvas_.height});
}

SoftRenderer::SoftRenderer(Size canvas) : canvas_(canvas), rec_(std::make_unique<Recording>()) {
  canvas_.width = std::max(0.0f, std::floor(canvas_.width));
  canvas_.height = std::max(0.0f, std::floor(canvas_.height));
  setView({0, 0, canvas_.width, canvas_.height});
}

SoftRenderer::~SoftRenderer() = default;

void SoftRenderer::setTarget(ImagePtr target) {
  if (target && target->size() == canvas_) target_ = std::move(target);
}

int SoftRenderer::poolSize() { return BandPool::get().size(); }

void SoftRenderer::beginFrame(std::optional<Color4B> clearColor) {
  rec_->reset();
  paths_ = {};
  if (clearColor) clear(*clearColor);
}

void SoftRenderer::endFrame() {
  if (target_) flushInto(*target_, 0, 0);
  else rec_->reset();
}

void SoftRenderer::clear(Color4B c) {
  Cmd cmd{};
  cmd.kind = Kind::Fill;
  cmd.op = Op::Copy;
  cmd.box = {0, 0, int(canvas_.width), int(canvas_.height)};
  cmd.color = uint32_t((c.r * c.a + 127) / 255) | uint32_t((c.g * c.a + 127) / 255) << 8 |
              uint32_t((c.b * c.a + 127) / 255) << 16 | uint32_t(c.a) << 24;
  // Two edges spanning the canvas.
  cmd.edgeStart = int(rec_->edges.size());
  float h = canvas_.height, w = canvas_.width;
  rec_->edges.push_back({0, 0, h, 0, 1});
  rec_->edges.push_back({w, 0, h, 0, -1});
  cmd.edgeCount = 2;
  rec_->add(cmd);
}

PixelRect SoftRenderer::recordedBounds() const {
  Box b = rec_->lists[0].bounds;
  if (b.empty()) return {};
  return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

void SoftRenderer::flushInto(Image& image, int originX, int originY) {
  Recording& r = *rec_;
  Box clip = Box{originX, originY, originX + image.width(), originY + image.height()}.meet(
      {0, 0, int(canvas_.width), int(canvas_.height)});
  if (!clip.empty() && !r.lists[0].cmds.empty()) {
    r.layerCount = 0;
    r.prepare(0);
    Target t{image.data(), size_t(image.width()) * 4, originX, originY};
    int rows = clip.y1 - clip.y0;
    int threads = threads_ > 0 ? threads_ : BandPool::get().size();
    // Bands only pay off on real frames; small stamps stay whole. On one thread too, a band of
    // about 48 rows keeps its part of the canvas in the core's cache while every picture of
    // the frame is drawn over it.
    int bands = r.work > 200000 ? std::min(rows / 8, std::max(threads * 4, rows / 48)) : 1;
    if (bands <= 1) {
      r.exec(0, t, clip);
    } else {
      auto band = [&](int i) {
        Box b = clip;
        b.y0 = clip.y0 + int(int64_t(rows) * i / bands);
        b.y1 = clip.y0 + int(int64_t(rows) * (i + 1) / bands);
        r.exec(0, t, b);
      };
      if (threads_ > 0 && threads_ < BandPool::get().size()) {
        // A smaller share of the pool: run the bands in `threads_` groups.
        std::function<void(int)> group = [&](int g) {
          for (int i = g; i < bands; i += threads_) band(i);
        };
        BandPool::get().run(threads_, group);
      } else {
        std::function<void(int)> fn = band;
        BandPool::get().run(bands, fn);
      }
    }
  }
  image.markChanged();
  r.reset();
}

void SoftRenderer::canvasImage(const Image& image, const PixelRect& src, const Affine& m, const Tint& tint,
                               BlendMode blend) {
  if (image.width() > 32767 || image.height() > 32767) {  // beyond 16.16 texel addresses
    static bool logged = false;
    if (!logged) files().log("[render] pictures wider or taller than 32767 pixels are not drawn");
    logged = true;
    return;
  }
  Cmd c{};
  c.kind = Kind::Picture;
  c.op = opOf(blend);
  c.image = &image;
  c.src = src;
  // Premultiplied tint factors.
  auto k = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 256.0f)); };
  float a = std::clamp(tint.a, 0.0f, 1.0f);
  c.k[0] = k(tint.r * a);
  c.k[1] = k(tint.g * a);
  c.k[2] = k(tint.b * a);
  c.k[3] = k(a);
  if (c.k[3] == 0) return;
  if (c.k[0] == 256 && c.k[1] == 256 && c.k[2] == 256 && c.k[3] == 256) c.tintKind = TintKind::None;
  else if (c.k[0] == c.k[3] && c.k[1] == c.k[3] && c.k[2] == c.k[3]) c.tintKind = TintKind::Alpha;
  else c.tintKind = TintKind::Color;
  Box canvas{0, 0, int(canvas_.width), int(canvas_.height)};
  if (m.a == 1 && m.d == 1 && m.b == 0 && m.c == 0 && m.tx == std::round(m.tx) && m.ty == std::round(m.ty)) {
    c.sampling = Sampling::Copy;
    c.dx = int(m.tx);
    c.dy = int(m.ty);
    c.box = Box{src.x + c.dx, src.y + c.dy, src.x + src.width + c.dx, src.y + src.height + c.dy}.meet(canvas);
  } else {
    // Scales and flips only: the axis-aligned path (it reads a texel's right neighbour, so the
    // source is at least two wide).
    const bool scaled = !generalOnly_ && m.b == 0 && m.c == 0 && src.width >= 2;
    c.sampling = scaled ? Sampling::Scaled : Sampling::Bilinear;
    Rect r = m.applyRect({float(src.x), float(src.y), float(src.width), float(src.height)});
    c.box = Box{int(std::floor(std::max(-1e9f, r.minX()))), int(std::floor(std::max(-1e9f, r.minY()))),
                int(std::ceil(std::min(1e9f, r.maxX()))), int(std::ceil(std::min(1e9f, r.maxY())))}
                .meet(canvas);
    // Inverse in double: spans are computed from it per row.
    double det = double(m.a) * m.d - double(m.b) * m.c;
    if (std::fabs(det) < 1e-12) return;
    double id = 1.0 / det;
    c.ia = m.d * id;
    c.ib = -m.b * id;
    c.ic = -m.c * id;
    c.id = m.a * id;
    c.itx = (double(m.c) * m.ty - double(m.d) * m.tx) * id;
    c.ity = (double(m.b) * m.tx - double(m.a) * m.ty) * id;
    // Steps along a row live in 16.16 fixed point: a picture squeezed beyond that is invisible.
    if (std::fabs(c.ia) > 16384 || std::fabs(c.ib) > 16384) return;
  }
  if (c.box.empty()) return;
  ++(c.sampling == Sampling::Copy ? paths_.copied : c.sampling == Sampling::Scaled ? paths_.scaled : paths_.general);
  if (rec_->keep.empty() || rec_->keep.back().get() != &image)
    if (auto held = image.weak_from_this().lock()) rec_->keep.push_back(std::move(held));
  rec_->add(c);
}

void SoftRenderer::canvasFill(std::span<const Vec2> points, std::span<const int> counts, const Tint& color,
                              BlendMode blend) {
  Cmd c{};
  c.kind = Kind::Fill;
  c.op = opOf(blend);
  float a = std::clamp(color.a, 0.0f, 1.0f);
  auto ch = [a](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * a * 255.0f)); };
  c.color = ch(color.r) | ch(color.g) << 8 | ch(color.b) << 16 | uint32_t(std::lround(a * 255.0f)) << 24;
  if ((c.color >> 24) == 0) return;
  c.edgeStart = int(rec_->edges.size());
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  size_t at = 0;
  for (int n : counts) {
    if (n < 0 || at + size_t(n) > points.size()) break;
    for (int i = 0; i < n; ++i) {
      Vec2 p = points[at + size_t(i)], q = points[at + size_t((i + 1) % n)];
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
      if (p.y == q.y || !std::isfinite(q.x) || !std::isfinite(q.y)) continue;
      int dir = q.y > p.y ? 1 : -1;
      if (dir < 0) std::swap(p, q);
      rec_->edges.push_back({p.x, p.y, q.y, (q.x - p.x) / (q.y - p.y), dir});
    }
    at += size_t(n);
  }
  c.edgeCount = int(rec_->edges.size()) - c.edgeStart;
  if (c.edgeCount < 2) return;
  Box canvas{0, 0, int(canvas_.width), int(canvas_.height)};
  c.box = Box{int(std::floor(std::max(-1e9f, x0))), int(std::floor(std::max(-1e9f, y0))),
              int(std::ceil(std::min(1e9f, x1))), int(std::ceil(std::min(1e9f, y1)))}
              .meet(canvas);
  if (c.box.empty()) return;
  rec_->add(c);
}

void SoftRenderer::drawClipped(const DrawFn& stencil, const DrawFn& content, float alphaThreshold, bool inverted) {
  Recording& r = *rec_;
  int parent = r.current;
  int maskList = r.newList();
  r.current = maskList;
  auto override = blendOverride();
  setBlendOverride(std::nullopt);  // the stencil is a shape, not a brush
  if (stencil) stencil(*this);
  setBlendOverride(override);
  int contentList = r.newList();
  r.current = contentList;
  if (content) content(*this);
  r.current = parent;
  int threshold = std::clamp(int(std::floor(alphaThreshold * 255.0f + 1e-3f)), -1, 255);
  Box box = r.lists[size_t(contentList)].bounds;
  if (!inverted && threshold >= 0) box = box.meet(r.lists[size_t(maskList)].bounds);
  if (box.empty()) return;
  Cmd c{};
  c.kind = Kind::Layer;
  c.op = opOf(effective(BlendMode::Normal));
  c.box = box;
  c.contentList = contentList;
  c.maskList = maskList;
  c.threshold = threshold;
  c.inverted = inverted;
  // The layer's own work is counted by its lists already.
  r.add(c);
  r.work -= box.area();
}

// ---------------------------------------------------------------------------------------------

ImagePtr renderNodes(std::span<Node* const> nodes, const Rect& world, Size pixels, Color4B background) {
  int w = std::max(0, int(std::lround(pixels.width))), h = std::max(0, int(std::lround(pixels.height)));
  auto img = Image::create(w, h);
  if (w == 0 || h == 0) return img;
  SoftRenderer r(img);
  r.setView(world);
  r.beginFrame(background);
  for (Node* n : nodes)
    if (n) engine().guard([&] { r.visit(*n, Affine::identity(), Tint{}); });
  r.endFrame();
  return img;
}

ImagePtr renderToImage(Node& root, const Rect& world, Size pixels, Color4B background) {
  Node* one = &root;
  return renderNodes(std::span<Node* const>(&one, 1), world, pixels, background);
}

ImagePtr screenshot(std::optional<Size> pixels) {
  const Node::Ptr& scene = engine().runningScene();
  if (!scene) return nullptr;
  Size design = designSize();
  return renderToImage(*scene, {0, 0, design.width, design.height}, pixels.value_or(design), {0, 0, 0, 255});
}

bool saveScreenshot(const std::string& path, std::optional<Size> pixels, std::string* error) {
  ImagePtr img = screenshot(pixels);
  if (!img) {
    if (error) *error = "no running scene";
    return false;
  }
  return img->savePNG(path, error);
}

}  // namespace eng
