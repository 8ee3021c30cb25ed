// The stairs: where items and characters dropped on them go, the baby that stays, and the two
// arrivals that walk a carried character off onto the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "floor_change_fixture.h"

namespace {

using floorchange::FloorChangeTest;
class StairsTest : public FloorChangeTest {};
using lavira::S_stairs;

constexpr float kStairsX = 2470;

// A new item of the given width on the floor, in the running house and its list.
zk::DynamicNode* makeItem(const std::string& name, float width) {
  auto entry = zk::LayoutEntry::make("D_toy", {{"name", name}, {"position", {kStairsX - 200, 180}}});
  auto obj = zk::OrviTool.loadUI(entry, zk::OrviTool.rootNode());
  zk::OrviTool.saveData(obj.get());
  obj->setContentSize({width, 30});
  return dynamic_cast<zk::DynamicNode*>(obj.get());
}

TEST_F(StairsTest, ItemsLandOnTheStepTheTableGives) {
  // Widths in world units against points of the stairs' own space, as the drop rules measure them:
  // a screen 744 points high makes the two the same.
  zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
  struct Case {
    int floor;
    float width;
    eng::Vec2 drop;                  // the item's drop point, local to the stairs
    std::optional<eng::Vec2> lands;  // its bottom centre there, or refused
  };
  const Case cases[] = {
      {1, 90, {100, 150}, eng::Vec2{76, 145}},    // top step, clamped to its right edge
      {1, 120, {50, 150}, eng::Vec2{66, 76}},     // too wide for the top two: the third
      {1, 120, {80, 100}, eng::Vec2{80, 76}},
      {1, 105, {70, 110}, eng::Vec2{70, 110}},    // second step
      {1, 140, {90, 60}, eng::Vec2{90, 32}},      // bottom step
      {1, 125, {60, 40}, eng::Vec2{68.5, 32}},    // below the third's threshold: the bottom one
      {1, 90, {40, 20}, eng::Vec2{51, 27}},       // low and left: clamped up and right
      {1, 160, {100, 150}, std::nullopt},         // wider than every step
      {1, 90, {100, 3}, std::nullopt},            // below the bottom step's threshold
      {2, 100, {200, 200}, eng::Vec2{200, 115}},  // the landing
      {2, 100, {100, 50}, eng::Vec2{140, 50}},
      {2, 290, {250, 50}, eng::Vec2{222, 50}},    // crossing bounds: the right one wins
      {2, 310, {250, 50}, std::nullopt},          // too wide
      {2, 120, {50, 50}, std::nullopt},           // too near the left side
      {2, 120, {430, 50}, std::nullopt},          // too near the right side
  };
  int opened = 0;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "floor " << c.floor << ", width " << c.width << ", drop (" << c.drop.x
                                    << ", " << c.drop.y << ")");
    if (opened != c.floor) {
      openAt(c.floor, kStairsX);
      opened = c.floor;
    }
    ASSERT_FLOAT_EQ(zk::TOLVEN_BG_SCALE2, 1);
    S_stairs* st = stairs();
    ASSERT_NE(st, nullptr);
    const std::string name = "item" + std::to_string(n++);
    zk::DynamicNode* item = makeItem(name, c.width);
    ASSERT_TRUE(dropAt(item, st->convertToWorldSpace(c.drop)));
    eng::engine().step();
    if (c.lands) {
      ASSERT_EQ(item->parent(), st);
      const eng::Vec2 bottom = st->convertToNodeSpace(item->dropPoint());
      EXPECT_NEAR(bottom.x, c.lands->x, 0.01);
      EXPECT_NEAR(bottom.y, c.lands->y, 0.01);
      EXPECT_EQ(entryCount(c.floor, name), 1u);
      EXPECT_EQ(topLevelEntry(c.floor, name), nullptr) << "saved with the stairs";
    } else {
      EXPECT_EQ(item->parent(), main()->_bg.get());
      EXPECT_NE(topLevelEntry(c.floor, name), nullptr);
    }
  }
}

