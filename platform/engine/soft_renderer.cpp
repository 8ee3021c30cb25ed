#include "engine/soft_renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <type_traits>

// SSE2 on every x86-64 (none with LAVIRA_NO_SIMD); AVX2 where the processor has it, chosen at
// run time. Both do the same integer steps, so they give the same pixels.
#if defined(__SSE2__) && !defined(LAVIRA_NO_SIMD)
#define LAVIRA_SSE2 1
#include <emmintrin.h>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LAVIRA_AVX2 1
#include <immintrin.h>
#define AVX2_FN __attribute__((target("avx2")))
#define AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline
#endif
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
  // Rows of fully opaque texels when this picture hides what is under it (normal blend, no
  // fading): kept alive by the recording.
  const Image::OpaqueRun* opaque = nullptr;
  // The same rows of any copied or scaled picture big enough to look at: their clear ends are
  // not drawn.
  const Image::OpaqueRun* ink = nullptr;
  const Image::Gap* gaps = nullptr;  // and the clear runs inside them
  int inkRows = -1;                   // those rows' place in the recording (to hold them)
  // Set when the recording is rasterized: the canvas columns the picture's column positions
  // are worked out from (the same whatever the band or the part drawn), and its column table.
  int ax0 = 0, ax1 = 0, table = -1;
  // Fill
  uint32_t color = 0;
  int edgeStart = 0, edgeCount = 0;
  // The pixels an opaque axis-aligned rectangle sets whatever was under them (as drawFill
  // picks them: by their centres); empty for any other fill.
  Box solid;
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
// A small fixed pool; the calling thread works too. Bands are handed out one at a time from a
// ticket that holds the job's generation, its band count and the next band, so a worker woken
// late (the machine busy) takes what is left or nothing, and the caller waits only for bands
// being drawn, never for a worker to wake up.

class BandPool {
 public:
  static BandPool& get() {
    static BandPool pool;
    return pool;
  }
  int size() const { return int(workers_.size()) + 1; }

  void run(int tasks, const std::function<void(int)>& fn) {
    if (workers_.empty() || tasks <= 1 || tasks >= (1 << kBits)) {
      for (int i = 0; i < tasks; ++i) fn(i);
      return;
    }
    std::lock_guard one(runMutex_);
    const uint32_t gen = (generation_.load(std::memory_order_relaxed) + 1) & kGenMask;
    job_.store(&fn, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    ticket_.store(uint64_t(gen) << (2 * kBits) | uint64_t(tasks) << kBits, std::memory_order_release);
    generation_.store(gen, std::memory_order_release);
    generation_.notify_all();
    work(gen);
    for (int d; (d = done_.load(std::memory_order_acquire)) < tasks;) done_.wait(d, std::memory_order_acquire);
  }

 private:
  static constexpr int kBits = 20;
  static constexpr uint32_t kGenMask = (1u << 24) - 1;

  BandPool() {
    unsigned hw = std::thread::hardware_concurrency();
    int n = int(std::clamp(hw, 1u, 8u)) - 1;
    for (int i = 0; i < n; ++i) workers_.emplace_back([this] { loop(); });
  }
  ~BandPool() {
    stop_.store(true);
    generation_.fetch_add(1);
    generation_.notify_all();
    for (auto& t : workers_) t.join();
  }
  // Takes bands of generation `gen` while there are any.
  void work(uint32_t gen) {
    const uint64_t mask = (uint64_t(1) << kBits) - 1;
    uint64_t t = ticket_.load(std::memory_order_acquire);
    for (;;) {
      const int index = int(t & mask), tasks = int((t >> kBits) & mask);
      if (uint32_t(t >> (2 * kBits)) != gen || index >= tasks) return;
      if (!ticket_.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel)) continue;
      // Band `index` of this generation is ours: its job lives until every band is done.
      (*job_.load(std::memory_order_acquire))(index);
      if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == tasks) done_.notify_one();
      t = ticket_.load(std::memory_order_acquire);
    }
  }
  void loop() {
    uint32_t seen = 0;
    for (;;) {
      generation_.wait(seen, std::memory_order_acquire);
      if (stop_.load()) return;
      seen = generation_.load(std::memory_order_acquire);
      work(seen);
    }
  }

  std::vector<std::thread> workers_;
  std::mutex runMutex_;
  std::atomic<const std::function<void(int)>*> job_{nullptr};
  std::atomic<uint64_t> ticket_{0};  // generation << 40 | bands << 20 | next band
  std::atomic<uint32_t> generation_{0};
  std::atomic<int> done_{0};
  std::atomic<bool> stop_{false};
};

// ---------------------------------------------------------------------------------------------
// Rows.

inline uint64_t ld64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// std::lround, inline: halves away from zero (|x| well inside 2^52 here).
inline int64_t roundHalfAway(double x) {
  const int64_t t = int64_t(x);
  const double f = x - double(t);
  return t + (f >= 0.5) - (f <= -0.5);
}

bool cpuHasAvx2() {
#if defined(LAVIRA_AVX2)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
#else
  return false;
#endif
}
const bool kHasAvx2 = cpuHasAvx2();
// Asked on every row: a plain global (read before it is set up, it says SSE2, which draws the
// same pixels), not a function's static behind its guard.
std::atomic<bool> avx2On{kHasAvx2};
inline bool avx2() { return avx2On.load(std::memory_order_relaxed); }

// Bilinear mix of a 2 x 2 block given as two rows of two pixels (left in the low word), by
// horizontal weight fx then vertical weight fy (both of 256); the same integer steps as `lerp`.
[[gnu::always_inline]] inline uint32_t bilerp(uint64_t top, uint64_t bottom, uint32_t fx, uint32_t fy) {
  if (!(top | bottom)) return 0;
  if (top == bottom && uint32_t(top) == uint32_t(top >> 32)) return uint32_t(top);  // flat colour
#if defined(LAVIRA_SSE2)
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
  int width;           // of the image's rows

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

#if defined(LAVIRA_SSE2)
// Two pixels' bilinear mix: their 2 x 2 blocks at p and q (top rows; the bottom rows a stride
// below), weights as 16-bit words four a pixel. The steps of `bilerp`.
[[gnu::always_inline]] inline __m128i bilerp2(const uint8_t* p, const uint8_t* q, size_t stride, __m128i fx,
                                              __m128i fy) {
  const __m128i zero = _mm_setzero_si128(), c256 = _mm_set1_epi16(256);
  auto pair = [](const uint8_t* a) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)); };
  // p.left q.left p.right q.right
  __m128i t = _mm_shuffle_epi32(_mm_unpacklo_epi64(pair(p), pair(q)), _MM_SHUFFLE(3, 1, 2, 0));
  __m128i b = _mm_shuffle_epi32(_mm_unpacklo_epi64(pair(p + stride), pair(q + stride)), _MM_SHUFFLE(3, 1, 2, 0));
  const __m128i gx = _mm_sub_epi16(c256, fx), gy = _mm_sub_epi16(c256, fy);
  __m128i ht = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), gx),
                                            _mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), fx)),
                              8);
  __m128i hb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), gx),
                                            _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), fx)),
                              8);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(ht, gy), _mm_mullo_epi16(hb, fy)), 8);
}
#endif

#if defined(LAVIRA_SSE2)
// Four pixels of the unclamped part of a general row, their image points in U and V (16.16,
// less half a texel): each pixel's block is read on its own (the map turns), the weights and
// the filter work on all four.
[[gnu::always_inline]] inline __m128i sample4(const Sampler& sm, __m128i U, __m128i V) {
  const __m128i m255 = _mm_set1_epi32(255);
  auto spread = [](__m128i f, __m128i& f01, __m128i& f23) {  // 4 x 32 -> each as four words
    __m128i w = _mm_packs_epi32(f, f);
    w = _mm_unpacklo_epi16(w, w);
    f01 = _mm_unpacklo_epi32(w, w);
    f23 = _mm_unpackhi_epi32(w, w);
  };
  alignas(16) int32_t us[4], vs[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(us), _mm_srai_epi32(U, 16));
  _mm_store_si128(reinterpret_cast<__m128i*>(vs), _mm_srai_epi32(V, 16));
  const uint8_t* p[4];
  for (int k = 0; k < 4; ++k) p[k] = sm.base + size_t(vs[k]) * sm.stride + size_t(us[k]) * 4;
  __m128i fx01, fx23, fy01, fy23;
  spread(_mm_and_si128(_mm_srli_epi32(U, 8), m255), fx01, fx23);
  spread(_mm_and_si128(_mm_srli_epi32(V, 8), m255), fy01, fy23);
  __m128i a = bilerp2(p[0], p[1], sm.stride, fx01, fy01);
  __m128i b = bilerp2(p[2], p[3], sm.stride, fx23, fy23);
  return _mm_packus_epi16(a, b);
}
#endif

