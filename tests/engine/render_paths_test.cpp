// The software renderer's fast paths against slower ones that must give the same frame: the
// axis-aligned bilinear path against the general one (within one level a channel), turned
// pictures against a per-pixel model of the filter, the AVX2 kernels against the SSE2 ones, and
// frames that leave hidden pixels and clear row ends out against frames that draw everything
// (bit for bit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/clipping_node.h"
#include "engine/engine.h"
#include "engine/services.h"
#include "engine/shapes.h"
#include "engine/soft_renderer.h"
#include "engine/sprite.h"
#include "render_util.h"
#include "texture_noise.h"

using namespace eng;

namespace {

// Noise in every channel; clear corners, a soft edge and a translucent middle band, so that
// clamped edges, half-covered blocks and opaque runs all occur.
ImagePtr texturedPicture(int w, int h, uint32_t seed) {
  auto img = Image::create(w, h);
  uint8_t* p = img->data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, p += 4) {
      const uint32_t n = noise::at(uint32_t(y * w + x), seed);
      bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
      int a = corner ? 0 : (x == 3 || y == h - 4) ? 90 : (y > h / 3 && y < h / 2) ? 170 : 255;
      // Premultiplied: no channel above the alpha.
      for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::min<uint32_t>((n >> (8 * c)) & 255, uint32_t(a)));
      p[3] = uint8_t(a);
    }
  img->markChanged();
  return img;
}

// An opaque textured picture with a clear hole in its middle (a frame), so that rows have two
// opaque runs.
ImagePtr framePicture(int w, int h, uint32_t seed) {
  auto img = texturedPicture(w, h, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img->row(y) + x * 4;
      const bool hole = x > w / 3 && x < w * 2 / 3 && y > h / 4 && y < h * 3 / 4;
      if (hole) std::memset(p, 0, 4);
      else p[3] = 255;
    }
  img->markChanged();
  return img;
}

// An opaque textured picture whose rows have clear ends of every length: the left end grows
// down the picture, the right one shrinks, and one row is clear all through.
ImagePtr wedgePicture(int w, int h, uint32_t seed) {
  auto img = texturedPicture(w, h, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img->row(y) + x * 4;
      const bool clear = y == h / 2 || x < y * w / (2 * h) || x >= w - (h - y) * w / (3 * h);
      if (clear) std::memset(p, 0, 4);
      else p[3] = 255;
    }
  img->markChanged();
  return img;
}

// Opaque textured rows with holes of many lengths inside them (more a row than are kept, some
// too short to keep), their places moving down the picture, and one clear row.
ImagePtr holedPicture(int w, int h, uint32_t seed) {
  auto img = texturedPicture(w, h, seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img->row(y) + x * 4;
      const int len = 4 + y * 7 % 37, period = len + 9 + y % 5;
      const bool clear = y == h / 3 || (x > 2 && x < w - 3 && (x + y * 3) % period < len);
      if (clear) std::memset(p, 0, 4);
      else p[3] = 255;
    }
  img->markChanged();
  return img;
}

struct Diff {
  int max = 0;
  long pixels = 0;  // pixels with any channel off
};

Diff compare(const Image& a, const Image& b) {
  Diff d;
  const uint8_t *p = a.data(), *q = b.data();
  for (long i = 0; i < long(a.width()) * a.height(); ++i, p += 4, q += 4) {
    int m = 0;
    for (int c = 0; c < 4; ++c) m = std::max(m, std::abs(int(p[c]) - int(q[c])));
    d.max = std::max(d.max, m);
    d.pixels += m > 0;
  }
  return d;
}

// The kernels to run a test with: AVX2 where the processor has it, and SSE2.
std::vector<bool> kernels() {
  std::vector<bool> k;
  if (SoftRenderer::setAvx2(true)) k.push_back(true);
  k.push_back(false);
  return k;
}
struct Kernel {
  explicit Kernel(bool avx2) { SoftRenderer::setAvx2(avx2); }
  ~Kernel() { SoftRenderer::setAvx2(true); }
};

class RenderPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetServices();
    setDesignSize({320, 240});  // one design point a canvas pixel
    root = Node::create();
    // An opaque textured canvas, so that every blend has something under it.
    ground = texturedPicture(320, 240, 99);
    for (int i = 0; i < 320 * 240; ++i) ground->data()[i * 4 + 3] = 255;
    ground->markChanged();
    auto g = Sprite::create(ground);
    g->setAnchorPoint({0, 0});
    root->addChild(g, -1);
    engine().runScene(root);
  }
  void TearDown() override {
    engine().runScene(nullptr);
    setDesignSize({1024, 768});
    SoftRenderer::setAvx2(true);
  }
  // One frame of the scene, on a renderer set up by `setup`.
  template <class F>
  ImagePtr frame(F&& setup, SoftRenderer::PathCounts* counts = nullptr) {
    auto img = Image::create(320, 240);
    SoftRenderer r(img);
    setup(r);
    r.renderFrame(root.get());
    if (counts) *counts = r.pathCounts();
    return img;
  }
  // The frame on `threads` threads with hidden pixels left out must be the frame drawn whole;
  // the path counts of the first.
  SoftRenderer::PathCounts skippingMatchesWhole(int threads) {
    SoftRenderer::PathCounts counts;
    auto a = frame([&](SoftRenderer& r) { r.setThreads(threads); }, &counts);
    auto b = frame([&](SoftRenderer& r) {
      r.setThreads(threads);
      r.setSkipHidden(false);
    });
    Diff d = compare(*a, *b);
    EXPECT_EQ(d.max, 0) << d.pixels << " pixels differ on " << threads << " threads";
    return counts;
  }
  // The frame on the default paths and on the general one only, and the path counts of each.
  std::pair<ImagePtr, ImagePtr> frames(SoftRenderer::PathCounts* fast = nullptr,
                                       SoftRenderer::PathCounts* general = nullptr) {
    return {frame([](SoftRenderer&) {}, fast), frame([](SoftRenderer& r) { r.setGeneralPathOnly(true); }, general)};
  }
  Node::Ptr root;
  ImagePtr ground;
};

TEST_F(RenderPathsTest, ScaledAndFlippedPicturesMatchTheGeneralPath) {
  struct Case {
    float sx, sy, x, y;
    bool flipX, flipY;
    int opacity;
    Color3B color;
    BlendMode blend;
    PixelRect src;  // empty: the whole picture
  };
  const Color3B white{255, 255, 255};
  const Case cases[] = {
      {768.0f / 744, 768.0f / 744, 160.3f, 120.7f, false, false, 255, white, BlendMode::Normal, {}},  // the floor scale
      {0.5f, 0.5f, 100.25f, 90.5f, false, false, 255, white, BlendMode::Normal, {}},
      {0.77f, 1.3f, 170.9f, 110.1f, true, false, 255, white, BlendMode::Normal, {}},
      {1.5f, 1.5f, 150.5f, 130.5f, false, true, 128, white, BlendMode::Normal, {}},
      {2.35f, 1.9f, 60.6f, 200.2f, true, true, 255, {255, 120, 40}, BlendMode::Normal, {}},  // off the canvas
      {3.0f, 0.4f, 300.0f, 20.0f, false, false, 200, white, BlendMode::Additive, {}},
      {1.1f, 1.1f, 140.4f, 100.6f, false, false, 255, white, BlendMode::Erase, {}},
      {1.0f, 1.25f, 160.5f, 120.0f, false, false, 60, {30, 200, 255}, BlendMode::Normal, {}},  // one axis unscaled
      {1.8f, 1.8f, 150.2f, 110.3f, true, false, 255, white, BlendMode::Normal, {10, 7, 40, 31}},  // part of a sheet
      {6.0f, 6.0f, 160.0f, 120.0f, false, false, 255, white, BlendMode::Normal, {20, 20, 2, 2}},   // two texels
      {1.04f, 0.96f, 10.3f, 230.4f, false, false, 255, white, BlendMode::Normal, {}},  // over two canvas corners
  };
  for (bool avx2 : kernels()) {
    Kernel kernel(avx2);
    for (const Case& k : cases) {
      SCOPED_TRACE(::testing::Message() << (avx2 ? "AVX2" : "SSE2") << " scale " << k.sx << "x" << k.sy << " at "
                                        << k.x << "," << k.y << " flips " << k.flipX << k.flipY << " opacity "
                                        << k.opacity << " blend " << int(k.blend));
      auto pic = texturedPicture(77, 61, uint32_t(k.x * 10));
      auto s = k.src.empty() ? Sprite::create(pic) : Sprite::create(pic, k.src);
      s->setScaleX(k.sx).setScaleY(k.sy);
      s->setPosition(k.x, k.y).setFlipX(k.flipX).setFlipY(k.flipY).setOpacity(k.opacity).setColor(k.color);
      s->setBlendMode(k.blend);
      root->addChild(s);
      SoftRenderer::PathCounts fast, general;
      auto [a, b] = frames(&fast, &general);
      EXPECT_EQ(fast.scaled, 1);
      EXPECT_EQ(general.scaled, 0);
      EXPECT_EQ(general.general, 1);
      Diff d = compare(*a, *b);
      EXPECT_LE(d.max, 1) << d.pixels << " pixels differ";
      // The picture did land: the frame is not the bare canvas.
      root->removeChild(s);
      auto [bare, unused] = frames();
      EXPECT_GT(compare(*a, *bare).pixels, 0);
    }
  }
}