// A centre-anchored item stands on the point its step gives at every screen scale: the offset
// from its bottom centre to its anchor is taken at the size it has on the stairs, not at the
// dragged one (which put it 15 units too high at scale 2).
TEST_F(StairsTest, ACentreAnchoredItemStandsOnItsStepAtEveryScale) {
  struct Case {
    int floor;
    eng::Vec2 drop, lands;
  };
  const Case cases[] = {{1, {70, 110}, {70, 110}}, {2, {200, 200}, {200, 115}}};
  int n = 0;
  for (float scale : {1.0f, 2.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "floor " << c.floor << ", scale " << scale);
      zk::V.set({1024, lavira::Main::kFloorHeight * scale});
      openAt(c.floor, kStairsX);
      S_stairs* st = stairs();
      ASSERT_NE(st, nullptr);
      zk::DynamicNode* item = makeItem("centred" + std::to_string(n++), 30);
      item->setAnchorPoint({0.5f, 0.5f});
      ASSERT_TRUE(dropAt(item, st->convertToWorldSpace(c.drop)));
      eng::engine().step();
      ASSERT_EQ(item->parent(), st);
      const eng::Vec2 bottom = st->convertToNodeSpace(item->dropPoint());
      EXPECT_NEAR(bottom.x, c.lands.x, 0.01);
      EXPECT_NEAR(bottom.y, c.lands.y, 0.01);
    }
  }
}

// Characters count as dropped on the stairs up to 40 units beyond their left and bottom edges. A
// baby shows where a character was put without starting a floor change.
TEST_F(StairsTest, CharactersAreTakenWithinTheirMarginOnly) {
  struct Case {
    eng::Vec2 drop;
    bool taken;
  };
  const Case cases[] = {{{100, -35}, true}, {{100, -45}, false}, {{-35, 100}, true}, {{-45, 100}, false}, {{205, 100}, true}};
  openAt(1, kStairsX);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.drop.x << ", " << c.drop.y << ")");
    S_stairs* st = stairs();
    ASSERT_NE(st, nullptr);
    const std::string name = "baby" + std::to_string(n++);
    auto entry = zk::LayoutEntry::make("R_baby", {{"name", name}, {"position", {kStairsX - 250, 110}}});
    auto baby = std::dynamic_pointer_cast<zk::RoleNode>(zk::OrviTool.loadUI(entry, zk::OrviTool.rootNode()));
    zk::OrviTool.saveData(baby.get());
    ASSERT_TRUE(dropAt(baby.get(), st->convertToWorldSpace(c.drop)));
    eng::engine().step();
    if (c.taken) {
      ASSERT_EQ(baby->parent(), st);
      EXPECT_NEAR(baby->position().x, S_stairs::kStartFlight.x, 1e-3);
      EXPECT_NEAR(baby->position().y, S_stairs::kStartFlight.y, 1e-3);
      // Out of the way of the next case.
      zk::OrviTool.removeData(baby.get());
      baby->removeFromParent();
    } else {
      EXPECT_EQ(baby->parent(), main()->_bg.get());
    }
  }
  EXPECT_FALSE(main()->_noTouch);
}

TEST_F(StairsTest, BabyStaysAndSendsTheNextCharacterToTheFloor) {
  addRole(1, "baby", "baby", {kStairsX - 150, 110});
  addRole(1, "adult", "adult", {kStairsX - 250, 110});
  openAt(1, kStairsX);
  S_stairs* st = stairs();
  auto* baby = named<zk::RoleNode>("baby");
  auto* adult = named<zk::RoleNode>("adult");
  ASSERT_TRUE(st && baby && adult);
  const eng::Vec2 rootAt = main()->_bg->position();
  const size_t openings = sceneOpenings();

  ASSERT_TRUE(dropAt(baby, st->convertToWorldSpace({100, 60})));
  advance(3);
  EXPECT_EQ(baby->parent(), st);
  EXPECT_NEAR(baby->position().x, S_stairs::kStartFlight.x, 1e-3);
  EXPECT_NEAR(baby->position().y, S_stairs::kStartFlight.y, 1e-3);
  EXPECT_EQ(main()->_bg->position(), rootAt) << "nothing scrolls";
  EXPECT_FALSE(main()->_noTouch);
  EXPECT_EQ(sceneOpenings(), openings);

  ASSERT_TRUE(dropAt(adult, st->convertToWorldSpace({120, 100})));
  advance(3);
  EXPECT_EQ(adult->parent(), main()->_bg.get());
  EXPECT_GE(zk::pointInPolygon(main()->getFloorEdgePos(), adult->position(), 5), 0);
  EXPECT_EQ(baby->parent(), st);
  EXPECT_EQ(sceneOpenings(), openings);
  EXPECT_EQ(main()->_bg->position(), rootAt);

  // Leaving the floor puts the baby on the floor in front of the stairs.
  const eng::Vec2 stairsAt = st->_position;
  openAt(2, kStairsX);
  zk::LayoutEntry* left = topLevelEntry(1, "baby");
  ASSERT_NE(left, nullptr);
  const eng::Vec2 p = left->params.point("position");
  EXPECT_LE(std::abs(p.x - stairsAt.x), 20.01f);
  EXPECT_GE(stairsAt.y - p.y, 9.99f);
  EXPECT_LE(stairsAt.y - p.y, 30.01f);
}

