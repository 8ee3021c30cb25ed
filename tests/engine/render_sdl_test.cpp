/*
 * Draws scenes through the SDL renderer, reads the pixels back and checks them. The fixture tests
 * use an SDL software renderer on a plain surface, so frames can be read without a window. One
 * test compares a mixed scene with the engine's own software renderer, and another watches the
 * texture cache across frames. The last test uses a real but hidden window and maps a larger
 * design onto it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/clipping_node.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/render_texture.h"
#include "engine/sdl_renderer.h"
#include "engine/services.h"
#include "engine/shapes.h"
#include "engine/soft_renderer.h"
#include "engine/sprite.h"
#include "render_util.h"

using namespace eng;
using namespace rtest;

namespace {

constexpr int kW = 320, kH = 240;

// An SDL software renderer drawing into a surface: no display needed.
struct SurfaceRenderer {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  std::unique_ptr<SdlRenderer> r;
  SurfaceRenderer() {
    if (surface) r = std::make_unique<SdlRenderer>(SDL_CreateSoftwareRenderer(surface), true);
  }
  ~SurfaceRenderer() {
    // The renderer draws into the surface, so it goes first. Left to member destruction, it would
    // outlive the freed surface.
    r.reset();
    if (surface) SDL_FreeSurface(surface);
  }
  ImagePtr frame(Node& root) {
    // A view as large as the canvas gives one world unit per pixel, the same mapping draw() uses,
    // so both pictures line up.
    r->setView({0, 0, float(kW), float(kH)});
    r->beginFrame(kBlack);
    r->drawScene(root);
    r->endFrame();
    return r->readPixels();
  }
};

class RenderSdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetServices();
    root = Node::create();
    engine().runScene(root);
    // Covers a failed surface (no wrapper) as well as a failed SDL renderer (null inside the
    // wrapper). A fatal failure here keeps the test body from running.
    ASSERT_TRUE(sdl.r && sdl.r->sdl()) << SDL_GetError();
  }
  Node::Ptr root;
  SurfaceRenderer sdl;
};

ImagePtr gradient(int w, int h) {
  auto img = Image::create(w, h);
  // The ramps stop just short of 255: at w = 320 the last column gives 319 * 255 / 320 = 254.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img->setPixel(x, y, {uint8_t(x * 255 / w), uint8_t(y * 255 / h), 90, 255});
  return img;
}

TEST_F(RenderSdlTest, BothRenderersDrawTheSameScene) {
  auto bg = Sprite::create(gradient(kW, kH));
  bg->setAnchorPoint({0, 0});
  root->addChild(bg, -10);
  auto plain = Sprite::create(roundedRect(60, 40, 10, {250, 120, 20, 255}));
  plain->setPosition(50, 190);
  root->addChild(plain);
  auto turned = Sprite::create(roundedRect(60, 40, 10, {30, 200, 250, 255}));
  turned->setPosition(150, 180).setRotation(30).setScale(1.3f, 0.9f);
  turned->setFlipX(true);
  // At z -1 the child draws behind its parent, yet still takes its rotation and uneven scale.
  turned->addChild(rect(5, 5, 20, 10, {255, 255, 255, 255}), -1);
  root->addChild(turned);
  auto faded = Sprite::create(roundedRect(50, 50, 25, {255, 0, 200, 255}));
  // The tint multiplies the picture: (255, 0, 200) by (255, 255, 0) leaves pure red, then drawn at
  // 140/255 opacity.
  faded->setPosition(260, 190).setOpacity(140).setColor({255, 255, 0});
  root->addChild(faded);
  auto glow = Sprite::create(roundedRect(40, 40, 20, {0, 90, 0, 255}));
  glow->setBlendMode(BlendMode::Additive).setPosition(260, 120);
  root->addChild(glow);
  auto eraser = Sprite::create(roundedRect(30, 30, 6, {0, 0, 0, 200}));
  // Erasing acts on what is already drawn. With equal z, insertion order puts this after the
  // sprites above and over the background.
  eraser->setBlendMode(BlendMode::Erase).setPosition(300, 40);
  root->addChild(eraser);
  auto translucent = ColorRect::create({80, 30}, {255, 255, 255, 100});
  translucent->setPosition(10, 100);
  root->addChild(translucent);
  auto lines = DrawNode::create();
  lines->drawCubicBezier({10, 20}, {60, 120}, {120, -20}, {180, 60}, 12, 5, {255, 255, 255, 255});
  lines->drawPolyline({{200, 20}, {230, 80}, {250, 20}}, 8, {0, 0, 0, 120});
  lines->drawPolygon({{100, 100}, {140, 100}, {140, 110}, {115, 110}, {115, 140}, {100, 140}}, {200, 30, 30, 255});
  root->addChild(lines);
  auto clip = ClippingNode::create(Sprite::create(roundedRect(70, 70, 35, kWhite)));
  clip->setPosition(200, 120);
  clip->addChild(rect(-50, -50, 60, 100, {0, 0, 255, 255}));
  // The two rectangles meet at x = 10 inside the round stencil, so one clip holds both opaque and
  // blended content.
  clip->addChild(rect(10, -50, 60, 100, {255, 255, 0, 200}));
  root->addChild(clip);
  auto text = Label::create("Lavira 123", 20, {255, 255, 255});
  text->setPosition(70, 70);
  root->addChild(text);
  auto board = RenderTexture::create(40, 30);
  board->clear({20, 20, 20, 255});
  auto dot = Sprite::create(roundedRect(16, 16, 8, kWhite));
  dot->setPosition(20, 15);
  board->stamp(*dot, {255, 0, 0});
  board->setPosition(30, 140);
  root->addChild(board);

  auto soft = draw(*root, kW, kH);
  auto hard = sdl.frame(*root);
  ASSERT_TRUE(hard);
  // Fatal, because the loop below indexes both images with the same rows and columns.
  ASSERT_EQ(hard->size(), soft->size());
  // The back ends rasterize edges and filter a little differently; the pictures must agree
  // everywhere else. Compared as the window shows them: premultiplied colour (over black).
  long total = 0, far = 0;
  int worst = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t *a = soft->row(y) + x * 4, *b = hard->row(y) + x * 4;
      // The largest of the three channel differences counts for the pixel; alpha is left out. The
      // bytes are promoted to int, so 10 - 30 gives -20 and not a wrapped value.
      int d = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
      total += d;
      worst = std::max(worst, d);
      if (d > 24) ++far;
    }
  double mean = double(total) / (kW * kH);
  double farShare = double(far) / (kW * kH);
  RecordProperty("mean", std::to_string(mean));
  RecordProperty("far", std::to_string(farShare));
  // The mean catches a slight shift over the whole picture, the far share a large error in a small
  // area. Of 76800 pixels, fewer than 768 may be far off, so a missing 60 x 40 sprite, about 2400
  // pixels, fails.
  EXPECT_LT(mean, 1.5) << "far share " << farShare << ", worst " << worst;
  EXPECT_LT(farShare, 0.01) << "mean " << mean << ", worst " << worst;
}

TEST_F(RenderSdlTest, TexturesFollowImageChangesAndUnusedOnesAreDropped) {
  auto img = solid(20, 20, kRed);
  auto s = Sprite::create(img);
  s->setPosition(50, 50);
  root->addChild(s);
  EXPECT_TRUE(near(at(*sdl.frame(*root), 50, 50), kRed));
  img->fill(kBlue);  // same picture, new version
  EXPECT_TRUE(near(at(*sdl.frame(*root), 50, 50), kBlue));
  // Still one entry: the changed picture replaced its old texture and did not add a second.
  EXPECT_EQ(sdl.r->cachedTextures(), 1u);
  s->removeFromParent();
  auto empty = Node::create();
  // The sprite and its image stay alive here, so the texture can only go because no frame uses it
  // any more.
  for (int i = 0; i < 400; ++i) sdl.frame(*empty);
  EXPECT_EQ(sdl.r->cachedTextures(), 0u);
}

TEST(RenderSdlWindow, HiddenWindowOnTheDummyDriverDrawsTheScene) {
  eng::resetServices();
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* win = SDL_CreateWindow("render test", 0, 0, 200, 150, SDL_WINDOW_HIDDEN);
  ASSERT_TRUE(win) << SDL_GetError();
  std::string err;
  {
    // Scoped so that the renderer is destroyed before its window.
    auto r = SdlRenderer::createForWindow(win, &err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->canvasSize(), Size(200, 150));
    auto scene = Node::create();
    scene->addChild(ColorRect::create({1024, 384}, kGreen));  // the lower half of the design
    setDesignSize({1024, 768});
    r->renderFrame(scene.get());
    auto img = r->readPixels();
    ASSERT_TRUE(img);
    // Both sides are 4:3, so the design fills the window. Its 384 units of green become 75 of the
    // 150 rows, and image rows count from the top: row 140 is green, row 10 black.
    EXPECT_TRUE(near(img->pixel(100, 140), kGreen));
    EXPECT_TRUE(near(img->pixel(100, 10), kBlack));
    // Comes after the read-back, since SDL does not keep the back buffer's contents valid once
    // presented.
    r->present();
  }
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
