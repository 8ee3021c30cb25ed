// The flower bed of the ground floor: seeds sown by a seed bag sprout, grow and ripen when the
// watering can waters them twice, the grown thing comes from the table by kind of seed, picking
// it up empties the plot, flowers can be planted straight in, and plots keep seed and stage
// across a rebuild. Real drops on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "app/lavira/item/D_seed_bag.h"
#include "app/lavira/node/S_plant_bed.h"
#include "app/lavira/node/S_soil.h"
#include "container_fixture.h"
#include "engine/particles.h"

namespace {

using eng::Vec2;
using lavira::S_plant_bed;
using lavira::S_soil;

class FlowerBedTest : public containers::ContainerTest {
 protected:
  static constexpr float kBedX = 1271;
  S_plant_bed* openBed() { return openAround<S_plant_bed>(1, kBedX); }
  // The bed's plots from left to right.
  static std::vector<S_soil*> plots() {
    auto found = all<S_soil>();
    std::sort(found.begin(), found.end(), [](S_soil* a, S_soil* b) { return a->position().x < b->position().x; });
    return found;
  }
  zk::DynamicNode* make(const std::string& kind, zk::Json params, Vec2 at) {
    params["name"] = "made" + std::to_string(n_++);
    params["position"] = {at.x, at.y};
    params["anchor"] = {0.5, 0};
    auto e = zk::LayoutEntry::make(kind, params);
    auto obj = zk::OrviTool.loadUI(e, root());
    zk::OrviTool.saveData(obj.get());
    return dynamic_cast<zk::DynamicNode*>(obj.get());
  }
  // Lets an item go with its drop point over the middle of the plot, a little above the bed.
  void letGoOver(zk::DynamicNode* item, S_soil* plot) {
    ASSERT_TRUE(dropAt(item, plot->convertToWorldSpace({15, 40})));
    eng::engine().step();
  }
  void sow(S_soil* plot, int seedType) { letGoOver(make("D_seed_bag", {{"seedType", seedType}}, {1200, 190}), plot); }
  void waterIt(S_soil* plot) { letGoOver(make("D_pout", {{"tag", 2}}, {1330, 190}), plot); }
  static zk::DynamicNode* grownOn(S_soil* plot) {
    for (auto& c : plot->children())
      if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get())) return d;
    return nullptr;
  }
  static int entryStatus(S_soil* p) { return p->_myInfo->params.integer("status", 0); }
  static bool entrySeeded(S_soil* p) { return p->_myInfo->params.has("seedType"); }
  void pickAway(zk::DynamicNode* item) {
    ASSERT_TRUE(pickUp(item));
    release(item, root()->convertToWorldSpace({1500, 150}));
    eng::engine().step();
  }
  // Sows and waters a plot straight through its own calls and returns what grew.
  static zk::DynamicNode* growQuickly(S_soil* plot, int seedType) {
    EXPECT_TRUE(plot->seed(seedType));
    advance(1.0);
    plot->water();
    advance(0.45);
    plot->water();
    eng::engine().step();
    return grownOn(plot);
  }

 private:
  int n_ = 0;
};

