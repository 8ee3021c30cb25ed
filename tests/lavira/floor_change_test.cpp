// The floor change as the two holders share it: the scroll of the scroll root, the lock, and
// carrying a character across rebuilds of the house so that it exists once, on the floor where it
// was last put, whatever happens on the way.
#include <gtest/gtest.h>

#include "app/lavira/layer/ButtonLayer.h"
#include "floor_change_fixture.h"

namespace {

using floorchange::FloorChangeTest;
using lavira::S_slide;
using lavira::S_stairs;

// Where a character is dropped on each floor's stairs, local to them.
eng::Vec2 onStairs(int floor) { return floor == 1 ? eng::Vec2{100, 60} : eng::Vec2{150, 250}; }
constexpr eng::Vec2 kIntoEntrance{100, 150};
constexpr float kStairsX = 2470;
constexpr float kSlideX = 4800;

TEST_F(FloorChangeTest, ScrollRootFollowsItsTimesAndOffsetsUpAndDown) {
  struct Case {
    int from;
    double scrollDelay;  // after the drop
  };
  for (Case c : {Case{1, 0.8}, Case{2, 0.3}}) {
    SCOPED_TRACE(c.from);
    const int to = 3 - c.from;
    const float dir = to > c.from ? 1.f : -1.f;
    const std::string name = "climber" + std::to_string(c.from);
    addRole(c.from, "adult", name, {2400, 110});
    openAt(c.from, kStairsX);
    S_stairs* st = stairs();
    auto* role = named<zk::RoleNode>(name);
    ASSERT_TRUE(st && role);
    eng::Node::Ptr root = main()->_bg;  // read on after the house has moved on
    const eng::Vec2 p = root->position();
    ASSERT_TRUE(dropAt(role, st->convertToWorldSpace(onStairs(c.from))));

    const double start = eng::engine().now() + c.scrollDelay;
    const float s = zk::TOLVEN_BG_SCALE2;
    const float target = p.y - dir * lavira::Main::kFloorHeight * s;
    struct Sample {
      double at;
      float y;
    };
    for (Sample smp : {Sample{0.7, target + dir * 20}, Sample{0.9, target}, Sample{1.3, target + dir * 30},
                       Sample{1.6, target}}) {
      advanceTo(start + smp.at);
      EXPECT_NEAR(root->position().y, smp.y, 1e-3) << smp.at << " s into the scroll";
      EXPECT_EQ(root->position().x, p.x);
    }
    ASSERT_NE(running(), nullptr);
    EXPECT_EQ(running()->_nowIndex, to) << "the floor changes when the scroll ends";
    EXPECT_TRUE(running()->_arriveFloor);
    // The other floor's pictures were shown for the screens in view.
    EXPECT_FALSE(root->childByName("floor" + std::to_string(to))->children().empty());
  }
}

// During a change nothing can start a second one, take the carried character or join it; the lock
// lasts until the new floor is built, which starts unlocked.
TEST_F(FloorChangeTest, LockRefusesASecondChangeAndThePickUpOfTheCarried) {
  struct Case {
    int floor;
    const char* by;
  };
  for (Case c : {Case{1, "stairs"}, Case{2, "slide"}}) {
    SCOPED_TRACE(c.by);
    const std::string carried = std::string("carried-") + c.by, other = std::string("other-") + c.by;
    const float x = c.floor == 1 ? kStairsX : kSlideX;
    addRole(c.floor, "adult", carried, {x - 150, 110});
    addRole(c.floor, "child", other, {x - 250, 110});
    openAt(c.floor, x);
    S_stairs* st = stairs();
    S_slide* entrance = slide(2);
    S_slide* body = slide(1);
    auto* first = named<zk::RoleNode>(carried);
    auto* second = named<zk::RoleNode>(other);
    ASSERT_TRUE(st && body && first && second);
    const size_t openings = sceneOpenings();

    // A second finger already holds the other character when the first is dropped.
    ASSERT_TRUE(pickUp(second, 1));
    if (c.floor == 1) {
      ASSERT_TRUE(dropAt(first, st->convertToWorldSpace(onStairs(1))));
    } else {
      ASSERT_NE(entrance, nullptr);
      ASSERT_TRUE(dropAt(first, entrance->convertToWorldSpace(kIntoEntrance)));
    }
    advance(0.5);
    lavira::Main* m = main();
    ASSERT_TRUE(m->_noTouch);
    EXPECT_TRUE(running()->getButtonLayer()->isHidden());
    ASSERT_NE(m->_fixedNode.lock(), nullptr);
    EXPECT_TRUE(m->_fixedNode.lock()->isAway());

    // The carried character cannot be taken.
    EXPECT_FALSE(pickUp(first, 2));
    lift(2);
    // The other one, released over a holder, lands on the floor; so do exact drops on the others.
    release(second, (c.floor == 1 ? static_cast<zk::StaticNode*>(st) : entrance)->convertToWorldSpace({150, 100}), 1);
    eng::engine().step();
    EXPECT_EQ(second->parent(), m->_bg.get());
    for (zk::StaticNode* holder : {static_cast<zk::StaticNode*>(st), static_cast<zk::StaticNode*>(body)}) {
      if (!holder->isVisible()) continue;  // the upper floor's hidden body, carrying the first one
      m->drag().drop(second, holder->convertToWorldSpace({120, 200}));
      EXPECT_EQ(second->parent(), m->_bg.get());
    }
    EXPECT_FALSE(second->isDragging());

    advance(3);
    ASSERT_EQ(sceneOpenings(), openings + 1) << "one change only";
    ASSERT_EQ(running()->_nowIndex, 3 - c.floor);
    EXPECT_FALSE(main()->_noTouch);
    EXPECT_FALSE(running()->getButtonLayer()->isHidden());
    EXPECT_EQ(entryCount(3 - c.floor, carried), 1u);
    EXPECT_EQ(entryCount(c.floor, carried), 0u);
    EXPECT_EQ(entryCount(c.floor, other), 1u);
    EXPECT_EQ(entryCount(3 - c.floor, other), 0u);
    EXPECT_NE(topLevelEntry(c.floor, other), nullptr) << "the other one stays on the floor it was left on";
  }
}

// Up by the stairs, down by the slide, then each floor entered twice more: one character, always
// on the floor where it was last put, and it can be picked up once it has arrived.
TEST_F(FloorChangeTest, RoundTripKeepsTheCharacterOnceOnItsFloor) {
  addRole(1, "adult", "traveller", {2350, 110});
  openAt(1, kStairsX);
  auto* role = named<zk::RoleNode>("traveller");
  ASSERT_NE(role, nullptr);
  ASSERT_TRUE(dropAt(role, stairs()->convertToWorldSpace(onStairs(1))));
  advance(0.8 + 1.6);
  ASSERT_EQ(running()->_nowIndex, 2);
  EXPECT_EQ(countOf("recordlvkatur082"), 1u);
  EXPECT_EQ(builtCount("traveller"), 1u);
  EXPECT_EQ(entryCount(1, "traveller") + entryCount(2, "traveller"), 1u);
  advance(2.5);  // the arrival
  role = named<zk::RoleNode>("traveller");
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->parent(), main()->_bg.get());