TEST_F(RenderPathsTest, TurnedAndSkewedPicturesTakeTheGeneralPath) {
  auto pic = texturedPicture(50, 40, 3);
  auto turned = Sprite::create(pic);
  turned->setPosition(100, 100).setRotation(30).setScale(1.2f);
  auto skewed = Sprite::create(pic);
  skewed->setPosition(220, 120).setSkewX(12);
  auto copied = Sprite::create(pic);
  copied->setPosition(60, 200);
  root->addChild(turned);
  root->addChild(skewed);
  root->addChild(copied);
  SoftRenderer::PathCounts fast;
  auto [a, b] = frames(&fast);
  EXPECT_EQ(fast.general, 2);
  EXPECT_EQ(fast.scaled, 0);
  EXPECT_EQ(fast.copied, 2);  // the canvas and the unscaled picture
  EXPECT_EQ(compare(*a, *b).max, 0);
}

// Records the canvas map of every picture drawn, for the model below.
class MapRecorder final : public Renderer {
 public:
  Size canvasSize() const override { return {320, 240}; }
  void beginFrame(std::optional<Color4B>) override {}
  void endFrame() override {}
  void drawClipped(const DrawFn&, const DrawFn&, float, bool) override {}
  std::vector<Affine> maps;

 protected:
  void canvasImage(const Image&, const PixelRect&, const Affine& m, const Tint&, BlendMode) override {
    maps.push_back(m);
  }
  void canvasFill(std::span<const Vec2>, std::span<const int>, const Tint&, BlendMode) override {}
};

// A turned picture as the renderer's rules say, pixel by pixel: a canvas pixel whose centre
// maps into the picture takes the bilinear mix of the 2 x 2 texels round that point (16.16
// fixed point, weights of 256, clamped to the picture), faded by `k` (of 256), over the ground.
ImagePtr modelFrame(const Image& ground, const Image& pic, const Affine& m, uint32_t k) {
  auto out = ground.clone();
  const double det = double(m.a) * m.d - double(m.b) * m.c;
  const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
  const double itx = (double(m.c) * m.ty - double(m.d) * m.tx) / det, ity = (double(m.b) * m.tx - double(m.a) * m.ty) / det;
  auto texel = [&](int x, int y, int c) {
    x = std::clamp(x, 0, pic.width() - 1);
    y = std::clamp(y, 0, pic.height() - 1);
    return int(pic.row(y)[x * 4 + c]);
  };
  for (int y = 0; y < out->height(); ++y)
    for (int x = 0; x < out->width(); ++x) {
      const double u = ia * (x + 0.5) + ic * (y + 0.5) + itx, v = ib * (x + 0.5) + id * (y + 0.5) + ity;
      if (u < 0 || v < 0 || u >= pic.width() || v >= pic.height()) continue;
      const int64_t ub = std::lround(u * 65536) - 32768, vb = std::lround(v * 65536) - 32768;
      const int xa = int(ub >> 16), ya = int(vb >> 16), fx = int(ub >> 8) & 255, fy = int(vb >> 8) & 255;
      int s[4];
      for (int c = 0; c < 4; ++c) {
        const int top = (texel(xa, ya, c) * (256 - fx) + texel(xa + 1, ya, c) * fx) >> 8;
        const int bottom = (texel(xa, ya + 1, c) * (256 - fx) + texel(xa + 1, ya + 1, c) * fx) >> 8;
        s[c] = int(uint32_t((top * (256 - fy) + bottom * fy) >> 8) * k >> 8);
      }
      uint8_t* d = out->row(y) + x * 4;
      for (int c = 0; c < 4; ++c) {
        const int f = d[c] * (255 - s[3]) + 128;
        d[c] = uint8_t(std::min(255, s[c] + ((f + (f >> 8)) >> 8)));
      }
    }
  return out;
}