TEST_F(FlowerBedTest, SownWateredTwiceItRipensOnceAndPickingItUpEmptiesThePlot) {
  S_plant_bed* bed = openBed();
  ASSERT_NE(bed, nullptr);
  auto p = plots();
  ASSERT_EQ(p.size(), 4u);
  S_soil* plot = p[3];  // the layout's empty plot
  ASSERT_FALSE(plot->_seedType);
  ASSERT_EQ(plot->_status, 1);
  EXPECT_EQ(main()->_soil.size(), 4u);

  zk::DynamicNode* bag = make("D_seed_bag", {}, {1200, 190});  // no seedType: food
  const double t0 = eng::engine().now();
  letGoOver(bag, plot);
  EXPECT_EQ(plot->_seedType, 1);
  EXPECT_TRUE(entrySeeded(plot));  // written at once
  EXPECT_EQ(p[2]->_seedType, 1);   // the neighbour was ripe already and is untouched
  EXPECT_EQ(bag->parent(), root());  // then it lands like any drop
  EXPECT_EQ(plot->_status, 1);
  advanceTo(t0 + 0.21);
  EXPECT_EQ(plot->_status, 2);
  ASSERT_NE(plot->_sprout, nullptr);

  waterIt(plot);  // while sprouting: nothing
  EXPECT_FALSE(plot->_isGrow);
  advanceTo(t0 + 0.89);
  EXPECT_EQ(plot->_status, 2);
  advanceTo(t0 + 0.92);
  EXPECT_EQ(plot->_status, 3);
  EXPECT_EQ(entryStatus(plot), 3);
  EXPECT_NEAR(plot->_sprout->scale(), 0.6f, 1e-4);

  zk::DynamicNode* can = make("D_pout", {{"tag", 2}}, {1330, 190});
  letGoOver(can, plot);
  const double t1 = eng::engine().now();
  EXPECT_TRUE(plot->_isGrow);
  EXPECT_EQ(plot->_status, 3);
  advance(0.2);
  EXPECT_NEAR(can->rotation(), 30, 0.5);  // tilted while it waters, on the floor
  EXPECT_EQ(can->parent(), root());
  waterIt(plot);  // within the 0.4 s of growing: nothing
  EXPECT_EQ(plot->_status, 3);
  EXPECT_EQ(grownOn(plot), nullptr);
  advanceTo(t1 + 0.41);
  EXPECT_EQ(plot->_status, 4);
  EXPECT_EQ(entryStatus(plot), 4);
  EXPECT_EQ(countOf("recordlvkatur021"), 0u);
  EXPECT_GT(plot->scaleY(), 1.005f);  // breathing since the sprout grew

  waterIt(plot);
  EXPECT_EQ(plot->_status, 5);
  EXPECT_EQ(plot->_sprout, nullptr);
  zk::DynamicNode* food = grownOn(plot);
  ASSERT_NE(food, nullptr);
  EXPECT_EQ(food->_myInfo->node, "D_foodFruit");
  EXPECT_TRUE(savedOn(food, plot));
  EXPECT_TRUE(food->_ignoreDetect);
  EXPECT_EQ(food->localZOrder(), -1);
  const Vec2 bottom = bottomIn(plot, food);
  EXPECT_NEAR(bottom.x, 15, 1e-3);
  EXPECT_NEAR(bottom.y, 7, 1e-3);
  EXPECT_EQ(countOf("recordlvkatur021"), 1u);
  bool sparkle = false;
  for (auto& c : plot->children())
    if (auto* ps = dynamic_cast<eng::ParticleSystem*>(c.get())) sparkle |= ps->effectName() == "huanzhuang1";
  EXPECT_TRUE(sparkle);
  waterIt(plot);  // ripe: nothing more
  EXPECT_EQ(countOf("recordlvkatur021"), 1u);
  EXPECT_EQ(plot->sceneState(), (zk::Json{{"seed", 1}, {"stage", 5}, {"watered", true}}));

  pickAway(food);
  EXPECT_FALSE(plot->_seedType);
  EXPECT_EQ(plot->_status, 1);
  EXPECT_FALSE(plot->_isGrow);
  EXPECT_FALSE(entrySeeded(plot));
  EXPECT_EQ(entryStatus(plot), 1);
  EXPECT_FALSE(savedOn(food, plot));
  EXPECT_TRUE(plot->seed(7));  // sown again
  EXPECT_FALSE(plot->seed(1));  // but only once
  EXPECT_EQ(plot->_seedType, 7);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FlowerBedTest, LeavingWhileItSproutsBringsBackAGrownSproutAndLeavingAtOnceLosesNoSowing) {
  ASSERT_NE(openBed(), nullptr);
  S_soil* plot = plots()[3];
  sow(plot, 1);
  advance(0.5);
  ASSERT_EQ(plot->_status, 2);

  ASSERT_NE(openBed(), nullptr);  // built again from the running list
  plot = plots()[3];
  EXPECT_EQ(plot->_seedType, 1);
  EXPECT_EQ(plot->_status, 3);
  ASSERT_NE(plot->_sprout, nullptr);
  EXPECT_NEAR(plot->_sprout->scale(), 0.6f, 1e-4);
  waterIt(plot);
  advance(0.45);
  waterIt(plot);
  ASSERT_NE(grownOn(plot), nullptr);
  EXPECT_EQ(countOf("recordlvkatur021"), 1u);

  // Left within the 0.2 s after sowing: it comes back unsprouted and sprouts.
  S_soil* other = plots()[1];  // the layout's sprout, ripened here first
  waterIt(other);
  advance(0.45);
  waterIt(other);
  pickAway(grownOn(other));
  sow(other, 3);
  ASSERT_NE(openBed(), nullptr);
  other = plots()[1];
  EXPECT_EQ(other->_seedType, 3);
  EXPECT_EQ(other->_status, 2);
  advance(0.75);
  EXPECT_EQ(other->_status, 3);
}

