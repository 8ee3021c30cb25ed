#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "engine/clipping_node.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/render_texture.h"
#include "engine/services.h"
#include "engine/shapes.h"
#include "engine/soft_renderer.h"
#include "engine/sprite.h"
#include "render_util.h"

using namespace eng;
using namespace rtest;

namespace {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetServices();
    root = Node::create();
    engine().runScene(root);
  }
  Node::Ptr root;
};

TEST_F(RenderTest, NegativeZDrawsBehindTheParentAndTiesKeepInsertionOrder) {
  // The parent covers (20..60, 20..60); its children overlap it on either side.
  auto parent = rect(20, 20, 40, 40, kRed);
  root->addChild(parent);
  auto behind = rect(20, 0, 40, 40, kGreen);  // world (40..80): under the parent where they meet
  parent->addChild(behind, -1);
  auto behindKid = rect(0, 0, 10, 10, kWhite);  // z 5 inside a z -1 subtree: still behind the parent
  behind->addChild(behindKid, 5);
  auto front = rect(-20, 0, 40, 40, kBlue);  // world (0..40): over the parent where they meet
  parent->addChild(front, 1);
  auto first = rect(10, 50, 20, 20, kYellow), second = rect(10, 50, 20, 20, kWhite);
  parent->addChild(first, 2);
  parent->addChild(second, 2);  // same z, added later: on top
  auto hidden = rect(0, 0, 80, 80, kGreen);
  hidden->setVisible(false);
  hidden->addChild(rect(0, 0, 80, 80, kGreen));  // skipped with its invisible parent
  root->addChild(hidden, 10);

  auto img = draw(*root, 100, 100);
  EXPECT_TRUE(near(at(*img, 50, 30), kRed)) << "z -1 child shows through the parent";
  EXPECT_TRUE(near(at(*img, 70, 30), kGreen));
  EXPECT_TRUE(near(at(*img, 45, 25), kRed)) << "a child of the z -1 child is behind the parent too";
  EXPECT_TRUE(near(at(*img, 30, 30), kBlue)) << "z 1 child is in front";
  EXPECT_TRUE(near(at(*img, 35, 75), kWhite)) << "tie: the later child is on top";
  EXPECT_TRUE(near(at(*img, 90, 90), kBlack)) << "invisible subtree drawn";
}

TEST_F(RenderTest, ViewStretchesTheDesignRectangleOverTheCanvas) {
  root->addChild(rect(100, 100, 200, 100, kRed));
  // A 1024 x 768 design drawn on a 512 x 384 canvas, as a smaller window would.
  auto img = renderToImage(*root, {0, 0, 1024, 768}, {512, 384}, kBlack);
  ASSERT_EQ(img->width(), 512);
  // World (100..300, 100..200) -> canvas columns 50..150, rows 384-100..384-50.
  EXPECT_TRUE(near(img->pixel(50, 333), kRed));
  EXPECT_TRUE(near(img->pixel(149, 284), kRed));
  EXPECT_TRUE(near(img->pixel(49, 333), kBlack));
  EXPECT_TRUE(near(img->pixel(150, 300), kBlack));
  EXPECT_TRUE(near(img->pixel(100, 334), kBlack));
  EXPECT_TRUE(near(img->pixel(100, 283), kBlack));
}

TEST_F(RenderTest, OpacityAndColourCascadeToChildren) {
  auto parent = rect(0, 0, 20, 20, kWhite);
  parent->setOpacity(128).setColor({255, 0, 0});
  auto child = rect(20, 0, 20, 20, kWhite);
  child->setOpacity(128);
  parent->addChild(child);
  auto grandchild = rect(20, 0, 20, 20, {0, 255, 255, 255});  // red x cyan = black, at a quarter
  child->addChild(grandchild);
  root->addChild(parent);
  auto img = draw(*root, 80, 20);
  EXPECT_TRUE(near(at(*img, 10, 10), {128, 0, 0, 255}));
  EXPECT_TRUE(near(at(*img, 30, 10), {64, 0, 0, 255}));
  EXPECT_TRUE(near(at(*img, 50, 10), {0, 0, 0, 255}));
  parent->setOpacity(0);
  EXPECT_TRUE(near(at(*draw(*root, 80, 20), 30, 10), kBlack)) << "opacity 0 hides the subtree";
}

