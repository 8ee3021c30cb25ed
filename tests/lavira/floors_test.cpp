// The floor backdrops: what each builds where, the tables it hands the main layer, and its
// ambient animations on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/lavira/node/Floor1.h"
#include "app/lavira/node/Floor2.h"
#include "engine/actions.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/soft_renderer.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "zk/globals.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"
#include "zk/services.h"

using eng::Vec2;
using lavira::Floor1;
using lavira::Floor2;

namespace {

// pictures() and leaves() split the root's children by this path alone, so a backdrop picture that
// used the same file would be counted as a leaf.
constexpr const char* kLeaf = "common/leaf1.png";
// Turns seconds into engine steps: 12 * kStepsPerSecond is 720 steps, or 12 s on the virtual
// clock.
constexpr int kStepsPerSecond = 60;

// A node that is not a sprite gives an empty string. That differs from kLeaf, so pictures() counts
// such a child as a picture and the size tests then fail on it.
std::string pathOf(const eng::Node& n) {
  auto* s = dynamic_cast<const eng::Sprite*>(&n);
  return s ? s->picturePath() : std::string();
}

// Builds a scene, main layer and scroll root for the backdrops to fill. Tests that cover both
// floors call SetUp() and TearDown() again in their own bodies, on top of the calls the test
// framework makes. SetUp() therefore has to replace a tree that is already there, and TearDown()
// has to bear running twice in a row.
class FloorsTest : public ::testing::Test {
 protected:
  // Placeholders are cached across the suite: making them is most of a build's time.
  static void SetUpTestSuite() { eng::assets().reset(); }
  static void TearDownTestSuite() { eng::assets().reset(); }
  void SetUp() override {
    zk::resetServices();
    eng::files().addSearchPath("src/");
    eng::files().addSearchPath("res/");
    eng::files().setNotFoundNotices(false);  // no art: every picture is a placeholder
    eng::assets().loadManifest();
    // The messages are kept so that tests can check both that nothing was reported and how often
    // something was. SetUp() does not clear the list, so messages from several rounds within one
    // test add up.
    eng::engine().setErrorHook([this](std::string_view m) { errors.emplace_back(m); });

    scene = eng::Node::create();
    layer = std::make_shared<zk::MultistoreyMainLayer>();
    scene->addChild(layer);
    root = eng::Node::create();
    // The root is both the layer's _bg and its child: scrolling goes through the first, while
    // drawing and world positions go through the second.
    layer->_bg = root;
    layer->addChild(root, 0);
    eng::engine().runScene(scene);
    // The floors take no arguments, so this is how they learn which root to build on and which
    // layer to use. Two tests call init again with a null in one place to see how the floors cope.
    zk::OrviTool.init(root, layer.get());
  }
  void TearDown() override {
    eng::touches().reset();
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
    eng::files().reset();
  }

  // The backdrop's own pictures on the root, in drawing order (leaves left out).
  std::vector<eng::Node*> pictures() const {
    std::vector<eng::Node*> out;
    for (auto& c : root->children())
      if (pathOf(*c) != kLeaf) out.push_back(c.get());
    return out;
  }
  // The static_cast holds because pathOf() can return the leaf's path only for a node that is a
  // sprite.
  std::vector<eng::Sprite*> leaves() const {
    std::vector<eng::Sprite*> out;
    for (auto& c : root->children())
      if (pathOf(*c) == kLeaf) out.push_back(static_cast<eng::Sprite*>(c.get()));
    return out;
  }
  // Both path and place must match, since one picture can stand in several places: window/base.png
  // is at x 1271.1 and at x 4137. Look a moving picture up before the first step, because
  // afterwards it may be more than 0.001 from its starting place. Returns null when nothing
  // matches.
  eng::Sprite* picture(const std::string& path, Vec2 at) const {
    for (auto& c : root->children())
      if (pathOf(*c) == path && c->position().distance(at) < 1e-3f) return static_cast<eng::Sprite*>(c.get());
    return nullptr;
  }
  // Keeps the order of the root's child list, which is what the tests of drawing order compare.
  std::vector<std::string> pathsAtZ(int z) const {
    std::vector<std::string> out;
    for (eng::Node* n : pictures())
      if (n->localZOrder() == z) out.push_back(pathOf(*n));
    return out;
  }
  static void steps(int n) {
    for (int i = 0; i < n; ++i) eng::engine().step();
  }