TEST_F(FlowerBedTest, WhatGrowsFollowsTheTableAndTheDiamondRule) {
  eng::engine().seed(20261227);
  ASSERT_NE(openBed(), nullptr);
  auto p = plots();
  p[1]->water();  // the layout's sprout ripens first
  advance(0.45);
  p[1]->water();
  eng::engine().step();
  for (S_soil* plot : {p[0], p[1], p[2]}) pickAway(grownOn(plot));  // every plot empty
  S_plant_bed* bed = all<S_plant_bed>()[0];
  auto sparkles = [](zk::DynamicNode* item) {
    for (auto& c : item->children())
      if (auto* ps = dynamic_cast<eng::ParticleSystem*>(c.get()); ps && ps->effectName() == "xuanzhonglz") return true;
    return false;
  };

  struct Kind {
    int seed;
    const char* kind;
    int lo, hi;
    float y;  // bottom in the plot
  };
  const Kind kinds[] = {{1, "D_foodFruit", 1, 18, 7}, {2, "D_flower", 1, 13, 5}, {7, "D_foodFruit", 15, 15, 7}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.kind);
    std::set<int> tags;
    for (int i = 0; i < 12; ++i) {
      zk::DynamicNode* item = growQuickly(p[0], k.seed);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->_myInfo->node, k.kind);
      EXPECT_GE(item->_tag, k.lo);
      EXPECT_LE(item->_tag, k.hi);
      tags.insert(item->_tag);
      EXPECT_NEAR(bottomIn(p[0], item).y, k.y, 1e-3);
      EXPECT_NEAR(bottomIn(p[0], item).x, 15, 1e-3);
      EXPECT_EQ(S_plant_bed::holds(bed->_plant, item), k.seed == 2);
      EXPECT_EQ(bed->_surprise.size(), 0u);
      pickAway(item);
      EXPECT_FALSE(S_plant_bed::holds(bed->_plant, item));
    }
    EXPECT_GT(tags.size(), k.lo == k.hi ? 0u : 4u);  // drawn, not fixed
  }

  // Surprises: with none or two standing, a coin, a banknote or a diamond; with one, a diamond.
  auto surpriseOf = [](zk::DynamicNode* item) {
    if (item->_myInfo->node == "D_diamond") return 4;
    return item->_myInfo->node == "D_coin" ? item->_tag : -1;
  };
  std::map<int, int> none, two;
  for (int i = 0; i < 18; ++i) {
    zk::DynamicNode* item = growQuickly(p[0], 3);
    ASSERT_NE(item, nullptr);
    ++none[surpriseOf(item)];
    EXPECT_EQ(p[0]->_surprise, surpriseOf(item));
    EXPECT_EQ(sparkles(item), surpriseOf(item) == 4);
    EXPECT_EQ(item->_myInfo->params.integer("z"), -1);
    pickAway(item);
  }
  zk::DynamicNode* first = growQuickly(p[1], 3);  // one standing from now on
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(S_plant_bed::liveCount(bed->_surprise), 1u);
  for (int i = 0; i < 6; ++i) {
    zk::DynamicNode* item = growQuickly(p[0], 3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(surpriseOf(item), 4);
    EXPECT_TRUE(sparkles(item));
    pickAway(item);
  }
  zk::DynamicNode* second = growQuickly(p[2], 3);  // now two
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(surpriseOf(second), 4);
  for (int i = 0; i < 18; ++i) {
    zk::DynamicNode* item = growQuickly(p[0], 3);
    ++two[surpriseOf(item)];
    pickAway(item);
  }
  for (auto* counts : {&none, &two}) {
    EXPECT_EQ(counts->count(-1), 0u);
    for (int kind : {1, 2, 4}) EXPECT_GT((*counts)[kind], 0) << "kind " << kind;
  }
  EXPECT_EQ(bed->sceneState()["surprises"], 2);
  // A food seed on the plot whose last surprise was a diamond gets no diamond sparkle.
  pickAway(first);
  pickAway(growQuickly(p[0], 3));  // one standing: a diamond
  zk::DynamicNode* apple = growQuickly(p[0], 1);
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(p[0]->_surprise, 4);
  EXPECT_FALSE(sparkles(apple));
}