#if defined(LAVIRA_AVX2)
// a + (b - a) * f/256 on eight pixels, f in both words of each pixel: the steps of `lerp`.
AVX2_INLINE __m256i lerp8(__m256i a, __m256i b, __m256i f) {
  const __m256i low = _mm256_set1_epi16(0x00FF), high = _mm256_set1_epi16(short(0xFF00));
  const __m256i g = _mm256_sub_epi16(_mm256_set1_epi16(256), f);
  __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, low), g),
                                _mm256_mullo_epi16(_mm256_and_si256(b, low), f));
  __m256i ga = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(a, 8), g),
                                _mm256_mullo_epi16(_mm256_srli_epi16(b, 8), f));
  return _mm256_or_si256(_mm256_srli_epi16(rb, 8), _mm256_and_si256(ga, high));
}

// The unclamped part of a general row eight pixels at a time; returns how many were done. When
// the eight read the same two source rows and their texels lie within nine of them (a picture
// turned by a few degrees: swaying curtains and leaves), both rows are read in one go each and
// the pixels picked out; otherwise four and four as `sample4`.
AVX2_FN int sampleInner8(const Sampler& sm, int32_t u, int32_t v, int32_t du, int32_t dv, uint32_t* out, int n) {
  const uint32_t uu = uint32_t(u) - 32768u, vv = uint32_t(v) - 32768u, su = uint32_t(du), sv = uint32_t(dv);
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i U = _mm256_add_epi32(_mm256_set1_epi32(int(uu)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(int(su))));
  __m256i V = _mm256_add_epi32(_mm256_set1_epi32(int(vv)), _mm256_mullo_epi32(steps, _mm256_set1_epi32(int(sv))));
  const __m256i U8 = _mm256_set1_epi32(int(8 * su)), V8 = _mm256_set1_epi32(int(8 * sv));
  const __m256i m255 = _mm256_set1_epi32(255);
  int i = 0;
  for (; i + 8 <= n; i += 8, U = _mm256_add_epi32(U, U8), V = _mm256_add_epi32(V, V8)) {
    const int32_t u0 = int32_t(uu + uint32_t(i) * su), u7 = int32_t(uu + uint32_t(i + 7) * su);
    const int32_t v0 = int32_t(vv + uint32_t(i) * sv), v7 = int32_t(vv + uint32_t(i + 7) * sv);
    const int ya = v0 >> 16, lo = std::min(u0 >> 16, u7 >> 16), hi = std::max(u0 >> 16, u7 >> 16);
    __m256i px;
    if (ya == (v7 >> 16) && hi - lo <= 7 && lo + 9 <= sm.width) {
      const uint8_t* top = sm.base + size_t(ya) * sm.stride + size_t(lo) * 4;
      const __m256i at = _mm256_sub_epi32(_mm256_srai_epi32(U, 16), _mm256_set1_epi32(lo));
      const __m256i lt = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top)), at);
      const __m256i rt = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 4)), at);
      const __m256i lb =
          _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + sm.stride)), at);
      const __m256i rb =
          _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + sm.stride + 4)), at);
      __m256i fx = _mm256_and_si256(_mm256_srli_epi32(U, 8), m255);
      __m256i fy = _mm256_and_si256(_mm256_srli_epi32(V, 8), m255);
      fx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
      fy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
      px = lerp8(lerp8(lt, rt, fx), lerp8(lb, rb, fx), fy);
    } else {
      const __m128i a = sample4(sm, _mm256_castsi256_si128(U), _mm256_castsi256_si128(V));
      const __m128i b = sample4(sm, _mm256_extracti128_si256(U, 1), _mm256_extracti128_si256(V, 1));
      px = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), px);
  }
  return i;
}
#endif

// The unclamped part of a general row: eight or four pixels at a time where SIMD is on.
[[gnu::always_inline]] inline void sampleInner(const Sampler& sm, int32_t u, int32_t v, int32_t du, int32_t dv,
                                               uint32_t* out, int n) {
  const Sampler local = sm;  // in registers: the stores below could alias anything else
  int i = 0;
#if defined(LAVIRA_AVX2)
  if (n >= 8 && avx2()) i = sampleInner8(local, u, v, du, dv, out, n);
#endif
#if defined(LAVIRA_SSE2)
  if (n - i >= 4) {
    const uint32_t uu = uint32_t(u) - 32768u + uint32_t(i) * uint32_t(du);
    const uint32_t vv = uint32_t(v) - 32768u + uint32_t(i) * uint32_t(dv), su = uint32_t(du), sv = uint32_t(dv);
    __m128i U = _mm_set_epi32(int(uu + 3 * su), int(uu + 2 * su), int(uu + su), int(uu));
    __m128i V = _mm_set_epi32(int(vv + 3 * sv), int(vv + 2 * sv), int(vv + sv), int(vv));
    const __m128i U4 = _mm_set1_epi32(int(4 * su)), V4 = _mm_set1_epi32(int(4 * sv));
    for (; i + 4 <= n; i += 4, U = _mm_add_epi32(U, U4), V = _mm_add_epi32(V, V4))
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sample4(local, U, V));
  }
#endif
  for (; i < n; ++i)
    out[i] = local.at<false>(int32_t(uint32_t(u) + uint32_t(i) * uint32_t(du)),
                             int32_t(uint32_t(v) + uint32_t(i) * uint32_t(dv)));
}

[[gnu::always_inline]] inline void sampleClamped(const Sampler& sm, int32_t u, int32_t v, int32_t du, int32_t dv,
                                                 uint32_t* out, int n) {
  const Sampler local = sm;
  for (int i = 0; i < n; ++i, u = int32_t(uint32_t(u) + uint32_t(du)), v = int32_t(uint32_t(v) + uint32_t(dv)))
    out[i] = local.at<true>(u, v);
}

// Blends a row of samples (below).
template <Op op, bool tinted, bool mix>
void blendRow(const uint8_t* top, const uint8_t* bottom, uint32_t fy, const uint32_t* k, uint8_t* d, int n);

// A scaled picture's columns, worked out once a frame: for each canvas column of [xs, xe) the
// byte offset of its left texel and its horizontal weight (a clamped column reads its one texel
// at full weight beside a neighbour at none), and per four columns whether their left texels
// sit side by side. Columns [is, ie) lie inside the source and step evenly.
struct Columns {
  int xs = 0, xe = 0, is = 0, ie = 0;
  std::vector<uint32_t> off;
  std::vector<uint16_t> fx;
  std::vector<uint8_t> run;
  // Per eight columns: the offset of their lowest left texel when all eight left texels and
  // their neighbours lie in the nine texels from there (kFar: not so).
  std::vector<uint32_t> near8;
  // For AVX2: each column's lane among the nine texels of its group (where near8 is set), and
  // its weight on both words of a pixel.
  std::vector<uint32_t> lane, fx2;
  // The left texels run one way over [xs, xe): rising (1), falling (-1), or neither (0).
  int order = 0;
  // What the table was made from: the same again (the same picture in the same place, frame
  // after frame) finds it made.
  struct Key {
    double ia = 0, itx = 0;
    int srcX = 0, srcWidth = -1, ax0 = 0, ax1 = 0, width = 0;
    bool operator==(const Key&) const = default;
  } key;
  uint64_t made = 0;  // bumped whenever the columns are made again