  // Carried off to the entrance at the other end of the floor and thrown in.
  S_slide* entrance = slide(2);
  ASSERT_NE(entrance, nullptr);
  ASSERT_TRUE(dropAt(role, entrance->convertToWorldSpace(kIntoEntrance)));
  advance(0.6 + 1.8);
  ASSERT_EQ(running()->_nowIndex, 1);
  EXPECT_EQ(countOf("recordlvkatur083"), 1u);
  role = named<zk::RoleNode>("traveller");
  S_slide* body = slide(1);
  ASSERT_TRUE(role && body);
  EXPECT_EQ(role->parent(), body) << "it stands at the foot of the ground floor's slide";
  EXPECT_NEAR(role->position().x, -30.25f, 1e-3);
  EXPECT_NEAR(role->position().y, 23, 1e-3);
  settle();
  ASSERT_TRUE(pickUp(role)) << "nothing holds it once it is down";
  lift();
  eng::engine().step();

  for (int floor : {2, 1, 2, 1}) {
    SCOPED_TRACE(floor);
    openAt(floor, kSlideX);
    EXPECT_EQ(entryCount(1, "traveller"), 1u);
    EXPECT_EQ(entryCount(2, "traveller"), 0u);
    EXPECT_EQ(builtCount("traveller"), floor == 1 ? 1u : 0u);
    if (floor == 1) {
      auto* again = named<zk::RoleNode>("traveller");
      ASSERT_NE(again, nullptr);
      EXPECT_TRUE(pickUp(again));
      lift();
      eng::engine().step();
    }
  }
  EXPECT_EQ(countOf("recordlvkatur082"), 1u);
  EXPECT_EQ(countOf("recordlvkatur083"), 1u);
}

