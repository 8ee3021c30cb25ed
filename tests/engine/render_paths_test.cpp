// The software renderer's axis-aligned bilinear path against its general one: the same pixels
// (within one level a channel) for scaled and flipped pictures, and turned or skewed pictures
// still drawn by the general path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/services.h"
#include "engine/soft_renderer.h"
#include "engine/sprite.h"
#include "render_util.h"

using namespace eng;

namespace {

uint32_t mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

// Noise in every channel; clear corners, a soft edge and a translucent middle band, so that
// clamped edges, half-covered blocks and opaque runs all occur.
ImagePtr texturedPicture(int w, int h, uint32_t seed) {
  auto img = Image::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t n = mix(uint32_t(y * w + x) * 2654435761u + seed);
      bool corner = (x < 3 || x >= w - 3) && (y < 3 || y >= h - 3);
      int a = corner ? 0 : (x == 3 || y == h - 4) ? 90 : (y > h / 3 && y < h / 2) ? 170 : 255;
      img->setPixel(x, y, {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(a)});
    }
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

class RenderPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetServices();
    setDesignSize({320, 240});  // one design point a canvas pixel
    root = Node::create();
    // An opaque textured canvas, so that every blend has something under it.
    auto ground = Sprite::create(texturedPicture(320, 240, 99));
    ground->setAnchorPoint({0, 0});
    root->addChild(ground, -1);
    engine().runScene(root);
  }
  void TearDown() override {
    engine().runScene(nullptr);
    setDesignSize({1024, 768});
  }
  // The frame on the default paths and on the general one only, and the path counts of each.
  std::pair<ImagePtr, ImagePtr> frames(SoftRenderer::PathCounts* fast = nullptr,
                                       SoftRenderer::PathCounts* general = nullptr) {
    auto a = Image::create(320, 240), b = Image::create(320, 240);
    SoftRenderer ra(a), rb(b);
    rb.setGeneralPathOnly(true);
    ra.renderFrame(root.get());
    rb.renderFrame(root.get());
    if (fast) *fast = ra.pathCounts();
    if (general) *general = rb.pathCounts();
    return {a, b};
  }
  Node::Ptr root;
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
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << k.sx << "x" << k.sy << " at " << k.x << "," << k.y << " flips "
                                      << k.flipX << k.flipY << " opacity " << k.opacity << " blend " << int(k.blend));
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

}  // namespace