  // Per canvas row [ry0, ry0 + rows.size()) of the picture: its source rows and vertical
  // weight, the columns that read ink on either of them (x0 >= x1: none, or outside the
  // picture) and the spans skip[span0, span0 + spans) that read only clear texels of both.
  struct Row {
    int top, bottom;
    uint32_t fy;
    int x0, x1;
    int span0, spans;
  };
  std::vector<Row> rows;
  std::vector<std::pair<int, int>> skip;
  int ry0 = 0;
  // What the rows were made from: they stay while it does (the pictures of a screen scrolled
  // sideways keep their rows).
  struct RowKey {
    double id = 0, ity = 0;
    int srcY = 0, srcHeight = -1, y0 = 0, y1 = 0;
    const void* ink = nullptr;
    uint64_t made = 0;
    bool operator==(const RowKey&) const = default;
  } rowKey;
  Image::OpaqueRuns inkHeld;  // so that no other picture's rows take their place while kept
};
constexpr uint32_t kFar = ~0u;

// Per thread: the axis-aligned path's row cache, the general path's samples, the fills'
// crossings.
struct Crossing {
  float x;
  int dir;
};
struct Scratch {
  std::vector<uint8_t> rows;     // two filtered source rows
  std::vector<uint32_t> samples;
  std::vector<Crossing> crossings;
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

// A bilinear picture's inverse map on the rows of one clip: which pixel centres of a row land
// inside a rectangle of the source. Only the clip's columns matter.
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
    u = int32_t(roundHalfAway((c.ia * cx + ur) * 65536.0));
    v = int32_t(roundHalfAway((c.ib * cx + vr) * 65536.0));
  }
};

// Inner pixels sample 2 x 2 texels inside the source without clamping; the margin covers the
// drift of the fixed-point steps along a row.
constexpr double kMargin = 0.25;

// Row y of the general path, of it the pixels in [w0, w1): up to three runs (clamped, inner,
// clamped), each stepping the image point from its first pixel in the picture's own columns
// (`rs.clip`), so a pixel comes out the same whatever part of the row is drawn; sampled into a
// row, then blended.
template <Op op, bool tinted>
void generalRow(const Rows& rs, const Sampler& sm, const Target& t, int y, int w0, int w1) {
  const Cmd& c = rs.c;
  const double u0s = c.src.x, u1s = c.src.x + c.src.width, v0s = c.src.y, v1s = c.src.y + c.src.height;
  const int32_t du = int32_t(std::lround(c.ia * 65536.0)), dv = int32_t(std::lround(c.ib * 65536.0));
  double cy = y + 0.5;
  double ur = c.ic * cy + c.itx, vr = c.id * cy + c.ity;
  int xs, xe, is, ie;
  rs.span(ur, vr, u0s, u1s, v0s, v1s, xs, xe);
  const int a = std::max(xs, w0), b = std::min(xe, w1);
  if (b <= a) return;
  rs.span(ur, vr, u0s + 0.5 + kMargin, u1s - 0.5 - kMargin, v0s + 0.5 + kMargin, v1s - 0.5 - kMargin, is, ie);
  is = std::clamp(is, xs, xe);
  ie = std::clamp(ie, is, xe);
  if (ie == is) is = ie = xe;
  std::vector<uint32_t>& row = scratch().samples;
  row.resize(size_t(b - a) + 4);
  auto run = [&](auto clamped, int r0, int r1) {
    const int s = std::max(r0, a), e = std::min(r1, b);
    if (e <= s) return;
    int32_t u, v;
    rs.fixedAt(r0, ur, vr, u, v);
    const uint32_t skip = uint32_t(s - r0);
    u = int32_t(uint32_t(u) + skip * uint32_t(du));
    v = int32_t(uint32_t(v) + skip * uint32_t(dv));
    if constexpr (decltype(clamped)::value) sampleClamped(sm, u, v, du, dv, row.data() + (s - a), e - s);
    else sampleInner(sm, u, v, du, dv, row.data() + (s - a), e - s);
  };
  run(std::true_type{}, xs, is);
  run(std::false_type{}, is, ie);
  run(std::true_type{}, ie, xe);
  blendRow<op, tinted, false>(reinterpret_cast<const uint8_t*>(row.data()), nullptr, 0, c.k, t.at(a, y), b - a);
}

// ---------------------------------------------------------------------------------------------
// The axis-aligned path. A row's two source rows and vertical weight are fixed; the column
// table (`Columns`, once a frame) gives every output column its left texel and horizontal
// weight. Source rows are filtered horizontally once into a small cache of two, then each
// output row is one vertical mix, tint and blend across pixels. Every step is the integer
// arithmetic of `bilerp`, `put` and the tints, so the pixels are those of the general path.

#if defined(LAVIRA_SSE2)
// Four columns' left texels and their right neighbours; under a small enlargement the four
// left texels are mostly side by side, read in one go.
[[gnu::always_inline]] inline void texels4(const uint8_t* row, const uint32_t* off, bool run, __m128i& l, __m128i& r) {
  auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  auto pair = [](const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
  if (run) {
    l = load(row + off[0]);
    r = load(row + off[0] + 4);
  } else {
    __m128i p01 = _mm_unpacklo_epi32(pair(row + off[0]), pair(row + off[1]));  // l0 l1 r0 r1
    __m128i p23 = _mm_unpacklo_epi32(pair(row + off[2]), pair(row + off[3]));  // l2 l3 r2 r3
    l = _mm_unpacklo_epi64(p01, p23);
    r = _mm_unpackhi_epi64(p01, p23);
  }
}
#endif

#if defined(LAVIRA_AVX2)
// Groups [g0, g0 + n / 8) of the table, eight columns at a time, into `out` (the row's group
// g0); returns how many columns were done. Where a group's texels lie within nine of the row,
// they are read in one go and picked out by the table's lanes.
AVX2_FN int filterRow8(const uint8_t* row, const uint8_t* next, const Columns& col, int g0, uint8_t* out, int n) {
  const __m256i c256 = _mm256_set1_epi16(256), low = _mm256_set1_epi16(0x00FF), high = _mm256_set1_epi16(short(0xFF00));
  const uint32_t* off = col.off.data() + size_t(g0) * 8;
  const uint32_t* lane = col.lane.data() + size_t(g0) * 8;
  const uint32_t* fx2 = col.fx2.data() + size_t(g0) * 8;
  const uint32_t* near8 = col.near8.data() + g0;
  const uint8_t* run = col.run.data() + size_t(g0) * 2;
  const int groups = n / 8;
  for (int g = 0; g < groups; ++g, off += 8, lane += 8, fx2 += 8, out += 32) {
    if ((g & 1) == 0) __builtin_prefetch(next + off[0]);
    __m256i l, r;
    if (const uint32_t base = near8[g]; base != kFar) {
      const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lane));
      l = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base)), at);
      r = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + base + 4)), at);
    } else {
      __m128i l0, r0, l1, r1;
      texels4(row, off, run[2 * g], l0, r0);
      texels4(row, off + 4, run[2 * g + 1], l1, r1);
      l = _mm256_inserti128_si256(_mm256_castsi128_si256(l0), l1, 1);
      r = _mm256_inserti128_si256(_mm256_castsi128_si256(r0), r1, 1);
    }
    // Each column's weight on both words of its pixel.
    const __m256i f = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(fx2));
    const __m256i w = _mm256_sub_epi16(c256, f);
    __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(l, low), w),
                                  _mm256_mullo_epi16(_mm256_and_si256(r, low), f));
    __m256i ga = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(l, 8), w),
                                  _mm256_mullo_epi16(_mm256_srli_epi16(r, 8), f));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_or_si256(_mm256_srli_epi16(rb, 8), _mm256_and_si256(ga, high)));
  }
  return groups * 8;
}
#endif

// Horizontal pass of one source row over the n columns of the table from group g0 (into `out`,
// the row's group g0); `next` is the row after it.
void filterRow(const uint8_t* row, [[maybe_unused]] const uint8_t* next, const Columns& col, int g0, uint8_t* out,
               int n) {
  int j = 0;
#if defined(LAVIRA_AVX2)
  if (n >= 8 && avx2()) j = filterRow8(row, next, col, g0, out, n);
#endif
  const uint32_t* off = col.off.data() + size_t(g0) * 8;
  const uint16_t* fx = col.fx.data() + size_t(g0) * 8;
#if defined(LAVIRA_SSE2)
  const uint8_t* run = col.run.data() + size_t(g0) * 2;
  const __m128i c256 = _mm_set1_epi16(256), low = _mm_set1_epi16(0x00FF), high = _mm_set1_epi16(short(0xFF00));
  for (; j + 4 <= n; j += 4) {
    if ((j & 15) == 0) __builtin_prefetch(next + off[j]);
    __m128i l, r;
    texels4(row, off + j, run[size_t(j) / 4], l, r);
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

#if defined(LAVIRA_AVX2)
// d * f / 255 rounded, 16-bit lanes: the arithmetic of scale255.
AVX2_INLINE __m256i scale255x16(__m256i dv, __m256i f) {
  __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(dv, f), _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}
AVX2_INLINE __m256i alphas16(__m256i v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }

// Eight pixels, or those of them under a mask (nothing read beyond it).
AVX2_INLINE __m256i load8(const uint8_t* p, bool whole, __m256i mask) {
  return whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))
               : _mm256_maskload_epi32(reinterpret_cast<const int*>(p), mask);
}