// Where the corner quadrant colours land (world points near the box corners) for flips and turns.
TEST_F(RenderTest, FlipsMirrorOnlyTheOwnPictureAndRotationIsClockwise) {
  struct Case {
    const char* name;
    bool flipX, flipY;
    float rotation;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {"plain", false, false, 0, kRed, kGreen, kBlue, kYellow},
      {"flipX", true, false, 0, kGreen, kRed, kYellow, kBlue},
      {"flipY", false, true, 0, kBlue, kYellow, kRed, kGreen},
      {"turn 90", false, false, 90, kBlue, kRed, kYellow, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root->removeAllChildren();
    auto s = Sprite::create(quadrants(20, 20));
    s->setPosition(50, 50).setRotation(c.rotation);
    s->setFlipX(c.flipX).setFlipY(c.flipY);
    auto marker = rect(8, 0, 4, 4, kWhite);  // at the bottom middle, whatever the flips
    s->addChild(marker);
    root->addChild(s);
    auto img = draw(*root, 100, 100);
    EXPECT_TRUE(near(at(*img, 43, 57), c.topLeft));
    EXPECT_TRUE(near(at(*img, 57, 57), c.topRight));
    EXPECT_TRUE(near(at(*img, 43, 43), c.bottomLeft));
    EXPECT_TRUE(near(at(*img, 57, 43), c.bottomRight));
    Vec2 m = marker->convertToWorldSpace({2, 2});
    EXPECT_TRUE(near(at(*img, m.x, m.y), kWhite)) << "the child follows the node, not its flip";
    if (c.rotation == 0) {
      EXPECT_NEAR(m.x, 50, 0.01) << "flips leave children unmoved";
    }
  }
}

// A 40 x 40 picture with a transparent 10 x 10 notch in its top-left corner (picture rows 0-9).
TEST_F(RenderTest, OpaquePixelTestFollowsTheDrawnPicture) {
  auto img = solid(40, 40, kGreen);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) img->setPixel(x, y, kClear);
  struct Case {
    const char* name;
    float rotation, scale;
    bool flipX;
    Vec2 notch;  // local point where the notch shows
    Vec2 body;   // local point on the picture
  };
  const Case cases[] = {
      {"plain", 0, 1, false, {5, 35}, {35, 35}},
      {"flipX", 0, 1, true, {35, 35}, {5, 35}},
      {"turned and scaled", 90, 2, false, {5, 35}, {5, 5}},
      {"turned 30, scaled 1.5, flipped", 30, 1.5f, true, {35, 35}, {20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root->removeAllChildren();
    auto s = Sprite::create(img);
    s->setPosition(100, 100).setRotation(c.rotation).setScale(c.scale);
    s->setFlipX(c.flipX);
    root->addChild(s);
    Vec2 notch = s->convertToWorldSpace(c.notch), body = s->convertToWorldSpace(c.body);
    Vec2 outside = s->convertToWorldSpace({45, 20});
    EXPECT_TRUE(s->isTransparentAt(notch));
    EXPECT_FALSE(s->isTransparentAt(body));
    EXPECT_TRUE(s->isTransparentAt(outside));
    // The test agrees with what is on the screen.
    auto shot = draw(*root, 200, 200, kClear);
    EXPECT_EQ(at(*shot, notch.x, notch.y).a, 0);
    EXPECT_EQ(at(*shot, body.x, body.y).a, 255);
  }
}

// Stencil 40 x 40: opaque, a transparent hole at (15..25) and a strip of alpha 100 in columns 0..5.
TEST_F(RenderTest, ClippingShowsContentWhereTheStencilPassesTheThreshold) {
  auto stencilImg = solid(40, 40, kWhite);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      if (x >= 15 && x < 25 && y >= 15 && y < 25) stencilImg->setPixel(x, y, kClear);
      else if (x < 5) stencilImg->setPixel(x, y, {255, 255, 255, 100});
    }
  struct Case {
    float threshold;
    bool inverted;
    bool opaque, hole, strip, outside;  // where the content shows
  };
  const Case cases[] = {
      {0, false, true, false, true, false},
      {0.5f, false, true, false, false, false},
      {0, true, false, true, false, true},
      {0.5f, true, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << (c.inverted ? " inverted" : ""));
    root->removeAllChildren();
    auto stencil = Sprite::create(stencilImg);
    stencil->setAnchorPoint({0, 0}).setPosition(10, 10);  // in the clipping node's space
    auto clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(c.threshold).setInverted(c.inverted);
    clip->setPosition(20, 20);
    clip->addChild(rect(-20, -20, 100, 100, kGreen));
    root->addChild(clip);
    auto img = draw(*root, 100, 100);
    // Stencil covers world (30..70); hole at (45..55); strip at x 30..35.
    auto expect = [&](float x, float y, bool shows) {
      EXPECT_TRUE(near(at(*img, x, y), shows ? kGreen : kBlack)) << "at " << x << "," << y;
    };
    expect(60, 60, c.opaque);
    expect(50, 50, c.hole);
    expect(32, 50, c.strip);
    expect(80, 50, c.outside);
    expect(10, 10, c.outside);
  }
}

TEST_F(RenderTest, ClippingWithoutStencilShowsNothingUnlessInverted) {
  auto clip = ClippingNode::create();
  clip->addChild(rect(0, 0, 20, 20, kGreen));
  root->addChild(clip);
  EXPECT_TRUE(near(at(*draw(*root, 20, 20), 10, 10), kBlack));
  clip->setInverted(true);
  EXPECT_TRUE(near(at(*draw(*root, 20, 20), 10, 10), kGreen));
}

TEST_F(RenderTest, RenderTextureEraseStampAndReadBack) {
  auto rt = RenderTexture::create(64, 64);
  auto fill = Sprite::create(solid(64, 64, kRed));
  fill->setPosition(32, 32);
  rt->begin();
  rt->visit(*fill);
  rt->end();
  // Erase a 16 x 16 square at texture (8..24, 8..24) fully and one at (40..56, 8..24) by half.
  auto brush = Sprite::create(solid(16, 16, kWhite));
  brush->setPosition(16, 16);
  rt->erase(*brush);
  auto halfBrush = Sprite::create(solid(16, 16, {255, 255, 255, 128}));
  halfBrush->setPosition(48, 16);
  rt->erase(*halfBrush);
  // Stamp a white brush tinted blue at (40..56, 40..56).
  brush->setPosition(48, 48);
  rt->begin();
  rt->stamp(*brush, {0, 0, 255});
  rt->end();

  ImagePtr img = rt->newImage();
  ASSERT_NE(img->id(), rt->image()->id()) << "a copy is a new picture";
  EXPECT_EQ(at(*img, 16, 16), kClear);
  EXPECT_TRUE(near(at(*img, 48, 16), {255, 0, 0, 127}));
  EXPECT_TRUE(near(at(*img, 48, 48), kBlue, 0));
  EXPECT_TRUE(near(at(*img, 32, 32), kRed, 0)) << "outside the brushes the texture is intact";
  EXPECT_TRUE(near(at(*img, 7, 16), kRed, 0));
  EXPECT_TRUE(near(at(*img, 16, 24), kRed, 0));

  // Drawn as a sprite over white, the erased square shows the white under it.
  rt->setPosition(50, 50);
  root->addChild(rt);
  auto shot = draw(*root, 100, 100, kWhite);
  EXPECT_TRUE(near(at(*shot, 18 + 16, 18 + 16), kWhite));
  EXPECT_TRUE(near(at(*shot, 18 + 32, 18 + 32), kRed));

  // The PNG keeps the transparent hole.
  auto path = std::filesystem::temp_directory_path() / ("render_rt_" + std::to_string(img->id()) + ".png");
  std::string err;
  ASSERT_TRUE(rt->savePNG(path.string(), &err)) << err;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  auto back = Image::decode(bytes.data(), bytes.size(), &err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(at(*back, 16, 16).a, 0);
  EXPECT_EQ(at(*back, 48, 48), kBlue);

  rt->clear();
  EXPECT_EQ(at(*rt->image(), 32, 32), kClear);
}

TEST_F(RenderTest, RenderTextureKeepsAPictureItsOwnerDroppedBeforeEnd) {
  auto rt = RenderTexture::create(20, 20);
  auto label = Label::create("W", 18, {255, 255, 255});
  label->setPosition(10, 10);
  rt->begin();
  rt->visit(*label);
  label->setString("");  // drops the picture that was just visited
  rt->end();
  bool any = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) any |= rt->image()->alphaAt(x, y) > 0;
  EXPECT_TRUE(any);
}

// A texture of the size of one that went may take its pixels: it must start clear, show as
// changed to GPU copies, and never share pixels that someone still holds.
TEST_F(RenderTest, ARenderTextureAfterOneOfItsSizeStartsClearAndOwnsItsPixels) {
  auto fill = Sprite::create(solid(37, 23, kRed));
  fill->setAnchorPoint({0, 0});
  auto allClear = [](const Image& img) {
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.alphaAt(x, y)) return false;
    return true;
  };
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "its picture still held" : "its picture dropped");
    auto first = RenderTexture::create(37, 23);
    first->visit(*fill);
    ImagePtr kept = held ? first->image() : nullptr;
    const uint64_t id = first->image()->id(), version = first->image()->version();
    first.reset();
    auto second = RenderTexture::create(37, 23);
    EXPECT_TRUE(allClear(*second->image()));
    EXPECT_FALSE(second->image()->id() == id && second->image()->version() == version);
    second->visit(*fill);
    if (kept) {
      EXPECT_NE(kept, second->image());
      EXPECT_TRUE(near(at(*kept, 5, 5), kRed, 0));
      second->clear();
      EXPECT_TRUE(near(at(*kept, 5, 5), kRed, 0)) << "the held picture is not the new texture's";
    }
  }
  // Never drawn into: taken again as it is, still clear.
  RenderTexture::create(37, 23).reset();
  EXPECT_TRUE(allClear(*RenderTexture::create(37, 23)->image()));
}