TEST_F(FlowerBedTest, AFlowerIsPlantedRipeInAnEmptyPlotAndHandedOnFromASownOne) {
  S_plant_bed* bed = openBed();
  ASSERT_NE(bed, nullptr);
  EXPECT_EQ(S_plant_bed::liveCount(bed->_plant), 1u);  // the layout's flower
  auto p = plots();
  zk::DynamicNode* flower = make("D_flower", {{"tag", 4}}, {1200, 190});
  letGoOver(flower, p[3]);
  ASSERT_EQ(flower->parent(), p[3]);
  EXPECT_TRUE(savedOn(flower, p[3]));
  EXPECT_EQ(flower->localZOrder(), -1);
  EXPECT_EQ(p[3]->_status, 5);
  EXPECT_EQ(p[3]->_seedType, 2);
  EXPECT_TRUE(p[3]->_isGrow);
  EXPECT_EQ(p[3]->_myInfo->params.integer("seedType"), 2);
  advance(0.3);
  EXPECT_NEAR(flower->position().x, 20, 1e-3);
  EXPECT_NEAR(flower->position().y, 15, 1e-3);
  EXPECT_EQ(bed->sceneState()["flowers"], 2);

  zk::DynamicNode* another = make("D_flower", {{"tag", 5}}, {1200, 190});
  letGoOver(another, p[1]);  // sown: the bed answers, and it lands on the floor
  EXPECT_EQ(another->parent(), root());
  EXPECT_EQ(p[1]->_status, 3);

  pickAway(flower);
  EXPECT_EQ(S_plant_bed::liveCount(bed->_plant), 1u);
  EXPECT_EQ(p[3]->_status, 1);
}

TEST_F(FlowerBedTest, BadPlotEntriesBuildEmptyPlotsAndUnknownSeedsAreRefused) {
  struct Case {
    const char* what;
    zk::Json params;
  };
  const Case cases[] = {
      {"status 0", {{"seedType", 1}, {"status", 0}}},
      {"status 6", {{"seedType", 1}, {"status", 6}}},
      {"status text", {{"status", "ripe"}}},
      {"seedType text", {{"seedType", "food"}, {"status", 3}}},
      {"seedType 5", {{"seedType", 5}, {"status", 4}}},
  };
  auto& bedEntry = *std::find_if(floorList(1).begin(), floorList(1).end(), [](auto& e) { return e->node == "S_plant_bed"; });
  bedEntry->child.resize(1);
  for (const Case& c : cases) {
    zk::Json params = c.params;
    params["position"] = {80, 80};
    bedEntry->child.push_back(zk::LayoutEntry::make("S_soil", params));
  }
  ASSERT_NE(openBed(), nullptr);
  ASSERT_EQ(errors.size(), std::size(cases));
  auto p = plots();
  ASSERT_EQ(p.size(), 1 + std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_NE(errors[i].find("S_soil"), std::string::npos);
    S_soil* plot = nullptr;
    for (S_soil* q : p)
      if (q->_myInfo == bedEntry->child[i + 1]) plot = q;
    ASSERT_NE(plot, nullptr);
    EXPECT_FALSE(plot->_seedType);
    EXPECT_EQ(plot->_status, 1);
    EXPECT_EQ(entryStatus(plot), 1);
    EXPECT_FALSE(entrySeeded(plot));
    EXPECT_FALSE(plot->seed(5));  // grows nothing: not sown
    EXPECT_FALSE(plot->_seedType);
    EXPECT_TRUE(plot->seed(2));  // the object still works
  }
}

}  // namespace