TEST_F(RenderPathsTest, TurnedPicturesMatchAPerPixelModelOfTheFilter) {
  // Sways of a few degrees (curtains, leaves), larger turns, a skew, faded.
  struct Case {
    float rotation, skewX, scale;
    int opacity;
  };
  const Case cases[] = {{2.0f, 0, 1.0f, 255},   {-3.5f, 0, 1.03f, 255}, {30.0f, 0, 1.2f, 255},
                        {90.0f, 0, 0.8f, 200},  {187.0f, 0, 1.5f, 255}, {0, 14.0f, 1.0f, 255},
                        {11.0f, 0, 0.45f, 128}};
  auto pic = texturedPicture(83, 57, 5);
  for (bool avx2 : kernels()) {
    Kernel kernel(avx2);
    for (const Case& k : cases) {
      SCOPED_TRACE(::testing::Message() << (avx2 ? "AVX2" : "SSE2") << " turned " << k.rotation << " skewed "
                                        << k.skewX << " scale " << k.scale << " opacity " << k.opacity);
      auto s = Sprite::create(pic);
      s->setPosition(161.3f, 118.6f).setRotation(k.rotation).setSkewX(k.skewX).setScale(k.scale);
      s->setOpacity(k.opacity);
      root->addChild(s);
      MapRecorder maps;
      maps.renderFrame(root.get());
      ASSERT_EQ(maps.maps.size(), 2u);
      SoftRenderer::PathCounts counts;
      auto drawn = frame([](SoftRenderer&) {}, &counts);
      EXPECT_EQ(counts.general, 1);
      const uint32_t fade = uint32_t(std::lround(k.opacity / 255.0 * 256));
      auto model = modelFrame(*ground, *pic, maps.maps[1], fade);
      // The renderer steps the map along a row in fixed point; the drift moves a weight by one
      // step at most, a level in each of the two passes.
      Diff d = compare(*drawn, *model);
      EXPECT_LE(d.max, 2) << d.pixels << " pixels differ";
      root->removeChild(s);
    }
  }
}

TEST_F(RenderPathsTest, Avx2AndSse2KernelsGiveTheSameFrame) {
  if (!SoftRenderer::setAvx2(true)) GTEST_SKIP() << "no AVX2 on this processor";
  // Every kernel: copies, scaled rows of every length, turned rows, every blend and tint.
  for (int i = 0; i < 40; ++i) {
    auto s = Sprite::create(texturedPicture(9 + i * 5, 7 + i * 3, uint32_t(i)));
    s->setPosition(float(i * 29 % 320), float(i * 41 % 240));
    if (i % 4 == 1) s->setScale(0.6f + i % 7 * 0.21f);
    if (i % 4 == 2) s->setRotation(float(i * 7 - 100));
    if (i % 5 == 3) s->setOpacity(150);
    if (i % 6 == 4) s->setColor({200, 90, 255});
    s->setBlendMode(i % 9 == 5 ? BlendMode::Additive : i % 11 == 7 ? BlendMode::Erase : BlendMode::Normal);
    root->addChild(s);
  }
  auto avx2 = frame([](SoftRenderer&) { SoftRenderer::setAvx2(true); });
  auto sse2 = frame([](SoftRenderer&) { SoftRenderer::setAvx2(false); });
  SoftRenderer::setAvx2(true);
  Diff d = compare(*avx2, *sse2);
  EXPECT_EQ(d.max, 0) << d.pixels << " pixels differ";
}