TEST_F(RenderTest, SpritePicturesComeFromTheAssetsAndSizeTheNode) {
  auto s = Sprite::create("render_test/missing_picture.png");
  ASSERT_TRUE(s->image()) << "a missing picture is a placeholder";
  EXPECT_EQ(s->contentSize(), s->image()->size());
  EXPECT_EQ(s->picturePath(), "render_test/missing_picture.png");
  auto frame = solid(30, 10, kRed);
  Node& asNode = *s;
  EXPECT_TRUE(asNode.setPicture("render_test/other_frame.png"));  // frame animations go through Node
  EXPECT_EQ(s->image(), assets().picture("render_test/other_frame.png"));
  s->setImage(frame, {5, 0, 10, 10});
  EXPECT_EQ(s->contentSize(), Size(10, 10));
  EXPECT_FALSE(asNode.setPicture(""));
}

// A sprite shares its picture's cache name for its path when it asked by that name; asked by
// another spelling, or given a picture of its own, its path stays what it was given.
TEST_F(RenderTest, SpritePathIsTheNameItAskedFor) {
  auto a = Sprite::create("render_test/shared.png");
  auto b = Sprite::create("render_test//shared.png");
  ASSERT_EQ(a->image(), b->image());
  EXPECT_EQ(a->picturePath(), "render_test/shared.png");
  EXPECT_EQ(b->picturePath(), "render_test//shared.png");
  b->setImage(solid(4, 4, kRed));
  EXPECT_EQ(b->picturePath(), "");
  EXPECT_TRUE(b->setPicture("render_test/shared.png"));
  EXPECT_EQ(b->picturePath(), "render_test/shared.png");
  // A copy of a cached picture is a new picture, under no name.
  b->setImage(a->image()->clone());
  EXPECT_EQ(b->picturePath(), "");
  EXPECT_EQ(a->picturePath(), "render_test/shared.png");
}

