// The kitchen cupboards and the counters that hold them, through real drops on the ground floor
// from Config1: what stands on a shelf, what the counter sets on the floor in front, and what a
// rebuilt floor keeps.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/lavira/node/S_desk2.h"
#include "app/lavira/node/S_desk2_cabinet.h"
#include "app/lavira/node/S_desk3.h"
#include "app/lavira/node/S_desk3_up.h"
#include "app/lavira/node/S_kitchen_cabinet1.h"
#include "app/lavira/node/S_kitchen_cabinet2.h"
#include "furniture_fixture.h"

namespace {

using eng::Vec2;

// Drops items and characters on the cupboards, worktop and counters of the ground floor and checks
// who holds them afterwards, where their bottom centre ends and at what scale. The table tests
// reopen the floor for every row through runCases, so no item is left over from the row before;
// the worktop test loops on one open floor instead. A row without a target expects the item on the
// floor in front of the counter. The last two tests reopen the floor from its running list, one to
// look for a shrink that builds up, the other after putting two bare cupboards in that list.
class CupboardsTest : public furniture::FurnitureTest {
 protected:
  // Takes the first match where several of the kind stand on the floor, and gives null when there
  // is none, so callers check before use.
  template <class T>
  T* openAtKitchen(float x) {
    openFresh(1, x);
    auto found = all<T>();
    return found.empty() ? nullptr : found.front();
  }
  // On the floor in front of the counter: lower than its bottom.
  static void expectInFrontOf(const zk::SceneObject* n, const zk::StaticNode* counter) {
    EXPECT_EQ(n->parent(), root());
    // Strict: an item standing level with the counter's bottom fails.
    EXPECT_LT(n->dropPoint().y, counter->getBottomY());
  }
  // The size is the item's own, before the cupboard shrinks it, and both points are in the
  // cupboard's coordinates.
  struct Case {
    const char* kind;
    float w, h;
    Vec2 drop;
    std::optional<Vec2> at;  // none: the counter's floor in front
  };
  // `size` is the cupboard's shrink factor and touches only the scale check; the rows give
  // positions already worked out for it.
  template <class T>
  void runCases(float x, const std::vector<Case>& cases, float size = 1) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.kind << " " << c.w << " x " << c.h << " at " << c.drop);
      T* cupboard = openAtKitchen<T>(x);
      ASSERT_NE(cupboard, nullptr);
      // The counter is reached through the cupboard, so a refused item is compared with the
      // counter that really holds this cupboard.
      auto* counter = dynamic_cast<zk::StaticNode*>(cupboard->parentObject());
      ASSERT_NE(counter, nullptr);
      // Made on the floor's root, so finding it in the cupboard later shows that the drop moved
      // it.
      zk::DynamicNode* item = makeItem(c.kind, c.w, c.h, {x, 150});
      dropOn(item, cupboard, c.drop);
      if (!c.at) {
        expectInFrontOf(item, counter);
        continue;
      }
      expectIn(item, cupboard, *c.at);
      // The item's own size stays a separate factor: at 0.9 an item of size 1 is drawn at 0.9.
      EXPECT_NEAR(item->scaleX(), size * item->_size, 1e-5);
    }
  }
};

// The fifth row is 0.9 x 84 = 75.6 wide, half of it 37.8: the left bound is 5 + 37.8 = 42.8 and
// the right one 70 - 37.8 = 32.2. They cross and the right one wins.
TEST_F(CupboardsTest, TheSmallCountersCupboardShrinksWhatFitsAndHandsTheRestToItsCounter) {
  runCases<lavira::S_desk2_cabinet>(970,
                                    {
                                        {"D_toy", 40, 85, {37, 30}, Vec2{37, 2}},   // 0.9 x 85 = 76.5: band top raised to 2
                                        {"D_toy", 40, 86, {37, 30}, {}},            // 77.4: the counter
                                        {"D_toy", 40, 10, {37, 60}, Vec2{37, 40}},  // flat: never above 40
                                        {"D_toy", 40, 10, {1, 1}, Vec2{23, 2}},     // x from 5 + 0.9 w / 2
                                        {"D_toy", 84, 10, {37, 30}, Vec2{32.2f, 30}},  // crossing x bounds
                                        {"D_toy", 85, 10, {37, 30}, {}},            // 76.5 wide
                                    },
                                    0.9f);
}

// Pairs of rows stand on both sides of a limit: a toy 54 high goes in, one 55 high does not. A
// drop at x 2 moves to 5 + 40 / 2 = 25, and heights are held between 5 and 25. Seasoning 100 high
// is still taken, set lower at 7.
TEST_F(CupboardsTest, TheBaseCountersShelvesTakeLowItemsAndTallSeasoning) {
  runCases<lavira::S_kitchen_cabinet1>(545, {
                                                {"D_toy", 40, 54, {70, 50}, Vec2{70, 25}},
                                                {"D_toy", 40, 54, {2, 2}, Vec2{25, 5}},
                                                {"D_toy", 40, 55, {70, 50}, {}},
                                                {"D_seasioning", 30, 100, {70, 50}, Vec2{70, 7}},
                                                {"D_seasioning", 30, 40, {70, 50}, Vec2{70, 25}},
                                            });
  // The second shelf has no exception for tall seasoning. A toy 129 wide is pushed right from 60
  // to 5 + 64.5 = 69.5.
  runCases<lavira::S_kitchen_cabinet2>(545, {
                                                {"D_toy", 40, 54, {70, 50}, Vec2{70, 15}},
                                                {"D_toy", 129, 20, {60, 10}, Vec2{69.5f, 10}},
                                                {"D_toy", 130, 20, {70, 10}, {}},
                                                {"D_toy", 40, 55, {70, 10}, {}},
                                                {"D_seasioning", 30, 100, {70, 50}, {}},
                                            });
}