// Eight pixels of blendRow (below), or with `whole` off the first n - i of them under `mask`
// (nothing read or written beyond).
template <Op op, bool tinted, bool mix, bool whole>
AVX2_INLINE void blend8(const uint8_t* top, const uint8_t* bottom, __m256i wt, __m256i wb, __m256i kv, uint8_t* d,
                        __m256i mask) {
  const __m256i zero = _mm256_setzero_si256(), alpha = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i c255 = _mm256_set1_epi16(255);
  __m256i a = load8(top, whole, mask), b = zero;
  if constexpr (mix) b = load8(bottom, whole, mask);
  // Clear on both rows mixes to clear, which no blend draws: a hole inside a row.
  if (whole) {
    const __m256i ab = mix ? _mm256_or_si256(a, b) : a;
    if (_mm256_testz_si256(ab, ab)) return;
  }
  __m256i lo = _mm256_unpacklo_epi8(a, zero), hi = _mm256_unpackhi_epi8(a, zero);
  if constexpr (mix) {
    lo = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(lo, wt), _mm256_mullo_epi16(_mm256_unpacklo_epi8(b, zero), wb)), 8);
    hi = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(hi, wt), _mm256_mullo_epi16(_mm256_unpackhi_epi8(b, zero), wb)), 8);
  }
  if constexpr (tinted) {
    lo = _mm256_srli_epi16(_mm256_mullo_epi16(lo, kv), 8);
    hi = _mm256_srli_epi16(_mm256_mullo_epi16(hi, kv), 8);
  }
  __m256i s = _mm256_packus_epi16(lo, hi);
  if constexpr (op == Op::Normal && whole) {  // eight opaque pixels, the usual case, first
    __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(s, alpha), alpha);
    if (_mm256_movemask_epi8(opaque) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), s);
      return;
    }
  }
  __m256i clear = _mm256_cmpeq_epi32(s, zero);  // pixels `put` is not called for
  if (whole && _mm256_movemask_epi8(clear) == -1) return;
  __m256i dv = load8(d, whole, mask);
  __m256i out;
  if constexpr (op == Op::Normal || op == Op::Erase) {
    __m256i rlo = scale255x16(_mm256_unpacklo_epi8(dv, zero), _mm256_sub_epi16(c255, alphas16(lo)));
    __m256i rhi = scale255x16(_mm256_unpackhi_epi8(dv, zero), _mm256_sub_epi16(c255, alphas16(hi)));
    if constexpr (op == Op::Normal) {
      out = _mm256_packus_epi16(_mm256_add_epi16(lo, rlo), _mm256_add_epi16(hi, rhi));
      // `put` leaves the pixel under a clear source alone, whatever its colour bytes.
      __m256i none = _mm256_cmpeq_epi32(_mm256_and_si256(s, alpha), zero);
      out = _mm256_or_si256(_mm256_and_si256(none, dv), _mm256_andnot_si256(none, out));
    } else {
      out = _mm256_packus_epi16(rlo, rhi);
    }
  } else if constexpr (op == Op::Additive) {
    out = _mm256_adds_epu8(dv, _mm256_andnot_si256(alpha, s));
  } else {
    out = _mm256_or_si256(_mm256_and_si256(clear, dv), _mm256_andnot_si256(clear, s));
  }
  if constexpr (whole) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
  else _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, out);
}

// blendRow eight pixels at a time, the last few under a mask.
template <Op op, bool tinted, bool mix>
AVX2_FN void blendRow8(const uint8_t* top, const uint8_t* bottom, uint32_t fy, const uint32_t* k, uint8_t* d, int n) {
  const __m256i wb = _mm256_set1_epi16(short(fy)), wt = _mm256_set1_epi16(short(256 - fy));
  const __m256i kv = _mm256_set_epi16(short(k[3]), short(k[2]), short(k[1]), short(k[0]), short(k[3]), short(k[2]),
                                      short(k[1]), short(k[0]), short(k[3]), short(k[2]), short(k[1]), short(k[0]),
                                      short(k[3]), short(k[2]), short(k[1]), short(k[0]));
  const __m256i none = _mm256_setzero_si256();
  auto under = [&](int i) { return mix ? bottom + size_t(i) * 4 : nullptr; };  // none without a mix
  int i = 0;
  for (; i + 8 <= n; i += 8)
    blend8<op, tinted, mix, true>(top + size_t(i) * 4, under(i), wt, wb, kv, d + size_t(i) * 4, none);
  if (i < n) {
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    blend8<op, tinted, mix, false>(top + size_t(i) * 4, under(i), wt, wb, kv, d + size_t(i) * 4, mask);
  }
}
#endif