// What the character carried stays on the floor it left, on the floor.
TEST_F(FloorChangeTest, HeldItemStaysBehindOnTheFloor) {
  auto climber = addRole(1, "adult", "climber", {2350, 110});
  climber->child.push_back(zk::LayoutEntry::make("D_toy", {{"name", "toy"}, {"hand", 2}}));
  openAt(1, kStairsX);
  auto* role = named<zk::RoleNode>("climber");
  ASSERT_NE(role, nullptr);
  ASSERT_EQ(role->heldItems().size(), 1u);
  ASSERT_TRUE(dropAt(role, stairs()->convertToWorldSpace(onStairs(1))));
  EXPECT_TRUE(role->heldItems().empty());
  advance(0.8 + 1.6 + 2.5);
  ASSERT_EQ(running()->_nowIndex, 2);
  ASSERT_NE(named<zk::RoleNode>("climber"), nullptr);
  EXPECT_TRUE(named<zk::RoleNode>("climber")->heldItems().empty());
  EXPECT_EQ(entryCount(2, "toy"), 0u);
  EXPECT_EQ(entryCount(1, "toy"), 1u);
  EXPECT_NE(topLevelEntry(1, "toy"), nullptr);

  openAt(1, kStairsX);
  auto* toy = named<zk::DynamicNode>("toy");
  ASSERT_NE(toy, nullptr);
  EXPECT_EQ(toy->parent(), main()->_bg.get());
  const eng::Vec2 bottom = main()->_bg->convertToNodeSpace(toy->dropPoint());
  EXPECT_GE(zk::pointInPolygon(main()->getFloorEdgePos(), bottom, 5), 0) << "on the walkable floor";
}

// The house closes between the mark and the change (the app is left): the character is on its way
// to the other floor, shown there and nowhere else.
TEST_F(FloorChangeTest, InterruptedChangeStillCarriesTheCharacterOnce) {
  struct Case {
    int from;
    const char* by;
  };
  for (Case c : {Case{1, "stairs"}, Case{2, "slide"}}) {
    SCOPED_TRACE(c.by);
    const std::string name = std::string("interrupted-") + c.by;
    const float x = c.from == 1 ? kStairsX : kSlideX;
    addRole(c.from, "adult", name, {x - 150, 110});
    openAt(c.from, x);
    auto* role = named<zk::RoleNode>(name);
    ASSERT_NE(role, nullptr);
    const eng::Vec2 target = c.from == 1 ? stairs()->convertToWorldSpace(onStairs(1))
                                         : slide(2)->convertToWorldSpace(kIntoEntrance);
    ASSERT_TRUE(dropAt(role, target));
    advance(2.0);  // marked (1.8 s and 1.7 s), not yet changed (2.4 s)
    ASSERT_EQ(running()->_nowIndex, c.from);
    leaveApp();

    openAt(c.from, x);
    EXPECT_EQ(builtCount(name), 0u) << "not shown where it left";
    EXPECT_EQ(entryCount(1, name) + entryCount(2, name), 1u);
    openAt(3 - c.from, x);
    EXPECT_EQ(builtCount(name), 1u);
    auto* arrived = named<zk::RoleNode>(name);
    ASSERT_NE(arrived, nullptr);
    if (c.from == 1) {
      // Entered other than by a change: the landing puts it on the floor in front of it.
      EXPECT_EQ(arrived->parent(), main()->_bg.get());
    } else {
      EXPECT_EQ(arrived->parent(), slide(1));
    }
    openAt(c.from, x);
    EXPECT_EQ(builtCount(name), 0u);
    EXPECT_EQ(entryCount(3 - c.from, name), 1u);
    EXPECT_EQ(entryCount(c.from, name), 0u);
  }
}

// A floor without the holder a character is carried to still gets the character, on its floor.
TEST_F(FloorChangeTest, MissingHolderPutsTheCharacterOnTheFloor) {
  auto& ground = floorList(1);
  std::erase_if(ground, [](const zk::EntryPtr& e) { return e->node == "S_slide"; });
  addRole(2, "adult", "stranded", {kSlideX - 150, 110});
  openAt(2, kSlideX);
  auto* role = named<zk::RoleNode>("stranded");
  ASSERT_NE(role, nullptr);
  ASSERT_TRUE(dropAt(role, slide(2)->convertToWorldSpace(kIntoEntrance)));
  advance(0.6 + 1.8);
  ASSERT_EQ(running()->_nowIndex, 1);
  eng::engine().step();
  role = named<zk::RoleNode>("stranded");
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->parent(), main()->_bg.get());
  EXPECT_GE(zk::pointInPolygon(main()->getFloorEdgePos(), role->position(), 5), 0);
  EXPECT_FALSE(role->_myInfo->params.has(zk::kHolderParam));
  EXPECT_NE(topLevelEntry(1, "stranded"), nullptr);
  EXPECT_EQ(entryCount(2, "stranded"), 0u);
  EXPECT_FALSE(errors.empty()) << "the missing holder is reported";
}

}  // namespace
