// The wash basin and the kitchen sink: drop zones as tables, the 5 s run with its stop, taps
// within it, a restart while the waves fall, bobbing items getting clean, cups filling, and the
// sink's drain drop — on the virtual clock, with real taps and drops.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/lavira/node/S_kitchen_sink.h"
#include "app/lavira/node/S_kitchen_tap.h"
#include "app/lavira/node/S_tap.h"
#include "app/lavira/node/S_wash_basin.h"
#include "water_fixture.h"

namespace {

using eng::Vec2;
using lavira::S_kitchen_sink;
using lavira::S_kitchen_tap;
using lavira::S_tap;
using lavira::S_wash_basin;

class WaterBasinTest : public water::WaterTest {
 protected:
  S_wash_basin* openBasin() {
    auto* b = openAround<S_wash_basin>(2, 2812);
    EXPECT_NE(b, nullptr);
    return b;
  }
  S_kitchen_sink* openSink(float scale = 1) {
    // The sink stands in the kitchen counter: find where, then open the floor around it.
    openAround<S_kitchen_sink>(1, 900, scale);
    auto found = all<S_kitchen_sink>();
    if (found.size() != 1) return nullptr;
    const float x = root()->convertToNodeSpace(found[0]->worldPosition()).x;
    auto* s = openAround<S_kitchen_sink>(1, x, scale);
    EXPECT_NE(s, nullptr);
    return s;
  }
  static size_t wavesAlive(const lavira::S_baseSink* f) {
    size_t n = 0;
    for (auto& w : f->_waves)
      if (auto p = w.node.lock(); p && p->parent() == f) ++n;
    return n;
  }
  // The basin's tap is drawn behind the basin: a finger on it lands on the basin.
  void tapBasinTap(S_wash_basin* b) { tap(b, childOf<S_tap>(b)->getInteractiveBox().center()); }
};

TEST_F(WaterBasinTest, BasinDropZones) {
  S_wash_basin* basin = openBasin();
  ASSERT_NE(basin, nullptr);
  enum Lands { In, Floor };
  struct Case {
    const char* what;
    float w;
    Vec2 p;
    Lands lands;
    Vec2 at{};
    int z = 0;
    bool floats = false;
  };
  const Case cases[] = {
      {"shelf", 20, {60, 100}, In, {60, 109}, 890},
      {"shelf, high: down to 116", 20, {30, 150}, In, {30, 116}, 883},
      {"bowl: bobs", 20, {150, 100}, In, {150, 126}, 873, true},
      {"bowl, far right: clamped", 20, {180, 100}, In, {155, 126}, 873, true},
      {"P.x exactly 80: counter", 20, {80, 100}, In, {80, 45}, 255},
      {"counter, low: up to 30", 20, {100, 10}, In, {100, 30}, 270},
      {"70 wide: floor", 70, {150, 100}, Floor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::DynamicNode* item = makeItem("D_toy", c.w, 20, {2600, 330});
    dropOn(item, basin, c.p);
    advance(0.3);  // landed from 5 above
    if (c.lands == In) {
      expectStandsOn(item, basin, c.at);
      EXPECT_TRUE(savedOn(item, basin));
      EXPECT_EQ(item->localZOrder(), c.z);
      EXPECT_EQ(item->_isFloat, c.floats);
    } else {
      EXPECT_EQ(item->parent(), root());
    }
  }
}

// Centre-anchored items stand on the point the basin and the sink clamp them to at every screen
// scale: the anchor offset is taken at the size they have there, not the dragged one.
TEST_F(WaterBasinTest, CentreAnchoredItemsStandOnTheirClampedPointAtEveryScale) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    S_wash_basin* basin = openAround<S_wash_basin>(2, 2812, scale);
    ASSERT_NE(basin, nullptr);
    zk::DynamicNode* item = makeItem("D_toy", 10, 20, {2600, 330}, {0.5f, 0.5f});
    dropOn(item, basin, {100, 10});
    advance(0.3);  // landed from 5 above
    expectStandsOn(item, basin, {100, 30});

    S_kitchen_sink* sink = openSink(scale);
    ASSERT_NE(sink, nullptr);
    auto* cup = makeItem("D_toy", 10, 20, {600, 330}, {0.5f, 0.5f});
    dropOn(cup, sink, {130, 60});
    expectStandsOn(cup, sink, {130, 55});
  }
}

