/*
 * Checks the helpers that game scenes call for anchors, position limits, paths, touches,
 * screenshots and short effects, and the manager that switches scenes. Geometry is tested by
 * comparing points before and after a call, on nodes that are rotated, scaled, mirrored and skewed
 * inside a transformed parent. Timed effects and scene changes are driven by advancing the engine
 * clock by hand. Reported errors are collected through a hook and counted. The scene tests write
 * construction and lifecycle calls into one shared log, because their order is what matters there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/image.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "zk/globals.h"
#include "zk/scene_manager.h"
#include "zk/services.h"
#include "zk/tool.h"

using eng::Vec2;
using zk::Tool;

namespace {

// The tolerance absorbs float rounding from chained rotations and scales.
void expectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, tol) << a << " vs " << b;
}

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zk::resetServices();
    errors.clear();
    eng::engine().setErrorHook([this](std::string_view m) { errors.emplace_back(m); });
  }
  void TearDown() override {
    // Listeners go first, then the scene, and last the removals still queued, so that no node of
    // this test stays in the engine for the next one.
    eng::touches().reset();
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
  }
  std::vector<std::string> errors;
};

// A node in a transformed parent, so that "parent space" and "world" differ.
struct Placed {
  // Both pointers are kept, so the parent lives as long as the test works with the node's world
  // position.
  eng::Node::Ptr parent, node;
};
Placed placed(float rotation, float sx, float sy, float skewX) {
  Placed p;
  p.parent = eng::Node::create();
  p.parent->setPosition(40, -20).setScale(1.5f).setRotation(-30);
  p.node = eng::Node::create();
  p.node->setContentSize({100, 60});
  p.node->setAnchorPoint({0.5f, 0.5f});
  p.node->setPosition(200, 120).setRotation(rotation).setScale(sx, sy).setSkewX(skewX);
  p.parent->addChild(p.node);
  return p;
}

struct Shape {
  float rotation, sx, sy, skewX;
};
// Besides plain rotation these cover uneven scale, mirroring by a negative sx, and skew. With the
// six anchors below they make 30 combinations.
const Shape kShapes[] = {{0, 1, 1, 0}, {37, 1, 1, 0}, {-120, 2, 0.5f, 0}, {15, -1, 1.3f, 0}, {60, 0.7f, 0.7f, 20}};
const Vec2 kAnchors[] = {{0, 0}, {0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {1, 1}, {0.25f, 0.8f}};

// Changing an anchor alone would shift the picture, so changeAnchorP has to move the position to
// make up for it. Comparing all four corners in world space also catches a wrong rotation or
// scale, which one point could miss.
TEST_F(ToolTest, ChangeAnchorKeepsEveryCornerInPlaceOnScreen) {
  for (const Shape& s : kShapes) {
    for (Vec2 a : kAnchors) {
      auto p = placed(s.rotation, s.sx, s.sy, s.skewX);
      const Vec2 corners[] = {{0, 0}, {100, 0}, {0, 60}, {100, 60}};
      std::vector<Vec2> before;
      for (Vec2 c : corners) before.push_back(p.node->convertToWorldSpace(c));
      Tool.changeAnchorP(p.node.get(), a);
      EXPECT_EQ(p.node->anchorPoint(), a);
      for (size_t i = 0; i < 4; ++i) expectNear(p.node->convertToWorldSpace(corners[i]), before[i]);
    }
  }
  Tool.changeAnchorP(nullptr, {0, 0});  // harmless
}

TEST_F(ToolTest, AnchorOffsetTakesTheNamedPointToThePosition) {
  // Known value: a 100 x 60 node at scale 2 centred on (200, 120): its bottom centre lies 60
  // below the position, so the offset toward (0.5, 0) is (0, 60).
  auto n = eng::Node::create();
  n->setContentSize({100, 60});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(200, 120).setScale(2);
  // Half the height at scale 2 is 30 * 2 = 60. For the corner (0, 0) half the width joins in, 50 *
  // 2 = 100, giving (100, 60). The current anchor needs no offset.
  expectNear(Tool.getChangeAnchorOffset(n.get(), {0.5f, 0}), {0, 60});
  expectNear(Tool.getChangeAnchorOffset(n.get(), {0.5f, 1}), {0, -60});
  expectNear(Tool.getChangeAnchorOffset(n.get(), {0, 0}), {100, 60});
  expectNear(Tool.getChangeAnchorOffset(n.get(), {0.5f, 0.5f}), {0, 0});

  // The drop formula: the point P plus the offset, as position, puts the anchor's point on P.
  const Vec2 target{321, -45};
  for (const Shape& s : kShapes) {
    for (Vec2 a : kAnchors) {
      auto p = placed(s.rotation, s.sx, s.sy, s.skewX);
      // For the node above, with offset (0, 60), the position would become (321, 15), which puts
      // its bottom centre on (321, -45). The target is in the parent's space, hence the check
      // through nodeToParentTransform and not world space.
      p.node->setPosition(target + Tool.getChangeAnchorOffset(p.node.get(), a));
      Vec2 named = p.node->nodeToParentTransform().apply({a.x * 100, a.y * 60});
      expectNear(named, target);
    }
  }
}

TEST_F(ToolTest, LimitNodePosClampsOnlyTheGivenBounds) {
  using O = std::optional<float>;
  struct Case {
    Vec2 in;
    O minX, maxX, minY, maxY;
    Vec2 out;
  };
  const Case cases[] = {
      {{5, 5}, 10, 20, 0, 100, {10, 5}},
      {{25, 150}, 10, 20, 0, 100, {20, 100}},
      {{-50, -50}, std::nullopt, 20, std::nullopt, 100, {-50, -50}},
      {{50, 50}, std::nullopt, 20, std::nullopt, std::nullopt, {20, 50}},
      {{50, 50}, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {50, 50}},
      {{50, 10}, std::nullopt, std::nullopt, 32.5f, 84, {50, 32.5f}},
      // Crossing bounds (min above max): the max wins.
      {{0, 0}, 228.5f, 228, std::nullopt, std::nullopt, {228, 0}},
      {{500, 0}, 228.5f, 228, std::nullopt, std::nullopt, {228, 0}},
  };
  for (const Case& c : cases) {
    Vec2 p = c.in;
    // The point is changed in place. A missing bound leaves its side open. With min 228.5 and max
    // 228, x = 0 is raised to 228.5 and then cut to 228, so the result does not depend on where
    // the point came from.
    Tool.limitNodePos(p, c.minX, c.maxX, c.minY, c.maxY);
    EXPECT_EQ(p, c.out) << "from " << c.in;
  }
}

TEST_F(ToolTest, CreateParticleByNameAddsItToTheParent) {
  eng::files().reset();
  eng::files().addSearchPath("res/");
  eng::assets().reset();
  auto parent = eng::Node::create();
  auto ps = Tool.createParticle("sparkle", parent.get(), 7);
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->parent(), parent.get());
  EXPECT_EQ(ps->localZOrder(), 7);
  // A failed load gives null and must not leave a half-made child behind, which the child count
  // below confirms.
  EXPECT_EQ(Tool.createParticle("no-such-effect", parent.get()), nullptr);
  EXPECT_EQ(parent->children().size(), 1u);
  eng::files().reset();
  eng::assets().reset();
}

TEST_F(ToolTest, SmallHelpers) {
  // Parts are joined with exactly one slash, whether both, one or neither side brings it. A slash
  // at the very end is kept, and an empty part adds none.
  EXPECT_EQ(zk::PH.combine("/data/photos", "/lvCake/"), "/data/photos/lvCake/");
  EXPECT_EQ(zk::PH.combine("/data/photos/", "lvCake/", "3.png"), "/data/photos/lvCake/3.png");
  EXPECT_EQ(zk::PH.combine("", "a.png"), "a.png");
  EXPECT_EQ(zk::PH.combine("dir", ""), "dir");
  EXPECT_FLOAT_EQ(zk::PT.distance({0, 0}, {3, 4}), 5);

  // Direction angles: the slope of the movement, either way along it.
  struct A {
    Vec2 from, to;
    float deg;
  };
  // Opposite movements share an angle: (10, 10) and (-10, -10) both give 45. Vertical movement
  // gives 90 in either direction, and no movement gives 0 instead of an undefined slope.
  for (const A& c : {A{{0, 0}, {10, 0}, 0}, A{{0, 0}, {-10, 0}, 0}, A{{0, 0}, {10, 10}, 45}, A{{0, 0}, {-10, -10}, 45},
                     A{{0, 0}, {-10, 10}, -45}, A{{5, 5}, {5, -5}, 90}, A{{5, 5}, {5, 9}, 90}, A{{1, 1}, {1, 1}, 0}})
    EXPECT_NEAR(zk::UPoint::quadAngle(c.from, c.to), c.deg, 1e-4) << c.from << " -> " << c.to;

  auto a = eng::Node::create(), b = eng::Node::create();
  a->setContentSize({10, 10});
  b->setContentSize({10, 10});
  // At (9, 9) the two 10 x 10 boxes overlap by one unit; at x = 11 a gap of one unit separates
  // them.
  b->setPosition(9, 9);
  EXPECT_TRUE(zk::ND.detectCollision(a.get(), b.get()));
  b->setPosition(11, 0);
  EXPECT_FALSE(zk::ND.detectCollision(a.get(), b.get()));
  EXPECT_FALSE(zk::ND.detectCollision(a.get(), nullptr));

  zk::V.set({800, 600});
  EXPECT_EQ(zk::V.w_2, 400);
  EXPECT_EQ(eng::designSize(), (eng::Size{800, 600}));
  // A width of 0 is rejected as a whole, so the earlier size stays in force and one error is
  // reported.
  zk::V.set({0, 600});  // refused, reported
  EXPECT_EQ(zk::V.w, 800);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ToolTest, TouchAlphaFollowsThePicturesTransparentPixels) {
  // Left half opaque, right half clear.
  auto img = eng::Image::create(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) img->setPixel(x, y, {255, 0, 0, 255});
  auto s = eng::Sprite::create(img);
  s->setPosition(100, 100);  // centred: covers x 90..110
  // The answer is true where a touch should pass through. x = 95 is picture column 5, which is
  // opaque; 105 is column 15, which is clear. Points outside the picture and a null sprite also
  // count as transparent.
  EXPECT_FALSE(zk::TH.isTouchAlpha(s.get(), {95, 100}));
  EXPECT_TRUE(zk::TH.isTouchAlpha(s.get(), {105, 100}));
  EXPECT_TRUE(zk::TH.isTouchAlpha(s.get(), {200, 100}));
  EXPECT_TRUE(zk::TH.isTouchAlpha(nullptr, {95, 100}));
}

TEST_F(ToolTest, LimitRectMoveBringsTheNodeBackOnScreen) {
  auto parent = eng::Node::create();
  parent->setPosition(100, 0).setScale(2);
  auto n = eng::Node::create();
  n->setContentSize({50, 20});
  n->setAnchorPoint({0.5f, 0.5f});
  parent->addChild(n);
  n->setPosition(470, 10);  // world x 990 ± 50, y 20 ± 20: sticks out on the right
  // The right edge is at 100 + 2 * 470 + 50 = 1090 in the world, 66 too far. Because the parent is
  // scaled by 2, the node's own x has to change by 33, to 437; applying the world distance
  // directly would overshoot.
  zk::si::Tool.limitRectMove(n.get());
  eng::Rect box = n->worldBoundingBox();
  EXPECT_NEAR(box.maxX(), 1024, 1e-3);
  EXPECT_GE(box.minY(), -1e-3);
  // Now the box lies at -150 to -50 in x and -220 to -180 in y, off both the left and the lower
  // side, so both axes need correcting in one call.
  n->setPosition(-100, -100);
  zk::si::Tool.limitRectMove(n.get());
  box = n->worldBoundingBox();
  EXPECT_NEAR(box.minX(), 0, 1e-3);
  EXPECT_NEAR(box.minY(), 0, 1e-3);
}

TEST_F(ToolTest, ShotWritesThePictureAndTheNextLoadSeesTheNewOne) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("zkhelpers-shot-" + std::to_string(::getpid()));
  // Starting without the folder also shows that shot() creates the missing directories.
  fs::remove_all(dir);
  const std::string path = (dir / "lvCake" / "2.png").string();

  auto parent = eng::Node::create();
  parent->setPosition(500, 500);  // ignored: the node is drawn with its own transform only
  auto rect = eng::ColorRect::create({20, 10}, {255, 0, 0, 255});
  rect->setPosition(30, 40);
  parent->addChild(rect);
  // Rectangle wider than the node: the rest is the background, here fully transparent.
  auto written = zk::SO.shot(rect.get(), {30, 40, 30, 10}, {255, 230, 201, 0}, path);
  ASSERT_TRUE(written);
  EXPECT_EQ(*written, path);
  ASSERT_TRUE(zk::IO.exists(path));
  // Loading the picture here puts it into the cache. Without this, the second shot below could not
  // show that the stale copy is replaced.
  auto first = eng::assets().picture(path);
  ASSERT_EQ(first->width(), 30);
  ASSERT_EQ(first->height(), 10);
  EXPECT_EQ(first->pixel(5, 5), (eng::Color4B{255, 0, 0, 255}));
  EXPECT_EQ(first->pixel(25, 5).a, 0);

  // Shot again in another colour: the cached picture must not come back.
  rect->setFillColor({0, 0, 255, 255});
  ASSERT_TRUE(zk::SO.shot(rect.get(), {30, 40, 30, 10}, {0, 0, 0, 0}, path));
  EXPECT_EQ(zk::D.img(path)->image()->pixel(5, 5), (eng::Color4B{0, 0, 255, 255}));

  EXPECT_TRUE(zk::IO.remove(path));
  EXPECT_FALSE(zk::IO.exists(path));
  // remove() reports whether a file was really deleted, so the second call is false.
  EXPECT_FALSE(zk::IO.remove(path));
  zk::R.unloadTexture(path);
  EXPECT_TRUE(errors.empty());

  // Nothing to draw: reported, no file.
  EXPECT_FALSE(zk::SO.shot(nullptr, {0, 0, 10, 10}, {0, 0, 0, 0}, path));
  EXPECT_FALSE(zk::IO.exists(path));
  EXPECT_EQ(errors.size(), 1u);
  fs::remove_all(dir);
}

TEST_F(ToolTest, StepNamesAreKeptInOrderWithTheirTime) {
  // The list is global and may hold names from earlier tests; it is emptied again at the end for
  // the same reason.
  zk::clearStepNames();
  zk::setStepName("puzzlesPopupBegin");
  eng::engine().advance(1.5);
  zk::setStepName("puzzlesPopupEnd");
  ASSERT_EQ(zk::stepNames().size(), 2u);
  EXPECT_EQ(zk::stepNames()[0].name, "puzzlesPopupBegin");
  EXPECT_EQ(zk::stepNames()[1].name, "puzzlesPopupEnd");
  EXPECT_NEAR(zk::stepNames()[1].time - zk::stepNames()[0].time, 1.5, 1e-6);
  zk::clearStepNames();
}

TEST_F(ToolTest, GradualTransitionFadesInThenCallsBackOnce) {
  auto scene = eng::Node::create();
  eng::engine().runScene(scene);
  auto n = eng::Sprite::create(eng::Image::create(10, 10));
  scene->addChild(n);
  int done = 0;
  Tool.gradualTransition(n.get(), 1, 1, [&] { ++done; });
  // Opacity drops to 0 during the call itself, before a tick has run, so the node never flashes at
  // full strength.
  EXPECT_EQ(n->opacity(), 0);
  eng::engine().advance(0.5);
  // Half of 255 is about 128; the slack of 3 allows for rounding and tick boundaries.
  EXPECT_NEAR(n->opacity(), 128, 3);
  EXPECT_EQ(done, 0);
  eng::engine().advance(0.6);
  EXPECT_EQ(n->opacity(), 255);
  eng::engine().advance(1);
  EXPECT_EQ(done, 1);
}

TEST_F(ToolTest, StreamerSweepsItsRoundsAcrossThePictureThenGoes) {
  auto scene = eng::Node::create();
  eng::engine().runScene(scene);
  auto picture = eng::Sprite::create(eng::Image::create(100, 50));
  scene->addChild(picture);
  // Two rounds of a 1 s sweep, each followed by a 1 s pause: sweeping from 0 to 1 and 2 to 3,
  // pausing from 1 to 2 and 3 to 4. The checks fall at 0.5 (mid-sweep), 1.5 (pause), 2.25 (second
  // sweep) and 4.25 (finished).
  auto fx = Tool.createStreamer(picture.get(), 1, 0.08f, 2, 1);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->parent(), picture.get());
  ASSERT_EQ(fx->children().size(), 1u);
  auto streak = fx->children()[0];
  EXPECT_LT(streak->position().x, 0);
  eng::engine().advance(0.5);
  EXPECT_GT(streak->position().x, 20);
  EXPECT_LT(streak->position().x, 80);
  eng::engine().advance(1.0);  // the pause after the first sweep: past the right edge
  EXPECT_GT(streak->position().x, 100);
  eng::engine().advance(0.75);  // second sweep under way
  EXPECT_LT(streak->position().x, 80);
  eng::engine().advance(2);
  // The effect removes itself from the picture when its rounds are done. The local pointer keeps
  // it alive for this check.
  EXPECT_EQ(fx->parent(), nullptr);

  // A round count of -1 repeats without end, so the effect is still attached after 10 s.
  auto forever = Tool.createStreamer(picture.get(), 1, 0.08f, -1, 0.5);
  eng::engine().advance(10);
  EXPECT_EQ(forever->parent(), picture.get());
}

// ---------------------------------------------------------------------------------------------
// Scenes

std::vector<std::string>& sceneLog() {
  // Created on first use and shared by factories, scenes and tests; SceneTest empties it before
  // each test.
  static std::vector<std::string> log;
  return log;
}

class LoggingScene : public zk::Scene {
 public:
  using Scene::Scene;
  // The clock is logged in hundredths of a second, rounded, so an entry at 0.3 s reads "enter@30"
  // and compares as plain text.
  void onEnterTransitionFinish() override { sceneLog().push_back(name() + ":enter@" + std::to_string(int(eng::engine().now() * 100 + 0.5))); }
  void onExitTransitionStart() override { sceneLog().push_back(name() + ":exit"); }
  void overHandle() override { sceneLog().push_back(name() + ":over"); }
};

class SceneTest : public ToolTest {
 protected:
  void SetUp() override {
    // The base class resets the services first; the factories registered after it are therefore
    // still there when the test runs.
    ToolTest::SetUp();
    sceneLog().clear();
    for (const char* n : {"house", "garden"})
      zk::scenes().factories().replace(n, [n](const nlohmann::json& p) {
        // Logged when the scene is made, which lets a test see whether the old scene had already
        // left by then.
        sceneLog().push_back(std::string("make ") + n + " " + p.dump());
        return std::make_shared<LoggingScene>();
      });
  }
};

TEST_F(SceneTest, OldSceneLeavesBeforeTheNewOneIsMadeAndTheNewOneEntersAfterTheTransition) {
  auto house = zk::scenes().open("house", {{"nowIndex", 2}});
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(eng::engine().runningScene(), house);
  EXPECT_EQ(house->name(), "house");
  EXPECT_EQ(house->params().value("nowIndex", 0), 2);
  eng::engine().advance(0.25);
  // The transition takes 0.3 s: unfinished at 0.25, finished at 0.35, with the enter call logged
  // at 30.
  EXPECT_FALSE(house->transitionFinished());
  eng::engine().advance(0.1);
  EXPECT_TRUE(house->transitionFinished());

  // Replaced again before its transition is over: the garden never hears it finished.
  zk::scenes().open("garden");
  eng::engine().advance(0.1);
  // Garden was opened at 0.35 and is replaced at 0.45, before its transition would end at 0.65. It
  // gets its exit and over calls but no enter. The second house starts at 0.45 and so enters at
  // 0.75.
  zk::scenes().open("house");
  eng::engine().advance(1);
  EXPECT_EQ(sceneLog(), (std::vector<std::string>{"make house {\"nowIndex\":2}", "house:enter@30", "house:exit",
                                                  "house:over", "make garden {}", "garden:exit", "garden:over",
                                                  "make house {}", "house:enter@75"}));
  EXPECT_EQ(zk::scenes().history(), (std::vector<std::string>{"house", "garden", "house"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneTest, BadOpensAreReportedAndTheRunningSceneStays) {
  auto house = zk::scenes().open("house");
  // The exception must be caught inside open(), which reports its text and then, as for the empty
  // pointer, that the scene could not be made.
  zk::scenes().factories().replace("broken", [](const nlohmann::json&) -> zk::Scene::Ptr { throw std::runtime_error("boom"); });
  zk::scenes().factories().replace("empty", [](const nlohmann::json&) { return zk::Scene::Ptr(); });
  EXPECT_EQ(zk::scenes().open("nowhere"), nullptr);
  EXPECT_EQ(zk::scenes().open("broken"), nullptr);
  EXPECT_EQ(zk::scenes().open("empty"), nullptr);
  EXPECT_EQ(eng::engine().runningScene(), house);
  EXPECT_FALSE(zk::Tool.enterSceneWithLoading("nowhere"));
  // boom, could-not-be-made twice, unknown name twice.
  EXPECT_EQ(errors.size(), 5u);

  // A scene that opens another while it is being left: the inner open is refused.
  struct Reentrant : zk::Scene {
    // Runs in the middle of the outer open(). Allowing a nested change here would leave two scene
    // switches interleaved, so the inner call returns null and adds the sixth error.
    void onExitTransitionStart() override { inner = zk::scenes().open("garden"); }
    zk::Scene::Ptr inner;
  };
  zk::scenes().factories().replace("reentrant", [](const nlohmann::json&) { return std::make_shared<Reentrant>(); });
  auto re = std::static_pointer_cast<Reentrant>(zk::scenes().open("reentrant"));
  auto next = zk::scenes().open("house");
  EXPECT_EQ(re->inner, nullptr);
  EXPECT_EQ(eng::engine().runningScene(), next);
  EXPECT_EQ(errors.size(), 6u);
}

// The cover hides the new scene while it fades in and swallows touches meanwhile, so a player
// cannot press buttons that are not visible yet. It is white when isFadeWhite is passed and black
// otherwise.
TEST_F(SceneTest, LoadingCoverTakesTouchesUntilItHasFadedAway) {
  ASSERT_TRUE(zk::Tool.enterSceneWithLoading("house", {{"isFadeWhite", true}}));
  auto* scene = zk::scenes().running();
  ASSERT_NE(scene, nullptr);
  auto cover = std::dynamic_pointer_cast<eng::ColorRect>(scene->childByName("loadingCover"));
  ASSERT_NE(cover, nullptr);
  EXPECT_EQ(cover->fillColor(), (eng::Color4B{255, 255, 255, 255}));
  EXPECT_EQ(cover->contentSize(), (eng::Size{zk::V.w, zk::V.h}));
  // Something beneath that would take any touch.
  int heard = 0;
  auto below = eng::Node::create();
  // Even a z-order of 10 leaves this node beneath the cover for touches. Its listener returns
  // true, claiming any touch that gets through, so heard stays 0 only if the cover took it first.
  scene->addChild(below, 10);
  eng::touches().addListener(below.get(), {.onBegan = [&](eng::Touch&) { ++heard; return true; }});
  eng::touches().began(0, {500, 400});
  eng::touches().ended(0, {500, 400});
  EXPECT_EQ(heard, 0);
  // The transition and the fade have to pass before the cover is gone; the extra 0.05 s makes sure
  // the tick that removes it has run.
  eng::engine().advance(zk::SceneManager::kTransitionSeconds + zk::ToolApi::kLoadingFadeSeconds + 0.05);
  EXPECT_EQ(scene->childByName("loadingCover"), nullptr);
  eng::touches().began(0, {500, 400});
  eng::touches().ended(0, {500, 400});
  EXPECT_EQ(heard, 1);

  zk::Tool.enterSceneWithLoading("garden");
  auto black = std::dynamic_pointer_cast<eng::ColorRect>(zk::scenes().running()->childByName("loadingCover"));
  ASSERT_NE(black, nullptr);
  EXPECT_EQ(black->fillColor(), (eng::Color4B{0, 0, 0, 255}));
}

}  // namespace