// One output row: the vertical mix of two filtered rows by fy (of 256; none with `mix` off),
// the tint (factors of 256 a channel) and the blend into `d`, as `put` does it pixel by pixel.
template <Op op, bool tinted, bool mix>
void blendRow(const uint8_t* top, const uint8_t* bottom, uint32_t fy, const uint32_t* k, uint8_t* d, int n) {
  int i = 0;
#if defined(LAVIRA_AVX2)
  if (avx2()) {
    blendRow8<op, tinted, mix>(top, bottom, fy, k, d, n);
    return;
  }
#endif
#if defined(LAVIRA_SSE2)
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
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + size_t(i) * 4)), b = zero;
    if constexpr (mix) b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + size_t(i) * 4));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(a, b), zero)) == 0xFFFF) continue;  // clear on both rows
    __m128i lo = _mm_unpacklo_epi8(a, zero), hi = _mm_unpackhi_epi8(a, zero);
    if constexpr (mix) {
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

// The columns of a scaled picture over the canvas columns [c.ax0, c.ax1).
void buildColumns(const Cmd& c, Columns& col) {
  const Columns::Key key{c.ia, c.itx, c.src.x, c.src.width, c.ax0, c.ax1, c.image->width()};
  if (col.key == key) return;
  col.key = key;
  ++col.made;
  const Rows rs(c, Box{c.ax0, 0, c.ax1, 1});
  const double u0s = c.src.x, u1s = c.src.x + c.src.width;
  const double ur = c.itx;
  int xs, xe, is, ie;
  rs.span(ur, 0, u0s, u1s, -1e30, 1e30, xs, xe);
  col.xs = col.xe = col.is = col.ie = 0;
  if (xe <= xs) return;
  rs.span(ur, 0, u0s + 0.5 + kMargin, u1s - 0.5 - kMargin, -1e30, 1e30, is, ie);
  is = std::clamp(is, xs, xe);
  ie = std::clamp(ie, is, xe);
  if (ie == is) is = ie = xe;
  const int n = xe - xs;
  col.xs = xs, col.xe = xe, col.is = is, col.ie = ie;
  col.off.resize(size_t(n));
  col.fx.resize(size_t(n));
  const int tx0 = c.src.x, tx1 = c.src.x + c.src.width - 1;
  const int32_t du = int32_t(std::lround(c.ia * 65536.0));
  int32_t u = 0, unused = 0;
  for (int x = xs; x < xe; ++x, u = int32_t(uint32_t(u) + uint32_t(du))) {
    if (x == xs || x == is || x == ie) rs.fixedAt(x, ur, 0, u, unused);
    const int32_t ub = u - 32768;
    const int xa = ub >> 16;
    uint32_t fx = uint32_t(ub >> 8) & 255;
    int left = xa;
    if (xa < tx0) {
      left = tx0, fx = 0;
    } else if (xa >= tx1) {
      left = tx1 - 1, fx = 256;  // the neighbour on the left at no weight
    }
    const size_t j = size_t(x - xs);
    col.off[j] = uint32_t(left) * 4;
    col.fx[j] = uint16_t(fx);
  }
  bool rising = true, falling = true;
  for (size_t j = 1; j < size_t(n); ++j) {
    rising = rising && col.off[j] >= col.off[j - 1];
    falling = falling && col.off[j] <= col.off[j - 1];
  }
  col.order = rising ? 1 : falling ? -1 : 0;
  // Padded to whole groups of eight with copies of the last column: filtered, never blended.
  const size_t padded = size_t(n + 7) & ~size_t(7);
  col.off.resize(padded, col.off.back());
  col.fx.resize(padded, col.fx.back());
  col.run.assign(padded / 4, 0);
  for (size_t g = 0; g < padded / 4; ++g) {
    const uint32_t* o = col.off.data() + g * 4;
    col.run[g] = o[1] == o[0] + 4 && o[2] == o[0] + 8 && o[3] == o[0] + 12;
  }
  // Nine texels read whole from the lowest must stay inside the picture's row.
  const uint32_t rowEnd = uint32_t(c.image->width()) * 4;
  col.near8.assign(padded / 8, kFar);
  for (size_t g = 0; g < padded / 8; ++g) {
    const uint32_t* o = col.off.data() + g * 8;
    const auto [mn, mx] = std::minmax_element(o, o + 8);
    if (*mx - *mn <= 28 && *mn + 36 <= rowEnd) col.near8[g] = *mn;
  }
  col.lane.resize(padded);
  col.fx2.resize(padded);
  for (size_t j = 0; j < padded; ++j) {
    const uint32_t base = col.near8[j / 8];
    col.lane[j] = base == kFar ? 0 : (col.off[j] - base) / 4;
    col.fx2[j] = uint32_t(col.fx[j]) * 0x10001u;
  }
}

// The source rows of a scaled picture's canvas row y, clamped to the source: the top one, the
// bottom one and its weight (bottom == top: one row). top < 0: the row's pixel centres lie
// outside the picture.
struct SourceRows {
  int top, bottom;
  uint32_t fy;
};
[[gnu::always_inline]] inline SourceRows sourceRows(const Cmd& c, int y) {
  const double vr = c.id * (y + 0.5) + c.ity;
  if (!(vr >= c.src.y && vr < c.src.y + c.src.height)) return {-1, -1, 0};
  const int32_t vb = int32_t(roundHalfAway(vr * 65536.0)) - 32768;
  const int ya = vb >> 16;
  const uint32_t fy = uint32_t(vb >> 8) & 255;
  const int y0 = c.src.y, y1 = c.src.y + c.src.height - 1;
  const int top = std::clamp(ya, y0, y1), bottom = std::clamp(ya + 1, y0, y1);
  if (top == bottom || fy == 0) return {top, top, 0};
  return {top, bottom, fy};
}

// The end of the rising (pred true first) part of o[0, n), looked for from a guess: the
// tables step nearly evenly, so a guess from their ends is a step or two off.
template <class Pred>
[[gnu::always_inline]] inline int partitionNear(const uint32_t* o, int n, int64_t guess, Pred pred) {
  int j = int(std::clamp<int64_t>(guess, 0, n));
  while (j > 0 && !pred(o[j - 1])) --j;
  while (j < n && pred(o[j])) ++j;
  return j;
}

// The entries [s, e) of o[0, n), running one way (rising or not), that lie in [first, last].
[[gnu::always_inline]] inline void offsetsIn(const uint32_t* o, int n, bool rising, uint32_t first, uint32_t last,
                                             int& s, int& e) {
  if (n <= 0) {
    s = e = 0;
    return;
  }
  const int64_t o0 = o[0], span = int64_t(o[n - 1]) - o0;
  auto guess = [&](uint32_t v) { return span == 0 ? 0 : (int64_t(v) - o0) * (n - 1) / span; };
  if (rising) {
    s = partitionNear(o, n, guess(first), [&](uint32_t v) { return v < first; });
    e = partitionNear(o, n, guess(last) + 1, [&](uint32_t v) { return v <= last; });
  } else {
    s = partitionNear(o, n, guess(last), [&](uint32_t v) { return v > last; });
    e = partitionNear(o, n, guess(first) + 1, [&](uint32_t v) { return v >= first; });
  }
  e = std::max(s, e);
}

// The canvas columns [a, b) of a scaled picture whose left texel's byte offset lies in
// [first, last]; where the left texels run neither way, all of them.
void columnsReading(const Columns& col, uint32_t first, uint32_t last, int& a, int& b) {
  if (col.order == 0) {
    a = col.xs, b = col.xe;
    return;
  }
  int s, e;
  offsetsIn(col.off.data(), col.xe - col.xs, col.order > 0, first, last, s, e);
  a = col.xs + s;
  b = col.xs + e;
}

// Narrower clear spans are drawn: a split row costs more than the groups it saves.
constexpr int kMinSkip = 12;

// What the columns read of one source row: the columns that read an inked texel of it
// (inkA == inkB: none), and spans of columns that read only clear texels inside it (from its
// holes, left to right).
struct RowRead {
  int row = -1;
  int inkA = 0, inkB = 0;
  int gaps = 0;
  int ga[Image::kMaxGaps], gb[Image::kMaxGaps];
};

// The ink last looked up and the columns it gave: most pictures' rows share their ends.
struct InkMemo {
  int begin = 0, end = 0, a = 0, b = 0;
};

void readRow(const Cmd& c, const Columns& col, int row, RowRead& sl, InkMemo& memo) {
  sl.row = row;
  sl.inkA = col.xs, sl.inkB = col.xe, sl.gaps = 0;
  if (!c.ink) return;
  const Image::OpaqueRun& r = c.ink[row];
  if (r.inkBegin >= r.inkEnd) {
    sl.inkA = sl.inkB = 0;
    return;
  }
  if (r.inkBegin != memo.begin || r.inkEnd != memo.end) {
    // A column reads its left texel and the one after it.
    memo.begin = r.inkBegin, memo.end = r.inkEnd;
    columnsReading(col, uint32_t(std::max(r.inkBegin - 1, 0)) * 4, uint32_t(r.inkEnd - 1) * 4, memo.a, memo.b);
  }
  sl.inkA = memo.a, sl.inkB = memo.b;
  if (col.order == 0) return;
  for (int k = 0; k < r.gapCount; ++k) {
    const Image::Gap& g = c.gaps[r.gapFirst + k];
    int a, b;
    columnsReading(col, uint32_t(g.begin) * 4, uint32_t(g.end - 2) * 4, a, b);
    if (b - a >= kMinSkip) sl.ga[sl.gaps] = a, sl.gb[sl.gaps++] = b;
  }
  if (col.order < 0) {
    std::reverse(sl.ga, sl.ga + sl.gaps);
    std::reverse(sl.gb, sl.gb + sl.gaps);
  }
}

// The rows of a scaled picture over canvas rows [y0, y1), kept while what they come from stays.
void buildRows(const Cmd& c, Columns& col, const Image::OpaqueRuns& held, int y0, int y1) {
  const Columns::RowKey key{c.id, c.ity, c.src.y, c.src.height, y0, y1, c.ink, col.made};
  if (col.rowKey == key) return;
  col.rowKey = key;
  col.inkHeld = held;
  col.ry0 = y0;
  col.rows.resize(size_t(std::max(0, y1 - y0)));
  col.skip.clear();
  RowRead read[2];
  InkMemo memo;
  auto readOf = [&](int row, int keep) -> const RowRead& {
    if (read[0].row == row) return read[0];
    if (read[1].row == row) return read[1];
    RowRead& r = read[read[0].row == keep ? 1 : 0];
    readRow(c, col, row, r, memo);
    return r;
  };
  for (int y = y0; y < y1; ++y) {
    Columns::Row& out = col.rows[size_t(y - y0)];
    const SourceRows sr = sourceRows(c, y);
    out = {sr.top, sr.bottom, sr.fy, 0, 0, int(col.skip.size()), 0};
    if (sr.top < 0) continue;
    const RowRead &st = readOf(sr.top, sr.bottom), &sb = sr.bottom == sr.top ? st : readOf(sr.bottom, sr.top);
    const bool te = st.inkA >= st.inkB, be = sb.inkA >= sb.inkB;
    if (te && be) continue;
    out.x0 = te ? sb.inkA : be ? st.inkA : std::min(st.inkA, sb.inkA);
    out.x1 = te ? sb.inkB : be ? st.inkB : std::max(st.inkB, sb.inkB);
    // Beside a clear row the other's holes alone are clear on both.
    const RowRead &u = te ? sb : st, &v = te || be ? u : sb;
    for (int p = 0, q = 0; p < u.gaps && q < v.gaps;) {
      const int a = std::max({u.ga[p], v.ga[q], out.x0}), b = std::min({u.gb[p], v.gb[q], out.x1});
      if (b - a >= kMinSkip) col.skip.emplace_back(a, b), ++out.spans;
      if (u.gb[p] < v.gb[q]) ++p;
      else ++q;
    }
  }
}

// The parts of a scaled picture to draw (rectangles of canvas pixels, in any order). Filtered
// source rows are cached, two at a time, each over a few runs of groups of eight columns that
// grow as parts ask for more, so parts of a few rows each (round what covers them) filter most
// texels they need once. Columns that read only clear texels of both source rows (the clear
// ends of rows, holes inside them) are neither filtered nor blended: no blend draws them.
void drawScaled(const Cmd& c, const Columns& col, const Target& t, std::span<const Box> parts) {
  const Image& img = *c.image;
  const size_t stride = size_t(img.width()) * 4;
  const int groups = int(col.off.size()) / 8;
  Scratch& sc = scratch();
  sc.rows.resize(size_t(groups) * 64);
  uint8_t* cache[2] = {sc.rows.data(), sc.rows.data() + size_t(groups) * 32};
  // A slot's source row filtered over a few runs of groups of eight columns.
  constexpr int kRuns = 4;
  struct Slot {
    int row = -1;
    int runs = 0, a[kRuns], e[kRuns];
  } slot[2];
  const int lastRow = c.src.y + c.src.height - 1;
  // The slot of source row `row`, other than the one of `keep`.
  auto slotOf = [&](int row, int keep) __attribute__((always_inline)) -> int {
    if (slot[0].row == row) return 0;
    if (slot[1].row == row) return 1;
    const int i = slot[0].row == keep ? 1 : 0;
    slot[i].row = row;
    slot[i].runs = 0;
    return i;
  };
  // Slot i's row filtered over the groups [g0, g1).
  auto filtered = [&](int i, int g0, int g1) __attribute__((always_inline)) -> const uint8_t* {
    Slot& sl = slot[i];
    for (int k = 0; k < sl.runs; ++k)
      if (g0 >= sl.a[k] && g1 <= sl.e[k]) return cache[i];
    const uint8_t* r = img.data() + size_t(sl.row) * stride;
    const uint8_t* next = sl.row < lastRow ? r + stride : r;
    auto filter = [&](int a, int e) {
      if (e <= a) return;
      const size_t j = size_t(a) * 8;
      filterRow(r, next, col, a, cache[i] + j * 4, (e - a) * 8);
    };
    // Grow the run this touches, or start one, or replace the farthest.
    int k = -1;
    for (int q = 0; q < sl.runs && k < 0; ++q)
      if (g0 <= sl.e[q] && g1 >= sl.a[q]) k = q;
    if (k < 0) {
      if (sl.runs < kRuns) {
        k = sl.runs++;
      } else {
        k = 0;
        for (int q = 1; q < kRuns; ++q)
          if (std::abs(sl.a[q] - g0) > std::abs(sl.a[k] - g0)) k = q;
      }
      filter(g0, g1);
      sl.a[k] = g0, sl.e[k] = g1;
    } else {
      filter(g0, sl.a[k]);
      filter(sl.e[k], g1);
      sl.a[k] = std::min(sl.a[k], g0), sl.e[k] = std::max(sl.e[k], g1);
    }
    return cache[i];
  };
  withOp(c.op, [&](auto opc) {
    constexpr Op op = decltype(opc)::value;
    auto rows = [&](auto tinted) {
      constexpr bool tint = decltype(tinted)::value;
      for (const Box& box : parts) {
        const int bx0 = std::max(box.x0, col.xs), bx1 = std::min(box.x1, col.xe);
        if (bx1 <= bx0) continue;
        const Columns::Row* row = col.rows.data() + (box.y0 - col.ry0);
        for (int y = box.y0; y < box.y1; ++y, ++row) {
          const int x0 = std::max(bx0, row->x0), x1 = std::min(bx1, row->x1);
          if (x1 <= x0) continue;
          const int it = slotOf(row->top, row->bottom), ib = row->bottom == row->top ? it : slotOf(row->bottom, row->top);
          auto piece = [&](int p0, int p1) __attribute__((always_inline)) {
            if (p1 <= p0) return;
            const int j0 = p0 - col.xs, g0 = j0 / 8, g1 = (p1 - col.xs + 7) / 8;
            const uint8_t* top = filtered(it, g0, g1) + size_t(j0) * 4;
            if (ib == it) {
              blendRow<op, tint, false>(top, nullptr, 0, c.k, t.at(p0, y), p1 - p0);
            } else {
              const uint8_t* bottom = filtered(ib, g0, g1) + size_t(j0) * 4;
              blendRow<op, tint, true>(top, bottom, row->fy, c.k, t.at(p0, y), p1 - p0);
            }
          };
          int at = x0;
          const std::pair<int, int>* sp = col.skip.data() + row->span0;
          for (int k = 0; k < row->spans && at < x1; ++k) {
            const int a = std::max(sp[k].first, at), b = std::min(sp[k].second, x1);
            if (b <= a) continue;
            piece(at, a);
            at = b;
          }
          piece(at, x1);
        }
      }
    };
    if (c.tintKind == TintKind::None) rows(std::false_type{});
    else rows(std::true_type{});
  });
}

void drawPicture(const Cmd& c, const Columns* tables, const Target& t, const Box& clip) {
  const Image& img = *c.image;
  const size_t stride = size_t(img.width()) * 4;
  if (c.sampling == Sampling::Copy) {
    withOp(c.op, [&](auto opc) {
      constexpr Op op = decltype(opc)::value;
      auto rows = [&](auto tinted) {
        for (int y = clip.y0; y < clip.y1; ++y) {
          int x0 = clip.x0, x1 = clip.x1;
          const uint8_t* s = img.data() + size_t(y - c.dy) * stride;
          auto piece = [&](int p0, int p1) {
            if (p1 > p0)
              blendRow<op, decltype(tinted)::value, false>(s + size_t(p0 - c.dx) * 4, nullptr, 0, c.k, t.at(p0, y),
                                                           p1 - p0);
          };
          if (c.ink) {  // the clear ends of the row and its holes left out
            const Image::OpaqueRun& r = c.ink[y - c.dy];
            x0 = std::max(x0, r.inkBegin + c.dx);
            x1 = std::min(x1, r.inkEnd + c.dx);
            for (int k = 0; k < r.gapCount && x0 < x1; ++k) {
              const Image::Gap& g = c.gaps[r.gapFirst + k];
              const int a = std::max(x0, g.begin + c.dx), b = std::min(x1, g.end + c.dx);
              if (b - a < kMinSkip) continue;
              piece(x0, a);
              x0 = b;
            }
          }
          piece(x0, x1);
        }
      };
      if (c.tintKind == TintKind::None) rows(std::false_type{});
      else rows(std::true_type{});
    });
    return;
  }
  if (c.sampling == Sampling::Scaled) {
    drawScaled(c, tables[c.table], t, std::span<const Box>(&clip, 1));
    return;
  }
  Sampler sm{img.data(), stride, c.src.x, c.src.y, c.src.x + c.src.width - 1, c.src.y + c.src.height - 1, img.width()};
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
  const Rows rs(c, Box{c.ax0, 0, c.ax1, 1});
  withOp(c.op, [&](auto opc) {
    auto rows = [&](auto tinted) {
      for (int y = clip.y0; y < clip.y1; ++y)
        generalRow<decltype(opc)::value, decltype(tinted)::value>(rs, sm, t, y, clip.x0, clip.x1);
    };
    if (c.tintKind == TintKind::None) rows(std::false_type{});
    else rows(std::true_type{});
  });
}

// The texels [lo, hi) of a hiding picture (Cmd::opaque set) that canvas row y reads fully
// opaque: for a scaled picture, on every source row the row reads.
bool opaqueTexels(const Cmd& c, const Columns* tables, int y, int& lo, int& hi) {
  int top, bottom;
  if (c.sampling == Sampling::Copy) {
    top = bottom = y - c.dy;
  } else {
    const Columns& col = tables[c.table];
    const Columns::Row& r = col.rows[size_t(y - col.ry0)];
    if (r.top < 0) return false;
    top = r.top, bottom = r.bottom;
  }
  lo = std::max(std::max(c.opaque[top].begin, c.opaque[bottom].begin), c.src.x);
  hi = std::min(std::min(c.opaque[top].end, c.opaque[bottom].end), c.src.x + c.src.width);
  return lo < hi;
}

// The canvas columns [a, b) whose pixels those texels make fully opaque, pixels that blend with
// nothing under them.
bool opaqueColumns(const Cmd& c, const Columns* tables, int lo, int hi, int& a, int& b) {
  if (c.sampling == Sampling::Copy) {
    a = lo + c.dx;
    b = hi + c.dx;
    return a < b;
  }
  // A scaled column needs both its texels: left texels in [lo, hi - 2]. Only the evenly
  // stepped columns, where the left texels run one way.
  if (hi - lo < 2) return false;
  const Columns& col = tables[c.table];
  const uint32_t first = uint32_t(lo) * 4, last = uint32_t(hi - 2) * 4;
  int s, e;
  offsetsIn(col.off.data() + (col.is - col.xs), col.ie - col.is, c.ia > 0, first, last, s, e);
  a = col.is + s;
  b = col.is + e;
  return a < b;
}

template <Op op>
void fillSpan(uint8_t* d, int n, uint32_t color) {
  if constexpr (op == Op::Copy || op == Op::Normal) {
    if (op == Op::Copy || (color >> 24) == 255) {
      int i = 0;
#if defined(LAVIRA_SSE2)
      // Sixteen pixels a turn: a cover of the whole screen is a plain store of 3 MB.
      const __m128i v = _mm_set1_epi32(int(color));
      for (; i + 16 <= n; i += 16, d += 64) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 48), v);
      }
#endif
      for (; i < n; ++i, d += 4) st(d, color);
      return;
    }
  }
  int i = 0;