TEST_F(WaterBasinTest, BasinRunsFiveSecondsAndATapWithinStopsItAtOnce) {
  S_wash_basin* basin = openBasin();
  ASSERT_NE(basin, nullptr);
  S_tap* t = childOf<S_tap>(basin);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(basin->sceneState(), zk::Json({{"water", false}, {"sound", nullptr}}));

  tapBasinTap(basin);
  const double t0 = eng::engine().now();
  EXPECT_TRUE(t->_isTouch);
  EXPECT_EQ(t->sceneState()["busy"], true);
  EXPECT_TRUE(basin->_isOpen);
  EXPECT_TRUE(basin->_water->isVisible());
  EXPECT_TRUE(basin->_waterFlower->isVisible());
  EXPECT_EQ(wavesAlive(basin), 2u);
  ASSERT_EQ(playing("sfx26105023").size(), 1u);
  tapBasinTap(basin);  // squashing: ignored
  EXPECT_TRUE(basin->_isOpen);
  advanceTo(t0 + 0.9);
  auto w0 = basin->_waves[0].node.lock();
  EXPECT_NEAR(w0->scaleY(), 0.5f * 2.8f, 0.05);
  advanceTo(t0 + 1.1);
  EXPECT_NEAR(w0->scaleY(), 0.5f * 2.7f, 1e-3);

  // Left alone it stops at 5 s: the sound jumps into its ending, the waves fall and go.
  advanceTo(t0 + 4.95);
  EXPECT_TRUE(basin->_isOpen);
  advanceTo(t0 + 5.02);
  EXPECT_FALSE(basin->_isOpen);
  EXPECT_FALSE(basin->_waterFlower->isVisible());
  const double at = basin->sceneState()["sound"].get<double>();
  EXPECT_GE(at, 4.9);
  EXPECT_LT(at, 5.0);  // without the jump it would be past 5
  advanceTo(t0 + 5.65);
  EXPECT_EQ(wavesAlive(basin), 0u);
  advanceTo(t0 + 5.85);
  EXPECT_FALSE(basin->_water->isVisible());
  advance(1.5);
  EXPECT_TRUE(basin->sceneState()["sound"].is_null());

  // A tap within the 5 s stops it at once and cancels the automatic stop; the next tap starts
  // a fresh 5 s.
  tapBasinTap(basin);
  advance(2);
  tapBasinTap(basin);
  EXPECT_FALSE(basin->_isOpen);
  EXPECT_FALSE(basin->_autoAct.isRunning());
  advance(0.3);
  tapBasinTap(basin);
  EXPECT_TRUE(basin->_isOpen);
  advance(4.9);
  EXPECT_TRUE(basin->_isOpen);  // not stopped by the first run's 5 s
  advance(0.2);
  EXPECT_FALSE(basin->_isOpen);
}

TEST_F(WaterBasinTest, RestartWhileTheWavesFallKeepsThemAndBuildsNoThird) {
  S_wash_basin* basin = openBasin();
  ASSERT_NE(basin, nullptr);
  tapBasinTap(basin);
  advance(1.2);
  auto w0 = basin->_waves[0].node.lock();
  auto w1 = basin->_waves[1].node.lock();
  tapBasinTap(basin);
  advance(0.3);  // half fallen
  const float mid = w0->scaleY();
  EXPECT_LT(mid, 0.5f * 2.7f);
  tapBasinTap(basin);
  EXPECT_EQ(basin->_waves[0].node.lock(), w0);
  EXPECT_EQ(basin->_waves[1].node.lock(), w1);
  size_t waves = 0;
  for (auto& c : basin->children())
    if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->picturePath() == "floor2/static/washbasin/water.png") ++waves;
  EXPECT_EQ(waves, 2u);
  advance(0.5);  // past the old removal: still there, rising from where they were
  EXPECT_EQ(w0->parent(), basin);
  EXPECT_GT(w0->scaleY(), mid);
}