  // The raw pointers that the helpers return own nothing. They last only while the tree holds the
  // node, so fetch them again after another SetUp().
  eng::Node::Ptr scene, root;
  std::shared_ptr<zk::MultistoreyMainLayer> layer;
  std::vector<std::string> errors;
};

// ---------------------------------------------------------------------------------------------
// Pictures

struct PictureCase {
  int floor;
  const char* path;
  int z;
  // `at` is also the key the picture is looked up by, so a misplaced picture shows up as a missing
  // one and not as a wrong position.
  Vec2 at, anchor, scale;
};

TEST_F(FloorsTest, TellingPicturesStandWhereTheTablesPutThem) {
  const PictureCase cases[] = {
      {1, "floor1/background/1.png", -10004, {-12, 89}, {0, 0}, {1, 1}},
      {1, "floor1/background/1_3.png", -10004, {671, -15.7f}, {0, 0}, {1, 1.1f}},
      {1, "floor1/background/ground/2.png", -10005, {679.2f, -7}, {0, 0}, {1, 1.1f}},
      {1, "floor1/background/2_2.png", -10003, {2282.7f, 215.9f}, {0, 0}, {1, 1}},
      {1, "floor1/background/ground/6.png", -10006, {3719.1f, -17.9f}, {0, 0}, {1.335f, 1.4f}},
      {1, "floor1/background/11.png", -10006, {2737.4f, 41.5f}, {0, 0}, {1, 1}},
      {1, "floor1/background/dec/1.png", -10003, {3788.2f, 376.8f}, {0, 0}, {1, 1}},
      {1, "floor1/background/window/1/1.png", -10007, {1266.3f, 490.3f}, {0.5f, 0}, {1.1f, 1.1f}},
      {1, "floor1/background/window/base.png", -10000, {1271.1f, 479.6f}, {0.5f, 0}, {1, 1}},
      {1, "floor1/background/window/base.png", -10000, {4137, 471}, {0.5f, 0}, {0.9f, 0.9f}},
      {2, "floor2/background/screen1/sky.png", -10005, {419.1f, 407.2f}, {0.5f, 0.5f}, {1, 1}},
      {2, "floor2/background/screen1/door.png", -9997, {347.5f, 433.3f}, {0.5f, 0.5f}, {1, 1}},
      {2, "floor2/background/screen1/curtain2.png", -9994, {548.3f, 741}, {0.5f, 1}, {1, 1}},
      {2, "floor2/background/screen2/steer.png", -9999, {2255, 0}, {0, 0}, {1, 1}},
      {2, "floor2/static/window/sky.png", -10005, {1387.9f, 611.2f}, {0.5f, 0.5f}, {1, 1}},
      {2, "floor2/static/stairs/sky.png", -10005, {2396.6f, 542.2f}, {0.5f, 0.5f}, {1, 1}},
      {2, "floor2/background/screen3/steer1.png", -10001, {3497, -95.2f}, {0, 0}, {1, 1}},
      {2, "floor2/background/screen3/shadow.png", -9998, {2710.6f, 457.5f}, {0.5f, 0.5f}, {1, 1}},
      {2, "floor2/background/screen4/flag2.png", -9000, {4901.2f, 694.6f}, {0.5f, 0.5f}, {1, 1}},
  };
  for (int floor : {1, 2}) {
    // A fresh tree for each floor, so that the pictures of one cannot satisfy the rows of the
    // other.
    SetUp();
    if (floor == 1) Floor1().loadNodes();
    else Floor2().loadNodes();
    for (const PictureCase& c : cases) {
      if (c.floor != floor) continue;
      SCOPED_TRACE(c.path);
      eng::Sprite* p = picture(c.path, c.at);
      // A failed ASSERT leaves the test body at once and skips the TearDown() at the end of the
      // round; the framework's own call still cleans up.
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->localZOrder(), c.z);
      EXPECT_EQ(p->anchorPoint(), c.anchor);
      EXPECT_FLOAT_EQ(p->scaleX(), c.scale.x);
      EXPECT_FLOAT_EQ(p->scaleY(), c.scale.y);
    }
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    TearDown();
  }
}

TEST_F(FloorsTest, TreeHangsInTheSecondView) {
  Floor1().loadNodes();
  eng::Sprite* view2 = picture("floor1/background/window/2/1.png", {4137.8f, 493.1f});
  ASSERT_NE(view2, nullptr);
  // The count is asserted before children()[0] is read, as indexing an empty list would be
  // undefined.
  ASSERT_EQ(view2->children().size(), 1u);
  auto& tree = *view2->children()[0];
  EXPECT_EQ(pathOf(tree), "floor1/background/window/2/2.png");
  EXPECT_EQ(tree.position(), Vec2(40, 20));
  EXPECT_EQ(tree.anchorPoint(), Vec2(0.5f, 0));
}