// The carried character starts at the mark's point on the other floor's stairs, walks off for
// 2.4 s untouchable, and then stands on the floor in front of them.
TEST_F(StairsTest, ArrivalWalksTheCharacterOffTheStairs) {
  struct Case {
    int from;
    eng::Vec2 start;           // on the other floor's stairs
    std::optional<int> entryZ;  // what the mark writes; none: the entry keeps its z
    float dropMin, dropMax;     // below the stairs' position where it ends
  };
  for (Case c : {Case{1, S_stairs::kMarkUp, S_stairs::kMarkUpZ, 10, 20}, Case{2, S_stairs::kMarkDown, std::nullopt, 20, 30}}) {
    SCOPED_TRACE(c.from);
    const std::string name = "arriving" + std::to_string(c.from);
    addRole(c.from, "adult", name, {2350, 110});
    openAt(c.from, kStairsX);
    auto* role = named<zk::RoleNode>(name);
    ASSERT_NE(role, nullptr);
    ASSERT_TRUE(dropAt(role, stairs()->convertToWorldSpace(c.from == 1 ? eng::Vec2{100, 60} : eng::Vec2{150, 250})));
    const int zBefore = role->_myInfo->params.integer("z", 12345);
    const double delay = c.from == 1 ? 0.8 : 0.3;
    advance(delay + 1.0);
    // The mark, 1 s into the scroll.
    const zk::Params& mark = role->_myInfo->params;
    EXPECT_EQ(mark.integer("sceneId"), 11);
    EXPECT_EQ(mark.integer("nowIndex"), 3 - c.from);
    EXPECT_EQ(mark.integer(zk::kHolderParam), S_stairs::kHolder);
    EXPECT_NEAR(mark.point("position").x, c.start.x, 1e-3);
    EXPECT_NEAR(mark.point("position").y, c.start.y, 1e-3);
    EXPECT_EQ(mark.integer("z", 12345), c.entryZ.value_or(zBefore));
    advance(0.6);
    ASSERT_EQ(running()->_nowIndex, 3 - c.from);
    const double built = eng::engine().now();

    S_stairs* st = stairs();
    role = named<zk::RoleNode>(name);
    ASSERT_TRUE(st && role);
    ASSERT_EQ(role->parent(), st);
    EXPECT_NEAR(role->position().x, c.start.x, 1e-3);
    EXPECT_NEAR(role->position().y, c.start.y, 1e-3);
    if (c.entryZ) {
      EXPECT_EQ(role->localZOrder(), *c.entryZ);
    }
    EXPECT_FLOAT_EQ(role->scaleX(), 0.7f * role->_size);
    EXPECT_FALSE(role->_myInfo->params.has(zk::kHolderParam)) << "carried once";

    // Walking: drawn by the depth rule from where it is.
    advanceTo(built + (c.from == 1 ? 2.2 : 1.4));
    EXPECT_TRUE(st->hasUpdateCallback());
    const float rule = 500 - role->position().y - (role->getBottomY() - role->worldPosition().y);
    EXPECT_NEAR(role->localZOrder(), rule, 0.51);
    EXPECT_EQ(role->pose(), zk::RoleNode::Pose::Walk);

    advanceTo(built + 2.35);
    EXPECT_FALSE(pickUp(role)) << "untouchable while it walks";
    lift();
    advanceTo(built + 2.4 + 1e-6);
    eng::engine().step();
    EXPECT_EQ(role->parent(), main()->_bg.get());
    EXPECT_FALSE(st->hasUpdateCallback());
    EXPECT_EQ(role->pose(), zk::RoleNode::Pose::Stand);
    const eng::Vec2 standing = role->position();
    advance(1);
    EXPECT_EQ(role->position(), standing) << "it stands still";
    EXPECT_EQ(role->runningActionCount(), 0u);
    const float below = st->_position.y - standing.y;
    EXPECT_GE(below, c.dropMin - 1e-3);
    EXPECT_LE(below, c.dropMax + 1e-3);
    EXPECT_FLOAT_EQ(role->scaleX(), role->_size);
    EXPECT_TRUE(pickUp(role));
    lift();
    eng::engine().step();
  }
}

}  // namespace