TEST_F(WaterBasinTest, ItemsInTheBowlBobAndCleanCupsFillAndPickingOneOutStopsItsBob) {
  S_wash_basin* basin = openBasin();
  ASSERT_NE(basin, nullptr);
  auto dirty = zk::LayoutEntry::make("D_toothbrush", {{"position", {2600, 330}}, {"anchor", {0.5, 0}}, {"dirty", true}});
  auto* brush = dynamic_cast<zk::DynamicNode*>(zk::OrviTool.loadUI(dirty, root()).get());
  zk::OrviTool.saveData(brush);
  brush->setContentSize({20, 20});
  dropOn(brush, basin, {150, 100});
  zk::DynamicNode* cup = makeItem("D_cup", 20, 30, {2600, 330});
  dropOn(cup, basin, {40, 100});
  zk::DynamicNode* still = makeItem("D_toy", 20, 20, {2600, 330});
  dropOn(still, basin, {120, 30});  // the counter does not bob
  advance(0.3);
  const Vec2 rest = brush->position(), stillAt = still->position();
  ASSERT_TRUE(brush->isDirty());

  tapBasinTap(basin);
  EXPECT_TRUE(cup->showsWater());
  bool moved = false;
  for (int i = 0; i < 90; ++i) {
    eng::engine().step();
    moved |= brush->position().distance(rest) > 0.5f;
  }
  EXPECT_TRUE(moved);  // bobbing from 0.9 s
  EXPECT_EQ(still->position(), stillAt);
  advance(2.5);  // three bobs: clean
  EXPECT_FALSE(brush->isDirty());
  EXPECT_FALSE(brush->_myInfo->params.has("dirty"));

  // Picked out mid-bob: the bob stops and it floats no more.
  advance(0.1);
  ASSERT_TRUE(pickUp(brush));
  EXPECT_FALSE(brush->_moveAct.isRunning());
  EXPECT_FALSE(brush->_isFloat);
  lift();
}

TEST_F(WaterBasinTest, ItemsLeftInTheBowlFloatAgainWhenBuiltAndTheWaterStartsDry) {
  S_wash_basin* basin = openBasin();
  ASSERT_NE(basin, nullptr);
  zk::DynamicNode* boat = makeItem("D_toy", 20, 20, {2600, 330});
  dropOn(boat, basin, {150, 100});
  const std::string name = boat->_name;
  tapBasinTap(basin);
  openAt(1, 600);
  EXPECT_TRUE(playing("sfx26105023").empty());  // nothing plays on the other floor
  openAt(2, 2812);
  basin = all<S_wash_basin>()[0];
  EXPECT_FALSE(basin->_isOpen);
  auto* again = named<zk::DynamicNode>(name);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->_isFloat);
  // The layout's towels on the counter do not.
  for (auto* d : all<zk::DynamicNode>([&](zk::DynamicNode& n) { return n.parent() == basin && n._categoryName == "d_towel"; }))
    EXPECT_FALSE(d->_isFloat);
}