#if defined(LAVIRA_SSE2)
  if constexpr (op == Op::Normal) {
    // Four pixels a turn, the steps of scale255 on 16-bit lanes (a cover fading out).
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(0x80);
    const __m128i f = _mm_set1_epi16(short(255 - (color >> 24))), sv = _mm_set1_epi32(int(color));
    for (; i + 4 <= n; i += 4, d += 16) {
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
      __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), f), half);
      __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), f), half);
      lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_add_epi32(_mm_packus_epi16(lo, hi), sv));
    }
  }
#endif
  for (; i < n; ++i, d += 4) put<op>(d, color);
}

void drawFill(const Cmd& c, const std::vector<Edge>& edges, const Target& t, const Box& clip) {
  std::vector<Crossing>& xs = scratch().crossings;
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


// ---------------------------------------------------------------------------------------------
// Hidden pixels. A band's commands are walked from the last to the first, keeping for each of
// its rows the canvas columns that later opaque pictures cover (a few runs; the narrowest is
// forgotten when there are too many, which only draws more). What a command has uncovered is
// cut into rectangles of rows that look alike, and only those are drawn, in the recorded order.
// A covered pixel is overwritten by a picture that ignores what is under it, so the frame is the
// same as with everything drawn.

constexpr int kCoverRuns = 6;

struct Cover {
  int n = 0;
  int a[kCoverRuns], b[kCoverRuns];  // sorted, apart
};

struct Run {
  int a, b;
  bool operator==(const Run&) const = default;
};

void coverAdd(Cover& cv, int a, int b) {
  int na[kCoverRuns + 1], nb[kCoverRuns + 1], n = 0;
  bool placed = false;
  for (int i = 0; i < cv.n; ++i) {
    if (cv.b[i] < a) {
      na[n] = cv.a[i], nb[n++] = cv.b[i];
    } else if (cv.a[i] > b) {
      if (!placed) na[n] = a, nb[n++] = b, placed = true;
      na[n] = cv.a[i], nb[n++] = cv.b[i];
    } else {  // touches: one run
      a = std::min(a, cv.a[i]);
      b = std::max(b, cv.b[i]);
    }
  }
  if (!placed) na[n] = a, nb[n++] = b;
  int drop = -1;
  if (n > kCoverRuns) {
    drop = 0;
    for (int i = 1; i < n; ++i)
      if (nb[i] - na[i] < nb[drop] - na[drop]) drop = i;
  }
  cv.n = 0;
  for (int i = 0; i < n; ++i)
    if (i != drop) cv.a[cv.n] = na[i], cv.b[cv.n++] = nb[i];
}

// Runs of one row, at most one more than a cover has.
struct Runs {
  int n = 0;
  Run r[kCoverRuns + 1];
  bool operator==(const Runs& o) const {
    if (n != o.n) return false;
    for (int i = 0; i < n; ++i)
      if (!(r[i] == o.r[i])) return false;
    return true;
  }
};

// [x0, x1) less the cover.
void uncovered(const Cover& cv, int x0, int x1, Runs& out) {
  out.n = 0;
  int at = x0;
  for (int i = 0; i < cv.n && at < x1; ++i) {
    if (cv.b[i] <= at) continue;
    if (cv.a[i] >= x1) break;
    if (cv.a[i] > at) out.r[out.n++] = {at, cv.a[i]};
    at = std::max(at, cv.b[i]);
  }
  if (at < x1) out.r[out.n++] = {at, x1};
}

struct Culling {
  std::vector<Cover> cover;                  // per row of the band
  std::vector<Box> parts;                    // what is drawn, per command in ranges
  std::vector<std::pair<int, int>> ranges;   // per command: its parts
};

Culling& culling() {
  thread_local Culling c;
  return c;
}

// The pixels that a fill of one axis-aligned rectangle sets, within `box`: the rows and
// columns whose centres drawFill finds inside it (the same float steps); empty for any other
// shape, which hides nothing.
Box solidRect(std::span<const Vec2> p, std::span<const int> counts, const Box& box) {
  if (counts.size() != 1 || counts[0] != 4 || p.size() < 4) return {};
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(p[size_t(i)].x) || !std::isfinite(p[size_t(i)].y)) return {};
  const bool across = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  const bool down = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  if (!across && !down) return {};
  const float xa = std::min(p[0].x, p[2].x), xb = std::max(p[0].x, p[2].x);
  const float ya = std::min(p[0].y, p[2].y), yb = std::max(p[0].y, p[2].y);
  if (!(xa < xb) || !(ya < yb)) return {};
  // Columns as a span's ends; rows: y + 0.5 in [ya, yb), as an edge takes a row.
  auto column = [](float x) { return int(std::ceil(std::clamp(x, -1e9f, 1e9f) - 0.5f)); };
  Box r{std::max(box.x0, column(xa)), box.y0, std::min(box.x1, column(xb)), box.y0};
  int y0 = box.y0, y1 = box.y1;
  while (y0 < y1 && !(float(y0) + 0.5f >= ya)) ++y0;
  while (y1 > y0 && !(float(y1 - 1) + 0.5f < yb)) --y1;
  r.y0 = y0;
  r.y1 = y1;
  return r.empty() ? Box{} : r;
}