TEST_F(RenderTest, ShapesLinesAndPolygons) {
  auto d = DrawNode::create();
  d->drawSegment({10, 30}, {90, 30}, 6, kRed);
  // Concave L: the notch (60..90, 60..90) stays empty.
  d->drawPolygon({{10, 50}, {90, 50}, {90, 60}, {60, 60}, {60, 90}, {10, 90}}, kGreen);
  // A translucent V: its joint must not be darker than its arms (filled once).
  d->drawPolyline({{110, 90}, {130, 10}, {150, 90}}, 8, {0, 0, 255, 128});
  d->drawCubicBezier({160, 10}, {160, 90}, {190, 90}, {190, 10}, 10, 4, kWhite);
  root->addChild(d);
  auto img = draw(*root, 200, 100);
  EXPECT_TRUE(near(at(*img, 50, 30), kRed));
  EXPECT_TRUE(near(at(*img, 50, 32), kRed));
  EXPECT_TRUE(near(at(*img, 50, 34), kBlack)) << "a width of 6 is 3 either side";
  EXPECT_TRUE(near(at(*img, 8, 30), kRed)) << "round cap";
  EXPECT_TRUE(near(at(*img, 6, 30), kBlack));
  EXPECT_TRUE(near(at(*img, 30, 80), kGreen));
  EXPECT_TRUE(near(at(*img, 75, 55), kGreen));
  EXPECT_TRUE(near(at(*img, 75, 75), kBlack)) << "the notch of a concave polygon";
  Color4B arm = at(*img, 120, 50), joint = at(*img, 130, 12);
  EXPECT_TRUE(near(arm, {0, 0, 128, 255}));
  EXPECT_TRUE(near(joint, arm));
  for (Vec2 p : cubicBezierPoints({160, 10}, {160, 90}, {190, 90}, {190, 10}, 10))
    EXPECT_TRUE(near(at(*img, p.x, std::min(p.y, 98.0f)), kWhite)) << p;
  EXPECT_TRUE(near(at(*img, 175, 40), kBlack)) << "inside the arch";
}