TEST_F(RenderPathsTest, LeavingHiddenPixelsOutGivesTheSameFrame) {
  // Under each case's cover: a scaled picture, a turned one, a clipped one, a filled shape and
  // a line, all partly or wholly under the cover.
  auto under = Node::create();
  root->addChild(under);
  auto scaled = Sprite::create(texturedPicture(90, 70, 11));
  scaled->setPosition(150, 120).setScale(1.4f);
  under->addChild(scaled);
  auto turned = Sprite::create(texturedPicture(60, 50, 12));
  turned->setPosition(120, 100).setRotation(17);
  under->addChild(turned);
  auto clip = ClippingNode::create(Sprite::create(rtest::roundedRect(80, 80, 30, rtest::kWhite)));
  clip->setPosition(190, 140);
  clip->addChild(Sprite::create(texturedPicture(100, 100, 13)));
  under->addChild(clip);
  under->addChild(rtest::rect(90, 60, 150, 90, {40, 200, 90, 255}));
  auto line = DrawNode::create();
  line->drawSegment({60, 50}, {260, 190}, 6, {250, 250, 0, 180});
  under->addChild(line);
  // Rows with clear ends, which are not drawn: copied, at the floor scale, flipped and added,
  // scaled down and tinted.
  auto wedge = wedgePicture(96, 80, 14);
  auto copiedWedge = Sprite::create(wedge);
  copiedWedge->setPosition(60, 70);
  auto floorWedge = Sprite::create(wedge);
  floorWedge->setPosition(230.4f, 170.7f).setScale(768.0f / 744);
  auto flippedWedge = Sprite::create(wedge);
  flippedWedge->setPosition(200.6f, 60.2f).setScaleX(1.3f).setScaleY(0.9f).setFlipX(true);
  flippedWedge->setBlendMode(BlendMode::Additive);
  auto tintedWedge = Sprite::create(wedge);
  tintedWedge->setPosition(110.3f, 190.1f).setScale(0.7f).setFlipY(true).setOpacity(200).setColor({90, 255, 160});
  for (auto& w : {copiedWedge, floorWedge, flippedWedge, tintedWedge}) under->addChild(w);
  // Rows with holes inside them, which are not drawn either: copied, at the floor scale
  // flipped, enlarged and added, shrunk, turned upside down and tinted.
  auto holed = holedPicture(130, 70, 15);
  auto copiedHoles = Sprite::create(holed);
  copiedHoles->setPosition(90, 200);
  auto floorHoles = Sprite::create(holed);
  floorHoles->setPosition(170.6f, 40.3f).setScale(768.0f / 744).setFlipX(true);
  auto addedHoles = Sprite::create(holed);
  addedHoles->setPosition(240.2f, 130.9f).setScaleX(1.45f).setScaleY(1.2f);
  addedHoles->setBlendMode(BlendMode::Additive);
  auto tintedHoles = Sprite::create(holed);
  tintedHoles->setPosition(70.4f, 120.2f).setScale(0.8f).setFlipY(true).setOpacity(220).setColor({255, 140, 90});
  for (auto& h : {copiedHoles, floorHoles, addedHoles, tintedHoles}) under->addChild(h);

  struct Case {
    const char* what;
    ImagePtr pic;
    PixelRect src;  // empty: whole
    float x, y, sx, sy;
    bool flipX;
    int opacity;
    Color3B color;
    BlendMode blend;
  };
  const Color3B white{255, 255, 255};
  auto opaque = framePicture(120, 90, 21);
  for (int y = 0; y < 90; ++y)  // fully opaque, no hole
    for (int x = 0; x < 120; ++x) opaque->row(y)[x * 4 + 3] = 255;
  opaque->markChanged();
  auto sheet = framePicture(200, 90, 22);  // its longest runs lie outside the part drawn
  const Case cases[] = {
      {"copied frame", framePicture(140, 100, 23), {}, 160, 120, 1, 1, false, 255, white, BlendMode::Normal},
      {"scaled up, flipped", opaque, {}, 150.4f, 117.7f, 1.37f, 1.21f, true, 255, white, BlendMode::Normal},
      {"scaled down", opaque, {}, 151.2f, 121.9f, 0.55f, 0.61f, false, 255, white, BlendMode::Normal},
      {"the floor scale, tinted", framePicture(150, 110, 24), {}, 160.5f, 120.5f, 768.0f / 744, 768.0f / 744, false,
       255, {255, 160, 30}, BlendMode::Normal},
      {"faded: hides nothing", opaque, {}, 160, 120, 1.3f, 1.3f, false, 254, white, BlendMode::Normal},
      {"additive: hides nothing", opaque, {}, 160, 120, 1.3f, 1.3f, false, 255, white, BlendMode::Additive},
      {"part of a sheet", sheet, {70, 10, 60, 70}, 170.3f, 110.6f, 1.6f, 1.4f, false, 255, white, BlendMode::Normal},
      {"off the canvas", opaque, {}, 20.2f, 30.8f, 2.3f, 2.1f, false, 255, white, BlendMode::Normal},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto cover = k.src.empty() ? Sprite::create(k.pic) : Sprite::create(k.pic, k.src);
    cover->setPosition(k.x, k.y).setScaleX(k.sx).setScaleY(k.sy).setFlipX(k.flipX).setOpacity(k.opacity);
    cover->setColor(k.color);
    cover->setBlendMode(k.blend);
    root->addChild(cover);
    // A second cover over part of the first and of what is under it: rows with two runs.
    auto second = Sprite::create(framePicture(70, 60, 25));
    second->setPosition(250, 70).setScale(1.1f);
    root->addChild(second);
    for (bool avx2 : kernels()) {
      Kernel kernel(avx2);
      SCOPED_TRACE(avx2 ? "AVX2" : "SSE2");
      for (int threads : {1, 0}) {
        EXPECT_GT(skippingMatchesWhole(threads).hidden, 0);  // at the least the clear under the ground
      }
    }
    root->removeChild(cover);
    root->removeChild(second);
  }
}