// Pictures smaller than this are not worth a look at their opaque rows.
constexpr long kHidingArea = 32 * 32;

}  // namespace

// ---------------------------------------------------------------------------------------------

struct SoftRenderer::Recording {
  std::vector<List> lists{1};
  std::vector<Edge> edges;
  std::vector<LayerBuffers> layers;
  std::vector<std::shared_ptr<const Image>> keep;  // pictures a caller might drop before the flush
  std::vector<Image::OpaqueRuns> opaque;           // the hiding pictures' opaque rows
  std::vector<Columns> tables;                     // scaled pictures' columns, by Cmd::table
  int current = 0;
  // The top list's first command drawn: what lies under an opaque fill of the whole part being
  // drawn is left out at once, not a row at a time (set by flushInto, when hiding).
  size_t first = 0;
  int layerCount = 0, tableCount = 0;
  long work = 0;

  void reset() {
    lists.resize(1);
    lists[0].cmds.clear();
    lists[0].bounds = {};
    edges.clear();
    keep.clear();
    opaque.clear();
    current = 0;
    first = 0;
    layerCount = 0;
    tableCount = 0;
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

  void draw(const Cmd& c, const Target& t, const Box& b) const {
    switch (c.kind) {
      case Kind::Picture: drawPicture(c, tables.data(), t, b); break;
      case Kind::Fill: drawFill(c, edges, t, b); break;
      case Kind::Layer: execLayer(c, t, b); break;
    }
  }

  void exec(int list, const Target& t, const Box& clip) const {
    for (const Cmd& c : lists[size_t(list)].cmds) {
      Box b = c.box.meet(clip);
      if (!b.empty()) draw(c, t, b);
    }
  }

  // The top list over one band, leaving out what later pictures hide (Culling above); returns
  // how many pixels of the commands' rectangles were left out.
  long execVisible(const Target& t, const Box& clip) const {
    const std::vector<Cmd>& cmds = lists[0].cmds;
    Culling& cl = culling();
    cl.cover.assign(size_t(clip.y1 - clip.y0), Cover{});
    cl.parts.clear();
    cl.ranges.resize(cmds.size());
    for (size_t i = cmds.size(); i-- > first;) {
      const Cmd& c = cmds[i];
      const Box b = c.box.meet(clip);
      const int firstPart = int(cl.parts.size());
      if (!b.empty()) {
        const bool hides = c.opaque != nullptr || !c.solid.empty();
        int openY = b.y0;
        Runs open, row;
        int lastLo = 0, lastHi = 0, a = 0, e = 0;  // the columns of the texels last asked for
        for (int y = b.y0; y < b.y1; ++y) {
          Cover& cv = cl.cover[size_t(y - clip.y0)];
          uncovered(cv, b.x0, b.x1, row);
          if (!(row == open)) {
            for (int k = 0; k < open.n; ++k) cl.parts.push_back({open.r[k].a, openY, open.r[k].b, y});
            open = row;
            openY = y;
          }
          if (!hides || open.n == 0) continue;
          if (c.kind == Kind::Fill) {
            if (y >= c.solid.y0 && y < c.solid.y1 && c.solid.x0 < c.solid.x1)
              coverAdd(cv, std::max(c.solid.x0, b.x0), std::min(c.solid.x1, b.x1));
            continue;
          }
          int lo, hi;
          if (!opaqueTexels(c, tables.data(), y, lo, hi)) continue;
          if (lo != lastLo || hi != lastHi) {
            lastLo = lo, lastHi = hi;
            if (!opaqueColumns(c, tables.data(), lo, hi, a, e)) a = e = 0;
            a = std::max(a, b.x0);
            e = std::min(e, b.x1);
          }
          if (a < e) coverAdd(cv, a, e);
        }
        for (int k = 0; k < open.n; ++k) cl.parts.push_back({open.r[k].a, openY, open.r[k].b, b.y1});
      }
      cl.ranges[i] = {firstPart, int(cl.parts.size())};
    }
    long hidden = 0;
    for (size_t i = 0; i < first; ++i) hidden += cmds[i].box.meet(clip).area();
    for (size_t i = first; i < cmds.size(); ++i) {
      const Cmd& c = cmds[i];
      const std::span<const Box> parts(cl.parts.data() + cl.ranges[i].first,
                                       size_t(cl.ranges[i].second - cl.ranges[i].first));
      hidden += c.box.meet(clip).area();
      for (const Box& part : parts) hidden -= part.area();
      if (parts.empty()) continue;
      if (c.kind == Kind::Picture && c.sampling == Sampling::Scaled) {
        drawScaled(c, tables[size_t(c.table)], t, parts);  // all parts at once: one row cache
        continue;
      }
      for (const Box& part : parts) draw(c, t, part);
    }
    return hidden;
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

  // Before rasterizing into canvas columns [x0, x1): every command's own columns and the
  // scaled pictures' tables, and the buffers of every layer in `list` and below.
  void prepare(int list, int x0, int x1, size_t from = 0) {
    std::vector<Cmd>& cmds = lists[size_t(list)].cmds;
    for (size_t i = from; i < cmds.size(); ++i) {
      Cmd& c = cmds[i];
      c.ax0 = std::max(c.box.x0, x0);
      c.ax1 = std::min(c.box.x1, x1);
      if (c.kind == Kind::Picture && c.sampling == Sampling::Scaled) {
        c.table = tableCount++;
        if (tables.size() < size_t(tableCount)) tables.resize(size_t(tableCount));
        Columns& col = tables[size_t(c.table)];
        buildColumns(c, col);
        static const Image::OpaqueRuns none;
        buildRows(c, col, c.inkRows >= 0 ? opaque[size_t(c.inkRows)] : none, c.box.y0, c.box.y1);
      }
      if (c.kind != Kind::Layer) continue;
      c.slot = layerCount++;
      if (layers.size() < size_t(layerCount)) layers.resize(size_t(layerCount));
      LayerBuffers& lb = layers[size_t(c.slot)];
      lb.w = c.box.x1 - c.box.x0;
      lb.h = c.box.y1 - c.box.y0;
      size_t bytes = size_t(lb.w) * lb.h * 4;
      lb.content.resize(bytes);
      lb.mask.resize(bytes);
      prepare(c.maskList, c.ax0, c.ax1);
      prepare(c.contentList, c.ax0, c.ax1);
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

bool SoftRenderer::setAvx2(bool on) {
  avx2On.store(on && kHasAvx2);
  return avx2();
}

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
    r.tableCount = 0;
    r.first = 0;
    if (skipHidden_) {
      // The last opaque fill over all of it (the covers of a scene still coming up): nothing
      // before it shows, nor needs its columns or layers made.
      const std::vector<Cmd>& cmds = r.lists[0].cmds;
      for (size_t i = cmds.size(); i-- > 0;) {
        const Box& s = cmds[i].solid;
        if (s.x0 <= clip.x0 && s.y0 <= clip.y0 && s.x1 >= clip.x1 && s.y1 >= clip.y1 && !s.empty()) {
          r.first = i;
          break;
        }
      }
    }
    r.prepare(0, clip.x0, clip.x1, r.first);
    Target t{image.data(), size_t(image.width()) * 4, originX, originY};
    int rows = clip.y1 - clip.y0;
    int threads = threads_ > 0 ? threads_ : BandPool::get().size();
    // Bands only pay off on real frames; small stamps stay whole. On one thread too, a band of
    // about 48 rows keeps its part of the canvas in the core's cache while every picture of
    // the frame is drawn over it.
    int bands = r.work > 200000 ? std::min(rows / 8, std::max(threads * 4, rows / 48)) : 1;
    std::atomic<long> hidden{0};
    auto run = [&](const Box& b) {
      if (skipHidden_) hidden += r.execVisible(t, b);
      else r.exec(0, t, b);
    };
    if (bands <= 1) {
      run(clip);
    } else {
      auto band = [&](int i) {
        Box b = clip;
        b.y0 = clip.y0 + int(int64_t(rows) * i / bands);
        b.y1 = clip.y0 + int(int64_t(rows) * (i + 1) / bands);
        run(b);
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
    paths_.hidden = hidden.load();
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
  // Every blend leaves the pixel under a clear texel as it is, so the clear ends of rows are
  // left out; a picture drawn whole over what is under it: its opaque rows let the bands skip
  // that.
  const bool hides = c.op == Op::Normal && c.k[3] == 256;
  if (c.sampling != Sampling::Bilinear && c.box.area() >= kHidingArea && (hides || skipHidden_)) {
    rec_->opaque.push_back(image.opaqueRuns());
    if (skipHidden_) {
      c.ink = rec_->opaque.back()->data();
      c.gaps = rec_->opaque.back()->gaps.data();
      c.inkRows = int(rec_->opaque.size()) - 1;
    }
    if (hides) c.opaque = rec_->opaque.back()->data();
  }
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
  if (skipHidden_ && c.op == Op::Normal && (c.color >> 24) == 255) c.solid = solidRect(points, counts, c.box);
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