TEST_F(RenderTest, TiledSpriteRepeatsFromItsTileOrigin) {
  // A 4 x 2 tile: columns 0-1 red, 2-3 blue on row 0; row 1 green.
  auto tile = Image::create(4, 2);
  for (int x = 0; x < 4; ++x) {
    tile->setPixel(x, 0, x < 2 ? kRed : kBlue);
    tile->setPixel(x, 1, kGreen);
  }
  auto t = TiledSprite::create(tile, {10, 4}, {1, 0});
  t->setAnchorPoint({0, 0});
  root->addChild(t);
  auto img = draw(*root, 10, 4);
  // Top row, left to right: picture columns 1,2,3,0,1,2,3,0,1,2.
  const Color4B top[10] = {kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue};
  for (int x = 0; x < 10; ++x) {
    EXPECT_TRUE(near(img->pixel(x, 0), top[x])) << x;
    EXPECT_TRUE(near(img->pixel(x, 2), top[x])) << x;
    EXPECT_TRUE(near(img->pixel(x, 1), kGreen)) << x;
    EXPECT_EQ(t->isTransparentAt({x + 0.5f, 3.5f}), false);
  }
  EXPECT_TRUE(t->isTransparentAt({10.5f, 2}));
}

// A tile made for a denser screen covers the same points as one at a pixel a point, and shows
// every one of its pixels when drawn at its density.
TEST_F(RenderTest, TiledSpriteTilesInPointsAtEveryContentScale) {
  for (int k : {1, 2, 3}) {
    SCOPED_TRACE(k);
    // A 4 x 2 point tile of 4k x 2k pixels, every pixel its own colour; column 0 clear.
    const int tw = 4 * k, th = 2 * k;
    auto tile = Image::create(tw, th);
    for (int y = 0; y < th; ++y)
      for (int x = 1; x < tw; ++x) tile->setPixel(x, y, {uint8_t(20 * x), uint8_t(40 * y), 100, 255});
    tile->setScale(float(k));
    auto t = TiledSprite::create(tile, {10, 4}, {1, 0});
    t->setAnchorPoint({0, 0});
    root->addChild(t);
    EXPECT_EQ(t->contentSize(), Size(10, 4));
    auto img = renderToImage(*root, {0, 0, 10, 4}, {float(10 * k), float(4 * k)}, kBlack);
    // Canvas pixel (x, y) from the top-left shows tile pixel (x + k, y), wrapping.
    for (int y = 0; y < 4 * k; ++y)
      for (int x = 0; x < 10 * k; ++x) {
        const int px = (x + k) % tw, py = y % th;
        const Color4B want = px == 0 ? kBlack : tile->pixel(px, py);
        ASSERT_TRUE(near(img->pixel(x, y), want)) << x << "," << y;
      }
    // Touch tests read the same pixels at points.
    for (float x = 0.25f; x < 10; x += 0.5f) {
      const int px = (int(std::floor(x * float(k))) + k) % tw;
      EXPECT_EQ(t->isTransparentAt({x, 1}), px == 0) << x;
    }
    EXPECT_TRUE(t->isTransparentAt({10.5f, 2}));
    t->removeFromParent();
  }
}