TEST_F(FloorsTest, PicturesOnOneZDrawInTheOrderAdded) {
  Floor1().loadNodes();
  EXPECT_EQ(pathsAtZ(-10006), (std::vector<std::string>{"floor1/background/ground/1.png",
                                                        "floor1/background/ground/7.png",
                                                        "floor1/background/ground/6.png",
                                                        "floor1/background/11.png"}));
  EXPECT_EQ(pathsAtZ(-10004),
            (std::vector<std::string>{"floor1/background/1.png", "floor1/background/1_3.png", "floor1/background/2.png",
                                      "floor1/background/3.png", "floor1/background/4.png", "floor1/background/5.png",
                                      "floor1/background/7.png", "floor1/background/8.png", "floor1/background/9.png"}));
  // The views come first at their z; the leaves fall in front of them.
  std::vector<std::string> back;
  // Walks the root's children directly because pictures() would leave out the leaves, and their
  // place after the views is what is tested here.
  for (auto& c : root->children())
    if (c->localZOrder() == -10007) back.push_back(pathOf(*c));
  // Two views and at least one leaf. This also keeps back[1] and back.begin() + 2 within the list.
  ASSERT_GE(back.size(), 3u);
  EXPECT_EQ(back[0], "floor1/background/window/1/1.png");
  EXPECT_EQ(back[1], "floor1/background/window/2/1.png");
  EXPECT_TRUE(std::all_of(back.begin() + 2, back.end(), [](auto& p) { return p == kLeaf; }));

  // Starts again with an empty root, so the lists below hold nothing from the ground floor.
  SetUp();
  Floor2().loadNodes();
  const std::string s3 = "floor2/background/screen3/", s4 = "floor2/background/screen4/";
  EXPECT_EQ(pathsAtZ(-10002),
            (std::vector<std::string>{s3 + "floor1_1.png", s3 + "floor1_2.png", s3 + "floor2.png", s4 + "wall1.png",
                                      s4 + "wall2.png", s4 + "wall3.png", s4 + "floor1.png", s4 + "floor2.png",
                                      s4 + "flag1.png", s4 + "wallpaper1.png", s4 + "wallpaper2.png"}));
  const std::string s1 = "floor2/background/screen1/";
  EXPECT_EQ(pathsAtZ(-9994), (std::vector<std::string>{s1 + "steer.png", s1 + "curtain1.png", s1 + "curtain2.png",
                                                       s1 + "curtain3.png"}));
  // The cloud is listed twice because two sprites share the one picture.
  EXPECT_EQ(pathsAtZ(-10004), (std::vector<std::string>{s1 + "road.png", s1 + "cloud.png", s1 + "cloud.png"}));
}

TEST_F(FloorsTest, EveryPictureHasItsSizeInTheManifest) {
  for (int floor : {1, 2}) {
    SetUp();
    if (floor == 1) Floor1().loadNodes();
    else Floor2().loadNodes();
    std::vector<eng::Node*> all = pictures();
    // Leaves are not counted, as their number varies from run to run. Adding or removing a
    // backdrop picture means changing this number, and for the ground floor also the 23 in the
    // test without a main layer.
    EXPECT_EQ(all.size(), floor == 1 ? 23u : 40u);
    for (eng::Node* n : all) {
      SCOPED_TRACE(pathOf(*n));
      auto size = eng::assets().pictureSize(pathOf(*n));
      ASSERT_TRUE(size.has_value());
      // A tiled sprite's content size is the rectangle it fills and not the size of its picture,
      // so it is left to the next test.
      if (!dynamic_cast<eng::TiledSprite*>(n)) {
        EXPECT_EQ(n->contentSize(), *size);
      }
    }
    // pictures() leaves the leaf out, so its manifest entry needs a check of its own.
    EXPECT_TRUE(eng::assets().pictureSize(kLeaf).has_value());
    TearDown();
  }
}