TEST_F(WaterBasinTest, SinkDropZonesAndWhatItHandsToItsCounter) {
  S_kitchen_sink* sink = openSink();
  ASSERT_NE(sink, nullptr);
  EXPECT_EQ(sink->contentSize(), eng::Size(151, 130));
  enum Lands { In, Counter };
  struct Case {
    const char* what;
    const char* kind;
    int tag;
    float w, h;
    Vec2 p;
    Lands lands;
    Vec2 at{};
  };
  const Case cases[] = {
      {"rim right", "D_toy", 1, 20, 20, {130, 60}, In, {130, 55}},
      {"rim left", "D_toy", 1, 20, 20, {50, 70}, In, {46, 55}},
      {"a pot on the rim goes into the basin", "D_pot", 1, 20, 20, {130, 60}, In, {122, 0}},
      {"70 wide: the basin", "D_toy", 1, 70, 20, {60, 60}, In, {60, 0}},
      {"basin, low: up to -11", "D_toy", 1, 20, 20, {60, 5}, In, {60, 0}},
      {"the cleaning tool 6 at (70, 20) wherever", "D_clean_tool", 6, 20, 20, {130, 60}, In, {70, 20}},
      {"another cleaning tool on the rim", "D_clean_tool", 2, 20, 20, {130, 60}, In, {130, 55}},
      {"too tall", "D_toy", 1, 20, 81, {60, 30}, Counter},
      {"too wide", "D_toy", 1, 130, 20, {75, 30}, Counter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = zk::LayoutEntry::make(c.kind, {{"position", {600, 330}}, {"anchor", {0.5, 0}}, {"tag", c.tag}});
    auto* item = dynamic_cast<zk::DynamicNode*>(zk::OrviTool.loadUI(e, root()).get());
    zk::OrviTool.saveData(item);
    item->setContentSize({c.w, c.h});
    dropOn(item, sink, c.p);
    if (c.lands == In) {
      expectStandsOn(item, sink, c.at);
      EXPECT_TRUE(savedOn(item, sink));
      item->placeFloor(Vec2{700, 150});  // keep the sink below 13 children
    } else {
      EXPECT_NE(item->parent(), sink);  // the counter takes nothing yet: the floor
    }
  }
  // With 13 child nodes the sink hands every further item to its counter.
  while (sink->children().size() < 13) {
    zk::DynamicNode* filler = makeItem("D_toy", 10, 10, {600, 330});
    filler->placeNode(sink, {.pos = Vec2{30, 0}, .noSnd = true});
  }
  zk::DynamicNode* extra = makeItem("D_toy", 20, 20, {600, 330});
  dropOn(extra, sink, {60, 30});
  EXPECT_NE(extra->parent(), sink);
}

TEST_F(WaterBasinTest, SinkRunsWithItsTapDrainDropAndDishesGettingClean) {
  S_kitchen_sink* sink = openSink();
  ASSERT_NE(sink, nullptr);
  S_kitchen_tap* t = childOf<S_kitchen_tap>(sink);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(sink->_tap.lock().get(), t);
  ASSERT_NE(sink->_drainageWater, nullptr);
  auto plate = zk::LayoutEntry::make("D_plate", {{"position", {600, 330}}, {"anchor", {0.5, 0}}, {"tag", 1}, {"dirty", true}});
  auto* dish = dynamic_cast<zk::DynamicNode*>(zk::OrviTool.loadUI(plate, root()).get());
  zk::OrviTool.saveData(dish);
  dish->setContentSize({30, 10});
  dropOn(dish, sink, {60, 10});
  ASSERT_EQ(dish->parent(), sink);
  EXPECT_NEAR(bottomIn(sink, dish).y, 0, 1e-3);

  // On the handle: the drawn tap is open in its middle.
  auto tapHandle = [&] { tap(t, t->convertToWorldSpace(t->_handle->position())); };
  tapHandle();
  EXPECT_TRUE(sink->_isOpen);
  advance(0.2);
  EXPECT_NEAR(t->_handle->rotation(), 30, 1e-3);
  EXPECT_EQ(playing("sfx26105023").size(), 1u);
  advance(1.75);
  EXPECT_FALSE(sink->draining());
  advance(0.1);
  EXPECT_TRUE(sink->draining());
  EXPECT_EQ(sink->sceneState()["drain"], true);
  advance(1.5);
  EXPECT_FALSE(dish->isDirty());  // the basin's band bobs it: clean after three bobs
  advance(1.6);  // 5 s: stopped, the handle turned back, the waves falling
  EXPECT_FALSE(sink->_isOpen);
  EXPECT_NEAR(t->_handle->rotation(), 0, 1e-3);
  advance(2);
  EXPECT_FALSE(sink->draining());  // ends after the pass in which the waves went down

  // Stopped within the first 2 s: one drain pass still runs, and then no more.
  const int before = sink->drainPasses();
  advance(0.3);
  tapHandle();
  advance(0.5);
  tapHandle();
  EXPECT_FALSE(sink->_isOpen);
  advance(1.6);
  EXPECT_TRUE(sink->draining());
  advance(2);
  EXPECT_FALSE(sink->draining());
  EXPECT_EQ(sink->drainPasses(), before + 1);
  EXPECT_EQ(lavira::Main::partner(main()->_kitchenSink).get(), sink);
}

TEST_F(WaterBasinTest, ASinkNotInsideACounterReportsItAndStillRuns) {
  S_kitchen_sink* sink = openSink();
  ASSERT_NE(sink, nullptr);
  errors.clear();
  auto loose = zk::OrviTool.loadUI(zk::LayoutEntry::make("S_kitchen_sink", {{"position", {700, 200}}}), root());
  auto* s = dynamic_cast<S_kitchen_sink*>(loose.get());
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no drain pipe"), std::string::npos);
  s->waterFlowsOut();
  advance(2.5);
  EXPECT_TRUE(s->_isOpen);
  advance(3);
  EXPECT_FALSE(s->_isOpen);
}

}  // namespace