TEST_F(RenderTest, LabelRendersTextInItsColourAndResizesWithTheText) {
  auto l = Label::create("Hi", 24, {255, 0, 0});
  ASSERT_TRUE(l->image()) << "no font";
  float shortWidth = l->contentSize().width;
  EXPECT_GT(shortWidth, 10);
  l->setPosition(100, 25);
  root->addChild(l);
  auto img = draw(*root, 200, 50);
  int red = 0, other = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 200; ++x) {
      Color4B c = img->pixel(x, y);
      if (c.r > 200 && c.g == 0 && c.b == 0) ++red;
      else if (c.g > 0 || c.b > 0) ++other;
    }
  EXPECT_GT(red, 30);
  EXPECT_EQ(other, 0);
  ImagePtr before = l->image();
  l->setString("Hello there");
  EXPECT_NE(l->image(), before);
  EXPECT_GT(l->contentSize().width, shortWidth * 2);
}

TEST_F(RenderTest, BandsGiveTheSameFrameAsOneThread) {
  // Enough work to be split, with every kind of draw.
  for (int i = 0; i < 60; ++i) {
    auto s = Sprite::create(roundedRect(40 + i * 3, 30 + i * 2, 8, {uint8_t(i * 4), 100, uint8_t(255 - i * 4), 200}));
    s->setPosition(float(i * 17 % 1000), float(i * 37 % 760)).setRotation(float(i * 13)).setScale(0.5f + i % 4 * 0.4f);
    root->addChild(s, i % 3 - 1);
  }
  auto d = DrawNode::create();
  d->drawCubicBezier({0, 0}, {300, 700}, {700, -100}, {1000, 700}, 40, 9, {255, 255, 255, 160});
  root->addChild(d);
  auto clip = ClippingNode::create(Sprite::create(roundedRect(300, 300, 120, kWhite)));
  clip->setPosition(500, 400);
  clip->addChild(rect(-200, -200, 400, 400, {0, 200, 0, 180}));
  root->addChild(clip);

  auto frame = [&](int threads) {
    auto img = Image::create(1024, 768);
    SoftRenderer r(img);
    r.setThreads(threads);
    r.renderFrame(root.get());
    return img;
  };
  auto one = frame(1), many = frame(0);
  ASSERT_EQ(one->width(), many->width());
  EXPECT_EQ(0, std::memcmp(one->data(), many->data(), size_t(one->width()) * one->height() * 4));
}

TEST_F(RenderTest, ScreenshotShowsTheRunningScene) {
  root->addChild(rect(0, 0, 10, 10, kRed));
  auto shot = screenshot();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->size(), designSize());
  EXPECT_TRUE(near(shot->pixel(5, shot->height() - 5), kRed));
  EXPECT_TRUE(near(shot->pixel(50, 50), kBlack));
  auto path = std::filesystem::temp_directory_path() / "render_shot_test.png";
  std::string err;
  EXPECT_TRUE(saveScreenshot(path.string(), Size{256, 192}, &err)) << err;
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
  engine().runScene(nullptr);
  EXPECT_FALSE(screenshot());
}

}  // namespace