TEST_F(CupboardsTest, CupboardsMasksTakeNoTapsAndPassDropsOn) {
  for (float x : {545.f, 970.f}) {
    openFresh(1, x);
    auto cupboards = all<lavira::Cupboard>();
    ASSERT_EQ(cupboards.size(), 4u);
    // The mask covers the whole cupboard at z 900, so it must ignore touches or it would take the
    // taps meant for what lies beneath.
    for (lavira::Cupboard* c : cupboards) {
      ASSERT_NE(c->_mask, nullptr);
      EXPECT_EQ(c->_mask->parent(), c);
      EXPECT_EQ(c->_mask->localZOrder(), 900);
      EXPECT_TRUE(c->_mask->_ignoreTouch);
      EXPECT_EQ(c->_mask->contentSize(), c->contentSize());
      EXPECT_EQ(c->sceneState(), zk::Json::object());
    }
  }
}

TEST_F(CupboardsTest, TheWorktopTakesItemsOnItsBandAndTheCounterSetsTheRestDown) {
  openFresh(1, 545);
  auto* top = all<lavira::S_desk3_up>().front();
  auto* counter = all<lavira::S_desk3>().front();
  ASSERT_EQ(top->parentObject(), counter);
  // Heights are held between 10 and 40: 25 stays, 3 rises to 10 and 60 comes down to 40.
  const Case cases[] = {
      {"D_toy", 30, 30, {260, 25}, Vec2{260, 25}},
      {"D_toy", 30, 30, {285, 3}, Vec2{285, 10}},  // clear of the drawer below
      {"D_toy", 30, 30, {260, 60}, Vec2{260, 40}},
      {"D_toy", 260, 30, {260, 25}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.drop);
    zk::DynamicNode* item = makeItem(c.kind, c.w, c.h, {545, 150});
    dropOn(item, top, c.drop);
    if (!c.at) {
      expectInFrontOf(item, counter);
      continue;
    }
    ASSERT_EQ(item->parent(), top);
    EXPECT_NEAR(bottomIn(top, item).x, c.at->x, 1e-3);
    EXPECT_NEAR(bottomIn(top, item).y, c.at->y, 1e-3);
  }
  // Characters, and whatever is dropped on a counter itself, go in front of the counter.
  zk::RoleNode* role = makeRole({400, 150});
  // The same point took a small toy in the first row, so the place is not what sends the character
  // away.
  dropOn(role, top, {260, 25});
  expectInFrontOf(role, counter);
  // Both are cast to the shared base because a braced list needs one element type.
  for (zk::StaticNode* c : {static_cast<zk::StaticNode*>(counter), static_cast<zk::StaticNode*>(all<lavira::S_desk2>().front())}) {
    zk::DynamicNode* item = makeItem("D_toy", 30, 30, {545, 150});
    dropOn(item, c, {c->contentSize().width - 5, 120});
    expectInFrontOf(item, c);
  }
}

TEST_F(CupboardsTest, AnItemInTheSmallCupboardStaysAtNineTenthsAfterEveryRebuild) {
  auto* cupboard = openAtKitchen<lavira::S_desk2_cabinet>(970);
  ASSERT_NE(cupboard, nullptr);
  zk::DynamicNode* item = makeItem("D_toy", 30, 30, {970, 150});
  // The rebuilt node is made from the saved entry, so the name has to be set there as well as on
  // the live node.
  item->_name = "kept";
  item->_myInfo->params.set("name", "kept");
  dropOn(item, cupboard, {37, 20});
  ASSERT_EQ(item->parent(), cupboard);
  // A shrink applied to an already shrunk size would show here as 0.81, then 0.729.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Plain openAt keeps the running list, with the item in the cupboard.
    openAt(1, 970);
    auto* again = named<zk::DynamicNode>("kept");
    ASSERT_NE(again, nullptr);
    ASSERT_NE(dynamic_cast<lavira::S_desk2_cabinet*>(again->parent()), nullptr);
    EXPECT_NEAR(again->scaleX(), 0.9 * again->_size, 1e-5);
    EXPECT_NEAR(again->_size, 1, 1e-6);
  }
}

TEST_F(CupboardsTest, ACupboardOnNothingUsesItsOwnFloorPlacementAndSaysSoOnce) {
  zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
  // Both cupboards stand directly in the floor's list, so neither has a counter to hand things to.
  floorList(1) = {zk::LayoutEntry::make("S_kitchen_cabinet1", {{"position", {500, 250}}, {"z", -9000}}),
                  zk::LayoutEntry::make("S_desk2_cabinet", {{"position", {800, 250}}, {"z", -9000}, {"flipX", "yes"}})};
  openAt(1, 650);
  ASSERT_EQ(errors.size(), 1u);  // the flip
  // Cleared so that the count at the end holds only what the drops report.
  errors.clear();
  auto* shelf = all<lavira::S_kitchen_cabinet1>().front();
  auto* small = all<lavira::S_desk2_cabinet>().front();
  for (int i = 0; i < 2; ++i) {
    for (zk::StaticNode* c : {static_cast<zk::StaticNode*>(shelf), static_cast<zk::StaticNode*>(small)}) {
      // Too tall for either: 120 is over the shelf's limit, and 0.9 x 120 = 108 is over the small
      // cupboard's.
      zk::DynamicNode* big = makeItem("D_toy", 40, 120, {650, 100});
      dropOn(big, c, {37, 20});
      expectInFrontOf(big, c);
    }
  }
  // Four drops, two reports: the second round adds none.
  EXPECT_EQ(errors.size(), 2u);  // once per cupboard
}

}  // namespace