TEST_F(RenderPathsTest, AnOpaqueRectangleFillHidesWhatIsUnderItAndNoOtherFillDoes) {
  // Over the textured ground: a faded picture over all of it (it hides nothing), a scaled
  // picture, a turned one, a clipped one and a line, so that any pixel wrongly left out shows
  // and the frame is split into bands.
  auto veil = Sprite::create(texturedPicture(320, 240, 40));
  veil->setAnchorPoint({0, 0});
  veil->setOpacity(200);
  root->addChild(veil);
  auto scaled = Sprite::create(texturedPicture(240, 100, 41));
  scaled->setPosition(160, 120).setScale(1.4f);  // world y 50..190
  root->addChild(scaled);
  auto turned = Sprite::create(texturedPicture(60, 50, 42));
  turned->setPosition(120, 100).setRotation(17);
  root->addChild(turned);
  auto clip = ClippingNode::create(Sprite::create(rtest::roundedRect(80, 80, 30, rtest::kWhite)));
  clip->setPosition(190, 140);
  clip->addChild(Sprite::create(texturedPicture(100, 100, 43)));
  root->addChild(clip);
  auto line = DrawNode::create();
  line->drawSegment({60, 50}, {260, 180}, 6, {250, 250, 0, 180});
  root->addChild(line);

  // The pixels left out of a frame with `fill` on top, which must be the frame drawn whole.
  auto hiddenWith = [&](const Node::Ptr& fill) {
    if (fill) root->addChild(fill);
    long hidden = -1;
    for (int threads : {1, 0}) {
      const SoftRenderer::PathCounts counts = skippingMatchesWhole(threads);
      if (hidden >= 0) {
        EXPECT_EQ(counts.hidden, hidden) << "the split changed what is left out";
      }
      hidden = counts.hidden;
    }
    if (fill) root->removeChild(fill);
    return hidden;
  };
  const long before = hiddenWith(nullptr);

  auto diamond = DrawNode::create();
  diamond->drawPolygon({{160, 20}, {300, 120}, {160, 220}, {20, 120}}, rtest::kRed);
  auto lShape = DrawNode::create();  // every edge axis-aligned, but not a rectangle
  lShape->drawPolygon({{30, 30}, {290, 30}, {290, 210}, {200, 210}, {200, 100}, {30, 100}}, rtest::kBlue);
  auto turnedRect = rtest::rect(60, 40, 200, 150, rtest::kGreen);
  turnedRect->setRotation(3);
  auto added = rtest::rect(0, 0, 320, 240, rtest::kWhite);
  added->setBlendMode(BlendMode::Additive);
  auto faded = rtest::rect(0, 0, 320, 240, rtest::kWhite);
  faded->setOpacity(254);

  struct Case {
    const char* what;
    Node::Ptr fill;
    long covers;  // canvas pixels over the ground and the veil alone; -1 the whole canvas, 0 none
  };
  const Case cases[] = {
      {"the whole screen", rtest::rect(0, 0, 320, 240, rtest::kWhite), -1},
      // Off the pixel grid, across the bands' edges: world x 40.3..200.7 takes the columns
      // whose centres lie inside, 40..200; world y 200.5..229.2 is canvas 10.8..39.5, rows 11..38.
      {"part of the bands", rtest::rect(40.3f, 200.5f, 160.4f, 28.7f, {20, 40, 60, 255}), 161 * 28},
      // Edges through pixel centres: x 10.5..29.5 is columns 10..28, canvas 210.5..230.5 rows 210..229.
      {"on half pixels", rtest::rect(10.5f, 9.5f, 19.0f, 20.0f, {200, 10, 10, 255}), 19 * 20},
      {"translucent", rtest::rect(0, 0, 320, 240, {255, 255, 255, 254}), 0},
      {"opaque colour, faded node", faded, 0},
      {"additive", added, 0},
      {"a diamond", diamond, 0},
      {"an L", lShape, 0},
      {"a turned rectangle", turnedRect, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const long hidden = hiddenWith(k.fill);
    // Each pixel covered leaves out the ground's and the veil's.
    if (k.covers > 0) EXPECT_EQ(hidden - before, 2 * k.covers);
    else if (k.covers < 0) EXPECT_GE(hidden, 2L * 320 * 240);
    else EXPECT_EQ(hidden, before);
  }
}

TEST_F(RenderPathsTest, ATranslucentFillBlendsEveryPixelAsTheNormalBlendSays) {
  // Over the textured ground, spans of 203 columns (runs of four and a tail): each pixel the
  // fill's premultiplied colour plus the ground times (255 - alpha) / 255, rounded.
  const auto under = frame([](SoftRenderer&) {});
  const Color4B colours[] = {{200, 40, 90, 77}, {255, 255, 255, 1}, {10, 250, 128, 128}, {90, 180, 30, 254}};
  for (const Color4B& k : colours) {
    SCOPED_TRACE(int(k.a));
    auto fill = rtest::rect(7, 20, 203, 150, k);  // columns 7..209, canvas rows 70..219
    root->addChild(fill);
    const auto over = frame([](SoftRenderer&) {});
    root->removeChild(fill);
    const int premultiplied[4] = {int(std::lround(k.r * k.a / 255.0)), int(std::lround(k.g * k.a / 255.0)),
                                  int(std::lround(k.b * k.a / 255.0)), int(k.a)};
    long wrong = 0;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) {
        const uint8_t* u = under->row(y) + x * 4;
        const uint8_t* o = over->row(y) + x * 4;
        const bool inside = x >= 7 && x < 210 && y >= 70 && y < 220;
        for (int c = 0; c < 4; ++c) {
          const int want = inside ? premultiplied[c] + int(std::lround(u[c] * (255 - k.a) / 255.0)) : u[c];
          wrong += o[c] != want;
        }
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(RenderPathsTest, AHidingPictureChangedBetweenFramesHidesOnlyWhatItCoversNow) {
  auto under = Sprite::create(texturedPicture(100, 80, 31));
  under->setPosition(160, 120).setScale(1.2f);
  root->addChild(under);
  auto pic = framePicture(120, 100, 32);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 120; ++x) pic->row(y)[x * 4 + 3] = 255;
  pic->markChanged();
  auto cover = Sprite::create(pic);
  cover->setPosition(160.3f, 120.4f).setScale(1.1f);
  root->addChild(cover);
  SoftRenderer::PathCounts first;
  frame([](SoftRenderer&) {}, &first);
  // A hole cut after the first frame: what is under it must show.
  for (int y = 30; y < 70; ++y)
    for (int x = 40; x < 80; ++x) std::memset(pic->row(y) + x * 4, 0, 4);
  pic->markChanged();
  SoftRenderer::PathCounts second;
  auto a = frame([](SoftRenderer&) {}, &second);
  auto b = frame([](SoftRenderer& r) { r.setSkipHidden(false); });
  EXPECT_EQ(compare(*a, *b).max, 0);
  EXPECT_LT(second.hidden, first.hidden);
}

TEST_F(RenderPathsTest, RowsKeptFromFrameToFrameFollowAChangedPicture) {
  // One renderer keeps a scaled picture's rows while it stays in place: a change of its
  // pixels, or another picture of the same size in its place, must be drawn as it is now.
  auto pic = holedPicture(130, 70, 41);
  auto s = Sprite::create(pic);
  s->setPosition(160.4f, 120.3f).setScale(768.0f / 744).setFlipX(true);
  root->addChild(s);
  auto img = Image::create(320, 240);
  SoftRenderer kept(img);
  kept.setThreads(1);
  auto check = [&](const char* what) {
    SCOPED_TRACE(what);
    kept.renderFrame(root.get());
    auto whole = frame([](SoftRenderer& r) { r.setSkipHidden(false); });
    Diff d = compare(*img, *whole);
    EXPECT_EQ(d.max, 0) << d.pixels << " pixels differ";
  };
  check("first frame");
  // The holes filled and others cut across them.
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 130; ++x) {
      uint8_t* p = pic->row(y) + x * 4;
      if (x % 40 < 25 && y % 9 != 4) std::memset(p, 0, 4);
      else p[3] = 255, p[0] = p[1] = p[2] = uint8_t(x * 2);
    }
  pic->markChanged();
  check("holes moved");
  s->setImage(holedPicture(130, 70, 42));
  check("another picture in its place");
}

TEST(ImageOpaqueRuns, TheLongestOpaqueRunAndTheInkedColumnsOfEachRowFollowThePixels) {
  // 13 wide: groups of four and a tail. Each row: its alpha pattern ('#' 255, '+' 254, '.' 0)
  // and the run expected.
  // And the columns outside which the row is clear ('*': clear alpha but a colour byte set,
  // which is not clear).
  struct Row {
    const char* alpha;
    int begin, end, inkBegin, inkEnd;
  };
  const Row rows[] = {
      {"#############", 0, 13, 0, 13}, {".............", 0, 0, 0, 0},   {"##..#####.###", 4, 9, 0, 13},
      {"....+########", 5, 13, 4, 13}, {"#+###########", 2, 13, 0, 13}, {"......#......", 6, 7, 6, 7},
      {"###.###.###.#", 0, 3, 0, 13},  {"+++++++++++++", 0, 0, 0, 13},  {"..*.......#..", 10, 11, 2, 11},
      {"............*", 0, 0, 12, 13}, {".....*.......", 0, 0, 5, 6},
  };
  auto img = Image::create(13, int(std::size(rows)));
  for (int y = 0; y < img->height(); ++y)
    for (int x = 0; x < 13; ++x) {
      const char a = rows[y].alpha[x];
      img->row(y)[x * 4 + 3] = a == '#' ? 255 : a == '+' ? 254 : 0;
      img->row(y)[x * 4 + 1] = a == '*' ? 7 : 0;
    }
  img->markChanged();
  auto check = [&](const Image::OpaqueRuns& runs) {
    ASSERT_EQ(runs->size(), std::size(rows));
    for (int y = 0; y < img->height(); ++y) {
      const Image::OpaqueRun r = (*runs)[size_t(y)];
      if (rows[y].begin == rows[y].end) EXPECT_EQ(r.begin, r.end) << "row " << y;
      else EXPECT_TRUE(r.begin == rows[y].begin && r.end == rows[y].end) << "row " << y << ": " << r.begin << "-" << r.end;
      if (rows[y].inkBegin == rows[y].inkEnd) EXPECT_EQ(r.inkBegin, r.inkEnd) << "row " << y;
      else
        EXPECT_TRUE(r.inkBegin == rows[y].inkBegin && r.inkEnd == rows[y].inkEnd)
            << "row " << y << ": ink " << r.inkBegin << "-" << r.inkEnd;
    }
  };
  check(img->opaqueRuns());
  // A change is seen by the next call.
  img->setPixel(8, 2, {0, 0, 0, 0});
  auto runs = img->opaqueRuns();
  EXPECT_EQ((*runs)[2].begin, 4);
  EXPECT_EQ((*runs)[2].end, 8);
  img->setPixel(12, 2, {0, 0, 0, 0});
  EXPECT_EQ((*img->opaqueRuns())[2].inkEnd, 12);
}

TEST(ImageOpaqueRuns, TheLongestHolesInsideEachRowAreKept) {
  // 100 wide. '#' opaque, '.' clear, '*' clear alpha with a colour byte (not clear); every row
  // padded with '#' to the width. Clear row ends are no holes; holes shorter than kMinGap are
  // not kept, and of more than kMaxGaps the longest, in column order.
  ASSERT_EQ(Image::kMinGap, 16);
  ASSERT_EQ(Image::kMaxGaps, 4);
  auto rep = [](char c, int n) { return std::string(size_t(n), c); };
  struct Row {
    std::string alpha;
    std::vector<std::pair<int, int>> gaps;
  };
  const Row rows[] = {
      {rep('#', 4) + rep('.', 20) + rep('#', 4) + rep('.', 10), {{4, 24}}},
      {rep('.', 20), {}},
      {rep('#', 80) + rep('.', 20), {}},
      {"#" + rep('.', 16) + "#" + rep('.', 17) + "#" + rep('.', 18) + "#" + rep('.', 19) + "#" + rep('.', 20),
       {{18, 35}, {36, 54}, {55, 74}, {75, 95}}},
      {"#" + rep('.', 10) + "*" + rep('.', 20), {{12, 32}}},
      {rep('.', 100), {}},
      {"#" + rep('.', 15) + "#" + rep('.', 16), {{17, 33}}},
      {"##" + rep('.', 30) + "#" + rep('.', 40) + "#" + rep('.', 25) + "#", {{2, 32}, {33, 73}, {74, 99}}},
  };
  auto img = Image::create(100, int(std::size(rows)));
  for (int y = 0; y < img->height(); ++y) {
    const std::string a = rows[y].alpha + rep('#', 100 - int(rows[y].alpha.size()));
    for (int x = 0; x < 100; ++x) {
      img->row(y)[x * 4 + 3] = a[size_t(x)] == '#' ? 255 : 0;
      img->row(y)[x * 4 + 1] = a[size_t(x)] == '*' ? 7 : 0;
    }
  }
  img->markChanged();
  auto runs = img->opaqueRuns();
  for (int y = 0; y < img->height(); ++y) {
    const Image::OpaqueRun& r = (*runs)[size_t(y)];
    std::vector<std::pair<int, int>> got;
    for (int k = 0; k < r.gapCount; ++k) {
      const Image::Gap& g = runs->gaps[size_t(r.gapFirst + k)];
      got.emplace_back(g.begin, g.end);
    }
    EXPECT_EQ(got, rows[y].gaps) << "row " << y;
  }
}

}  // namespace