TEST_F(FloorsTest, TiledFloorsCoverTheirRectangles) {
  struct Case {
    int floor;
    const char* path;
    int z;
    Vec2 at;
    eng::Size size;
    float scaleY;
  } cases[] = {
      {1, "floor1/background/ground/7.png", -10006, {839.4f, 0}, {3500, 368}, 1},
      {2, "floor2/background/screen2/floor.png", -10000, {760, 0}, {1540, 276}, 1.22f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SetUp();
    if (c.floor == 1) Floor1().loadNodes();
    else Floor2().loadNodes();
    // dynamic_cast passes a null through, so a missing picture and a plain, stretched sprite both
    // fail the next assertion.
    auto* tiled = dynamic_cast<eng::TiledSprite*>(picture(c.path, c.at));
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(tiled->localZOrder(), c.z);
    // The content size is taken before scaling. On the upper floor 276 * 1.22 makes the tiles
    // cover about 336.7 units in height.
    EXPECT_EQ(tiled->contentSize(), c.size);
    EXPECT_EQ(tiled->anchorPoint(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(tiled->scaleY(), c.scaleY);
    // The picture repeats rather than stretching over the rectangle.
    auto tile = eng::assets().pictureSize(c.path);
    ASSERT_TRUE(tile);
    // With a tile narrower than the rectangle, filling the width takes more than one copy.
    EXPECT_LT(tile->width, c.size.width);
    TearDown();
  }
}

// ---------------------------------------------------------------------------------------------
// Tables for the main layer

TEST_F(FloorsTest, WalkablePolygonsRunFromFrontLeftToFrontRight) {
  struct Case {
    std::vector<Vec2> poly;
    size_t count;
    Vec2 first, last, sample;
    size_t sampleIndex;
  } cases[] = {
      {Floor1().getFloorEdgePos(), 37, {-51, 4}, {5055, 4}, {4072, 72}, 29},
      {Floor2().getFloorEdgePos(), 39, {0, 19}, {4799, 19}, {2244, 96}, 18},
  };
  for (auto& c : cases) {
    // Asserted first, because front(), back() and the sample index (29 of 37, 18 of 39) are valid
    // only on a list of the expected length.
    ASSERT_EQ(c.poly.size(), c.count);
    EXPECT_EQ(c.poly.front(), c.first);
    EXPECT_EQ(c.poly.back(), c.last);
    EXPECT_EQ(c.poly[c.sampleIndex], c.sample);
    // The first and last points share one y, 4 on the ground floor and 19 on the upper, so the
    // edge that closes the polygon is level. No point may lie below it.
    for (Vec2 p : c.poly) EXPECT_GE(p.y, c.first.y);  // the closing edge is the front
  }
}

TEST_F(FloorsTest, TablesAreNewListsOnEveryCall) {
  Floor2 floor;
  auto a = floor.getFloorEdgePos();
  auto b = floor.getFloorEdgePos();
  EXPECT_EQ(a, b);
  // Changes both a value and the length of one copy. If the floor handed out shared storage, the
  // next call would show either change.
  a[0] = {999, 999};
  a.pop_back();
  EXPECT_EQ(floor.getFloorEdgePos(), b);

  auto r1 = floor.getBufferInfo();
  // The records get the same treatment: the zeroed offset must not turn up in the list fetched
  // next.
  r1[0].offset = {0, 0};
  ASSERT_EQ(floor.getBufferInfo().size(), 2u);
  EXPECT_EQ(floor.getBufferInfo()[0].offset, Vec2(78, -16));
}

TEST_F(FloorsTest, BothFloorsGiveTheSameBufferScreens) {
  for (const auto& records : {Floor1().getBufferInfo(), Floor2().getBufferInfo()}) {
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].offset, Vec2(78, -16));
    EXPECT_FLOAT_EQ(records[0].scaleNum, 1);
    EXPECT_EQ(records[0].zorder, -8000);
    EXPECT_EQ(records[1].offset, Vec2(-95, 7.3f));
    EXPECT_FLOAT_EQ(records[1].scaleNum, 1.01f);
    EXPECT_EQ(records[1].zorder, -8000);
  }
}

// ---------------------------------------------------------------------------------------------
// Ambient animations

// The first step count at which `value` is `target`; -1 when never.
int firstStepAt(const std::vector<float>& value, float target) {
  // The lists hold the value before the first step at index 0, so the index found equals the
  // number of steps taken. The target has to be met within 0.001 on some step; a value that jumps
  // past it between two steps is not found.
  for (size_t k = 0; k < value.size(); ++k)
    if (std::fabs(value[k] - target) < 1e-3f) return int(k);
  // Callers check the result against the step counts they allow before using it as an index, so -1
  // stops the test there.
  return -1;
}

// One swing runs 0, -2, 0, 2, 0 degrees, and the height shrinks to 0.95 at both extremes. The test
// measures the length t of the first quarter and then expects the rest at multiples of t.
TEST_F(FloorsTest, TreeSwaysBetweenItsAnglesInFourEqualSteps) {
  Floor1().loadNodes();
  eng::Node* tree = picture("floor1/background/window/2/1.png", {4137.8f, 493.1f})->children()[0].get();
  std::vector<float> rot{tree->rotation()}, sy{tree->scaleY()};
  // 720 steps hold at least two and a half swings, as the longest is 4 * 72 = 288 steps.
  for (int k = 0; k < 12 * kStepsPerSecond; ++k) {
    eng::engine().step();
    rot.push_back(tree->rotation());
    sy.push_back(tree->scaleY());
    ASSERT_LE(std::fabs(tree->rotation()), 2 + 1e-4f);
    ASSERT_GE(tree->scaleY(), 0.95f - 1e-5f);
    ASSERT_LE(tree->scaleY(), 1 + 1e-5f);
    ASSERT_FLOAT_EQ(tree->scaleX(), 1);
  }
  const int t = firstStepAt(rot, -2);
  // A quarter may last 1, 1.1 or 1.2 s, which is 60, 66 or 72 steps. Any other count means the
  // timing has changed.
  ASSERT_TRUE(t == 60 || t == 66 || t == 72) << t;
  EXPECT_NEAR(sy[t], 0.95f, 1e-4f);
  EXPECT_NEAR(rot[2 * t], 0, 1e-3f);
  EXPECT_NEAR(sy[2 * t], 1, 1e-4f);
  EXPECT_NEAR(rot[3 * t], 2, 1e-3f);
  EXPECT_NEAR(sy[3 * t], 0.95f, 1e-4f);
  EXPECT_NEAR(rot[4 * t], 0, 1e-3f);
  // Compares each sample with the one a full swing later, which catches drift or a jump where the
  // loop starts over. With t = 72 that is 721 - 288 = 433 pairs.
  for (size_t k = 0; k + 4 * t < rot.size(); ++k) ASSERT_NEAR(rot[k], rot[k + 4 * t], 1e-3f) << k;
}

// The skew goes 2, -2, 1, -1 and then 2 again, while the height alternates between 0.98 and 1.
// Each curtain gets its own t, since the three need not move at the same pace.
TEST_F(FloorsTest, CurtainsBreatheFromTheirRails) {
  Floor2().loadNodes();
  std::vector<eng::Node*> curtains;
  for (eng::Node* n : pictures())
    if (pathOf(*n).find("curtain") != std::string::npos) curtains.push_back(n);
  ASSERT_EQ(curtains.size(), 3u);
  std::vector<std::vector<float>> skew(3), sy(3);
  for (int k = 0; k <= 12 * kStepsPerSecond; ++k) {
    // Round 0 records the state before any step, which keeps index and step count equal as
    // firstStepAt() needs.
    if (k) eng::engine().step();
    for (size_t i = 0; i < 3; ++i) {
      skew[i].push_back(curtains[i]->skewX());
      sy[i].push_back(curtains[i]->scaleY());
      ASSERT_FLOAT_EQ(curtains[i]->skewY(), 0);
      ASSERT_NEAR(curtains[i]->scaleX(), 1, 1e-5f);
    }
  }
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const int t = firstStepAt(skew[i], 2);
    ASSERT_TRUE(t == 60 || t == 66 || t == 72) << t;
    EXPECT_NEAR(sy[i][t], 0.98f, 1e-4f);
    EXPECT_NEAR(skew[i][2 * t], -2, 1e-3f);
    EXPECT_NEAR(sy[i][2 * t], 1, 1e-4f);
    EXPECT_NEAR(skew[i][3 * t], 1, 1e-3f);
    EXPECT_NEAR(sy[i][3 * t], 0.98f, 1e-4f);
    EXPECT_NEAR(skew[i][4 * t], -1, 1e-3f);
    EXPECT_NEAR(skew[i][5 * t], 2, 1e-3f);  // the next round
    EXPECT_EQ(curtains[i]->anchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(curtains[i]->position(), Vec2(curtains[i]->position().x, 741));  // sways in place
  }
}

// Calls breathing2 directly with a size other than 1, which the curtains do not cover.
TEST_F(FloorsTest, BreathingKeepsTheGivenSizeAndIgnoresAMissingNode) {
  auto node = eng::Sprite::create();
  root->addChild(node);
  Floor2::breathing2(node.get(), 0.8f);
  std::vector<float> skew{node->skewX()}, sx{node->scaleX()}, sy{node->scaleY()};
  for (int k = 0; k < 5 * kStepsPerSecond; ++k) {
    eng::engine().step();
    skew.push_back(node->skewX());
    sx.push_back(node->scaleX());
    sy.push_back(node->scaleY());
  }
  const int t = firstStepAt(skew, 2);
  ASSERT_TRUE(t == 60 || t == 66 || t == 72) << t;
  EXPECT_NEAR(sx[t], 0.8f, 1e-5f);
  // The dip is a fixed 0.02 taken off the size, 0.8 - 0.02 = 0.78. Multiplying by 0.98 would give
  // 0.784 and fail this tolerance.
  EXPECT_NEAR(sy[t], 0.78f, 1e-5f);
  EXPECT_NEAR(sy[2 * t], 0.8f, 1e-5f);

  // Once with the default size and once with a given one; neither may crash or report an error.
  Floor2::breathing2(nullptr);
  Floor2::breathing2(nullptr, 2);
  EXPECT_TRUE(errors.empty());
}

TEST_F(FloorsTest, CloudsDriftAndComeBackEveryFortySeconds) {
  Floor2().loadNodes();
  std::vector<eng::Node*> clouds;
  for (eng::Node* n : pictures())
    if (pathOf(*n) == "floor2/background/screen1/cloud.png") clouds.push_back(n);
  ASSERT_EQ(clouds.size(), 2u);
  EXPECT_EQ(clouds[0]->position(), Vec2(75.7f, 508.6f));
  EXPECT_EQ(clouds[1]->position(), Vec2(499.6f, 599.0f));
  std::vector<Vec2> start;
  std::vector<float> s;
  for (eng::Node* c : clouds) {
    start.push_back(c->position());
    s.push_back(c->scaleX());
    // Rounds instead of truncating, since a float such as 1.1 times 10 may come out just under 11.
    // The start scale must be one of 1.0, 1.1, 1.2 or 1.3.
    const int tenths = int(std::lround(c->scaleX() * 10));
    EXPECT_TRUE(tenths >= 10 && tenths <= 13) << c->scaleX();
    EXPECT_NEAR(c->scaleX(), tenths / 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(c->scaleY(), c->scaleX());
  }
  // Offsets count from where the cloud started and scales are multiples of its own starting scale,
  // so one set of expectations fits both clouds.
  auto expectAt = [&](size_t i, Vec2 offset, float scale) {
    EXPECT_NEAR(clouds[i]->position().x, start[i].x + offset.x, 0.01f);
    EXPECT_NEAR(clouds[i]->position().y, start[i].y + offset.y, 0.01f);
    EXPECT_NEAR(clouds[i]->scaleX(), scale * s[i], 1e-4f);
  };
  // 80 seconds make two full rounds of 40, so every checkpoint is met twice: second 50 gives 50 %
  // 40 = 10 and must look like second 10.
  for (int second = 1; second <= 80; ++second) {
    for (int k = 0; k < kStepsPerSecond; ++k) {
      eng::engine().step();
      for (size_t i = 0; i < 2; ++i) {
        ASSERT_GE(clouds[i]->position().x, start[i].x - 40 - 2.1f);
        ASSERT_LE(clouds[i]->position().x, start[i].x + 40 + 2.1f);
      }
    }
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(testing::Message() << "cloud " << i << " at " << second << " s");
      if (second % 40 == 10) expectAt(i, {-40, -10}, 1);
      if (second % 40 == 30) expectAt(i, {40, 10}, 0.9f);
      // The cloud is back in place but at 0.95 of its first scale, halfway between the 0.9 at
      // second 30 and the 1 at second 10. Later rounds thus begin slightly smaller than the first.
      if (second % 40 == 0) expectAt(i, {0, 0}, 0.95f);
    }
  }
}

// Follows every leaf on the root: where it started, how far it fell, how long it lived.
struct LeafWatch {
  struct Leaf {
    // Weak, so that watching a leaf does not keep it alive and its disappearance can be noticed.
    std::weak_ptr<eng::Node> node;
    Vec2 start;
    // The time of the first look that saw the leaf. It is exact to a step only if look() is called
    // after every step.
    double born;
    // Stays empty while the leaf is on the root, so leaves still falling at the end can be told
    // from finished ones.
    std::optional<double> gone;
    // The smallest x and the smallest y are kept separately and may come from different moments.
    // Both begin at 0, so a move to the right or upwards leaves no trace.
    Vec2 lowest;  // the furthest offset from the start seen
  };
  // Keyed by id and not by address, because memory freed by one leaf may be used again for a later
  // one.
  std::map<uint64_t, Leaf> seen;
  size_t most = 0;
  std::vector<size_t> batches;  // leaves made at each look that found new ones

  void look(const std::vector<eng::Sprite*>& now) {
    const double t = eng::engine().now();
    size_t fresh = 0;
    for (eng::Sprite* s : now) {
      // try_emplace leaves an entry that already exists untouched, so start and born keep the
      // values of the first look.
      auto [it, added] = seen.try_emplace(s->id(), Leaf{s->weak_from_this(), s->position(), t, {}, {}});
      if (added) ++fresh;
      Vec2 off = s->position() - it->second.start;
      it->second.lowest = {std::min(it->second.lowest.x, off.x), std::min(it->second.lowest.y, off.y)};
    }
    // Looks without new leaves add nothing, so the length of the list is the number of times the
    // timer has dropped leaves.
    if (fresh) batches.push_back(fresh);
    // expired() is tested first, so lock() cannot give null on the right. A leaf that still exists
    // but has left its parent also counts as gone, and the time is written only once.
    for (auto& [id, leaf] : seen)
      if (!leaf.gone && (leaf.node.expired() || !leaf.node.lock()->parent())) leaf.gone = t;
    most = std::max(most, now.size());
  }
};

TEST_F(FloorsTest, GroundFloorLeavesFallPastBothWindows) {
  Floor1().loadNodes();
  // The timer runs on a node of the main layer, not on the root.
  EXPECT_EQ(root->runningActionCount(), 0u);
  size_t hosts = 0;
  // Finds the timer's host by its one running action, since the layer may have other children.
  for (auto& c : layer->children())
    if (c != root && c->runningActionCount() == 1) ++hosts;
  EXPECT_EQ(hosts, 1u);

  const std::vector<eng::Sprite*> first = leaves();
  ASSERT_GE(first.size(), 2u);  // made at once: 1 or 2 for each window
  ASSERT_LE(first.size(), 4u);
  for (eng::Sprite* l : first) {
    EXPECT_EQ(l->opacity(), 50);
    EXPECT_EQ(l->localZOrder(), -10007);
  }

  LeafWatch watch;
  watch.look(leaves());
  for (int k = 0; k < 20 * kStepsPerSecond; ++k) {
    eng::engine().step();
    watch.look(leaves());
  }
  // 20 s at one batch every 0.5 s is 40, and the batch made at once brings it to 41.
  EXPECT_EQ(watch.batches.size(), 41u);  // at once, then every 0.5 s
  for (size_t b : watch.batches) {
    EXPECT_GE(b, 2u);
    EXPECT_LE(b, 4u);
  }
  // A leaf lives at most about 6.12 s, and 6.12 / 0.5 = 12.24, so no more than 13 batches overlap.
  // At 4 leaves each that makes 52.
  EXPECT_LE(watch.most, 52u);
  size_t ended = 0;
  for (auto& [id, leaf] : watch.seen) {
    // Above one of the two views, 10 to 30 above its top (bottom + 200 unscaled).
    const bool overView1 = std::fabs(leaf.start.x - 1266.3f) <= 144.01f && leaf.start.y >= 700.3f - 1e-3f &&
                           leaf.start.y <= 720.3f + 1e-3f;
    // The second view's bottom is at 493.1, so leaves start between 493.1 + 200 + 10 = 703.1 and
    // 493.1 + 200 + 30 = 723.1.
    const bool overView2 = std::fabs(leaf.start.x - 4137.8f) <= 144.01f && leaf.start.y >= 703.1f - 1e-3f &&
                           leaf.start.y <= 723.1f + 1e-3f;
    EXPECT_TRUE(overView1 || overView2) << leaf.start;
    EXPECT_GE(leaf.lowest.x, -300 - 1e-2f);
    EXPECT_GE(leaf.lowest.y, -(768 + 200) - 1e-2f);
    if (leaf.gone) {
      ++ended;
      const double life = *leaf.gone - leaf.born;
      EXPECT_GE(life, 2.12 - 1e-6);
      // Removal is noticed at the look after a step, so a life may seem up to one step longer than
      // it was.
      EXPECT_LE(life, 6.12 + 1.0 / 60 + 1e-6);
      EXPECT_LE(leaf.lowest.y, -390);  // it fell (nearly) the whole way before it went
    }
  }
  // Keeps the checks on finished leaves from passing on an almost empty set. Batches from the
  // first 13.5 s have all ended by 20 s: 28 batches of at least 2 make 56.
  EXPECT_GT(ended, 40u);
}

TEST_F(FloorsTest, UpperFloorLeavesStartAboveTheVisibleTopWhereverTheFloorIsScrolled) {
  // The scale that fits the floor's height to a screen 768 high, the same factor the starting
  // places are turned back with below.
  const float s = 768.0f / lavira::Main::kFloorHeight;
  root->setScale(s);
  root->setPosition(-300, 0);
  Floor2().loadNodes();
  EXPECT_EQ(root->runningActionCount(), 1u);  // the timer runs on the root itself

  LeafWatch watch;
  watch.look(leaves());
  for (int k = 0; k < 12 * kStepsPerSecond; ++k) {
    // Set before the 361st step, so leaves dropped from then on must follow the new scroll
    // position.
    if (k == 6 * kStepsPerSecond) root->setPosition(-3500, 0);  // scrolled meanwhile
    eng::engine().step();
    watch.look(leaves());
  }
  EXPECT_EQ(watch.batches.size(), 25u);
  for (size_t b : watch.batches) {
    EXPECT_GE(b, 1u);
    EXPECT_LE(b, 3u);
  }
  // The same 13 overlapping batches as on the ground floor, here with at most 3 leaves each: 39.
  EXPECT_LE(watch.most, 39u);
  size_t afterScroll = 0;
  for (auto& [id, leaf] : watch.seen) {
    // A leaf first seen at exactly 6 s was made before the scroll, so the bound includes that
    // moment, with a little slack for rounding.
    const float scrollX = leaf.born < 6.0 + 1e-9 ? -300.0f : -3500.0f;
    // From floor to screen: scale first, then add the scroll. With the height at 744 the scale is
    // 768 / 744, so floor x 775 becomes 800, and 500 on screen after a scroll of -300. The root's
    // y is 0 throughout, so y needs only the scale.
    Vec2 screen{leaf.start.x * s + scrollX, leaf.start.y * s};
    EXPECT_GE(screen.x, -20 - 1e-2f);
    EXPECT_LE(screen.x, 1024 + 1e-2f);
    EXPECT_GE(screen.y, 768 - 1e-2f);
    EXPECT_LE(screen.y, 788 + 1e-2f);
    EXPECT_GE(leaf.lowest.x, -700 - 1e-2f);
    if (scrollX < -1000) ++afterScroll;
  }
  // Without leaves made after the scroll, the checks above would say nothing about it.
  EXPECT_GT(afterScroll, 0u);
  for (eng::Sprite* l : leaves()) EXPECT_EQ(l->localZOrder(), -10003);
}

TEST_F(FloorsTest, LeafTimerSharesTheRootWithOtherLists) {
  Floor2().loadNodes();
  // The move takes 1.6 s and the test runs for 2 s, so the move has ended and only the leaf timer
  // should still be running on the root.
  root->line({{"moveBy", 1.6, Vec2{0, -lavira::Main::kFloorHeight}}});
  const size_t before = leaves().size();
  steps(2 * kStepsPerSecond);
  EXPECT_NEAR(root->position().y, -lavira::Main::kFloorHeight, 1e-2f);
  EXPECT_EQ(root->runningActionCount(), 1u);
  EXPECT_GT(leaves().size(), before);
}

// ---------------------------------------------------------------------------------------------
// Touch and bad input

TEST_F(FloorsTest, UpperFloorTouchBindingLeavesScrollingToTheMainLayer) {
  // Leaves room to scroll left; the drag below needs only 200 of it.
  layer->minX = -4000;
  Floor2().loadNodes();
  layer->bindTouch();
  eng::touches().began(0, {600, 300});
  eng::touches().moved(0, {400, 300});
  eng::touches().ended(0, {400, 300});
  // The root follows the finger one to one: 400 - 600 = -200.
  EXPECT_FLOAT_EQ(root->position().x, -200);
}

TEST_F(FloorsTest, WithoutAScrollRootNothingIsBuilt) {
  zk::OrviTool.init(nullptr, layer.get());
  Floor1().loadNodes();
  Floor2().loadNodes();
  EXPECT_TRUE(root->children().empty());
  // One report from each floor; neither may stop the other from being tried.
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(FloorsTest, GroundFloorWithoutAMainLayerBuildsButDropsNoLeaves) {
  zk::OrviTool.init(root, nullptr);
  Floor1().loadNodes();
  EXPECT_EQ(pictures().size(), 23u);
  // One second spans two turns of a timer that runs every 0.5 s, so a timer started in spite of
  // the missing layer would show.
  steps(kStepsPerSecond);
  EXPECT_TRUE(leaves().empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("leaf"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// What the child sees

// The whole floor, 5050 by 744, is covered: walls meet walls and floors meet walls. The upper
// floor's stairway above the bathroom floor is left to the stairs object's own pictures.
TEST_F(FloorsTest, BackdropLeavesNoGapInTheFloor) {
  const eng::Rect stairway{2269, 322, 331, 422};
  for (int floor : {1, 2}) {
    SCOPED_TRACE(floor);
    SetUp();
    if (floor == 1) Floor1().loadNodes();
    else Floor2().loadNodes();
    // Half a unit a pixel, on two grids a quarter unit apart, so that slivers show too.
    for (float shift : {0.0f, 0.25f}) {
      const eng::Rect area{shift, shift, 5050, lavira::Main::kFloorHeight};
      // 5050 by 744 units on 2525 by 372 pixels makes each pixel 2 units wide and high.
      auto img = eng::renderToImage(*root, area, {2525, 372});
      ASSERT_NE(img, nullptr);
      int gaps = 0;
      Vec2 firstGap;
      for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x) {
          // The centre of the pixel in floor units. Image rows run down while floor y runs up, so
          // with no shift pixel (0, 0) is the point (1, 743).
          Vec2 p{area.minX() + (x + 0.5f) * 2, area.maxY() - (y + 0.5f) * 2};
          if (img->alphaAt(x, y) == 255 || (floor == 2 && stairway.contains(p))) continue;
          // The increment yields the old count, so only the first gap is stored for the message.
          if (!gaps++) firstGap = p;
        }
      EXPECT_EQ(gaps, 0) << "first at " << firstGap;
    }
    TearDown();
  }
}

// Straight colour at a floor point of an image rendered 1:1 from `area`.
eng::Color4B at(const eng::Image& img, const eng::Rect& area, Vec2 p) {
  // Rows are counted from the top of the area. For the area from (1100, 450) with size 350 by 294,
  // the point (1160, 530) is column 60 and row 744 - 530 = 214.
  return img.pixel(int(p.x - area.minX()), int(area.maxY() - p.y));
}

TEST_F(FloorsTest, WindowHolesShowTheViewBehindTheWall) {
  struct Case {
    int floor;
    eng::Rect area;
    Vec2 inWindow, onWall;
  } cases[] = {
      // Ground floor: the first window in wall 2, the second in wall 7 (the tree stands left).
      {1, {1100, 450, 350, 294}, {1160, 530}, {1000, 600}},
      {1, {3950, 450, 350, 294}, {4230, 530}, {3900, 600}},
      // Upper floor: the bedroom window, and the balcony wall's opening.
      {2, {1200, 480, 380, 264}, {1260, 530}, {1100, 600}},
      {2, {400, 300, 380, 444}, {700, 420}, {600, 330}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "floor " << c.floor << " window at " << c.inWindow);
    SetUp();
    if (c.floor == 1) Floor1().loadNodes();
    else Floor2().loadNodes();
    // leaves() returns its own list, so taking nodes off the root does not disturb this loop.
    for (eng::Sprite* l : leaves()) l->removeFromParent();  // nothing falls past the sample points
    // An image as large as the area gives one pixel to a unit, which at() relies on.
    auto img = eng::renderToImage(*root, c.area, c.area.size);
    ASSERT_NE(img, nullptr);
    eng::Color4B view = at(*img, c.area, c.inWindow), wall = at(*img, c.area, c.onWall);
    // A hole with nothing behind it would not be opaque, and a difference in colour alone would
    // not reveal that.
    EXPECT_EQ(view.a, 255);
    // Drawn or placeholder, the view behind is another colour than the wall round the opening.
    const int apart = std::abs(view.r - wall.r) + std::abs(view.g - wall.g) + std::abs(view.b - wall.b);
    // The sum of the three channel differences, so a moderate change in several channels counts as
    // much as a strong one in a single channel: 20 + 20 + 21 = 61 is enough.
    EXPECT_GT(apart, 60) << "view " << int(view.r) << "," << int(view.g) << "," << int(view.b) << " wall "
                         << int(wall.r) << "," << int(wall.g) << "," << int(wall.b);
    TearDown();
  }
}

}  // namespace
