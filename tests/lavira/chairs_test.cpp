// The chairs and the storage room, driven the way a child drives them: characters and items
// picked up by a finger and released over a chair, on the floors from Config1 and Config2, or on
// a floor of just the pieces a case needs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/lavira/node/S_chair.h"
#include "app/lavira/node/S_chair1.h"
#include "app/lavira/node/S_desk6.h"
#include "app/lavira/node/S_grocery_room.h"
#include "furniture_fixture.h"

namespace {

using eng::Vec2;
using lavira::S_chair;
using lavira::S_chair1;

class ChairsTest : public furniture::FurnitureTest {
 protected:
  static S_chair1* chair(int tag) {
    auto found = all<S_chair1>([&](S_chair1& c) { return c._tag == tag; });
    return found.empty() ? nullptr : found.front();
  }
  // The seat a sitting character rests on: its body's bottom, in the chair's space.
  static Vec2 seatOf(const zk::RoleNode* role, const eng::Node* chair) {
    return chair->convertToNodeSpace(role->_partNode[0]->worldPosition());
  }
  static void expectSeated(zk::RoleNode* role, zk::StaticNode* chair, Vec2 seat) {
    ASSERT_EQ(role->parent(), chair);
    EXPECT_TRUE(savedOn(role, chair));
    EXPECT_EQ(role->poseName(), "sit");
    EXPECT_NE(role->_status, 1);
    EXPECT_NEAR(seatOf(role, chair).x, seat.x, 1e-2);
    EXPECT_NEAR(seatOf(role, chair).y, seat.y, 1e-2);
  }
  static zk::EntryPtr chairEntry(int tag, Vec2 at, int z = -9000) {
    return zk::LayoutEntry::make("S_chair1", {{"position", {at.x, at.y}}, {"anchor", {0.5, 0}}, {"tag", tag}, {"z", z}});
  }
};

TEST_F(ChairsTest, StandingCharactersSitOnEveryChairAndStandUpWhenTaken) {
  struct Case {
    int floor, tag;
    float x;
    Vec2 seat;
  };
  const Case cases[] = {
      {1, 1, 1700, {72.5f, 35}}, {1, 2, 1480, {69, 65}}, {1, 3, 1930, {45, 65}},
      {1, 4, 4520, {76, 80}},    {2, 1, 1029, S_chair::kSeat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "floor " << c.floor << ", tag " << c.tag);
    openFresh(c.floor, c.x);
    zk::StaticNode* ch = c.floor == 2 ? static_cast<zk::StaticNode*>(all<S_chair>().front()) : chair(c.tag);
    ASSERT_NE(ch, nullptr);
    clearSeat(ch, {c.x, 30});
    zk::RoleNode* role = makeRole({c.x - 200, 320});
    dropOn(role, ch, {ch->contentSize().width / 2, 60});
    expectSeated(role, ch, c.seat);
    EXPECT_EQ(ch->sceneState().dump(), c.floor == 2 ? R"({"status":1})" : R"({"seat":1})");
    if (c.floor == 2) {
      EXPECT_EQ(main()->_roleNode1.lock().get(), role);
    }
    // A second character never sits on it.
    zk::RoleNode* second = makeRole({c.x + 200, 320});
    dropOn(second, ch, {ch->contentSize().width / 2, 60});
    EXPECT_NE(second->parent(), ch);
    // Dropped again at its x, it stands in front of the chair: out of the way.
    takeOff(second, {c.x + 150, 30});
    // Taken off: it stands, the seat is free for the second one.
    takeOff(role, {c.x - 150, 30});
    EXPECT_EQ(role->poseName(), "stand");
    EXPECT_EQ(role->_status, 1);
    for (int leg : {4, 5}) EXPECT_EQ(role->_partNode[leg]->rotation(), 0);
    EXPECT_EQ(ch->sceneState().dump(), c.floor == 2 ? R"({"status":0})" : R"({"seat":0})");
    if (c.floor == 2) {
      EXPECT_EQ(main()->_roleNode1.lock(), nullptr);
    }
    dropOn(second, ch, {ch->contentSize().width / 2, 60});
    expectSeated(second, ch, c.seat);
  }
}

TEST_F(ChairsTest, SeatsTakeSmallItemsAndItemsKeepCharactersOff) {
  struct Case {
    int floor, tag;
    float x;
    Vec2 drop;
    float w, h;
    const char* then;  // "seat" (at `at`), "off" (not on the chair)
    Vec2 at;
  };
  const Case cases[] = {
      {1, 2, 1480, {69, 80}, 20, 20, "seat", {69, 80}},
      {1, 2, 1480, {69, 150}, 20, 20, "seat", {69, 100}},   // clamped into the rectangle's y
      {1, 2, 1480, {50, 75}, 20, 20, "seat", {57.42f, 75}}, // left corner out: slid onto the seat
      {1, 2, 1480, {69, 80}, 90, 20, "off", {}},            // wider than the seat there: re-dropped
      {1, 3, 1930, {45, 80}, 20, 20, "seat", {45, 80}},
      {1, 4, 4520, {76, 100}, 30, 30, "seat", {76, 100}},
      {1, 4, 4520, {60, 160}, 30, 30, "off", {}},            // the desk corner: refused
      {1, 1, 1700, {72, 50}, 20, 20, "off", {}},             // the front chair takes no items
      {2, 1, 1029, {70, 90}, 30, 20, "seat", {70, 90}},
      {2, 1, 1029, {2, 120}, 30, 20, "seat", {19, 100}},     // x narrowed by w/2, y to 100
      {2, 1, 1029, {70, 40}, 30, 20, "off", {}},             // not above 70 - h/2: refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "floor " << c.floor << ", tag " << c.tag << " at " << c.drop);
    openFresh(c.floor, c.x);
    zk::StaticNode* ch = c.floor == 2 ? static_cast<zk::StaticNode*>(all<S_chair>().front()) : chair(c.tag);
    ASSERT_NE(ch, nullptr);
    clearSeat(ch, {c.x, 30});
    zk::DynamicNode* item = makeItem("D_toy", c.w, c.h, {c.x - 250, 250});
    dropOn(item, ch, c.drop);
    if (std::string(c.then) == "off") {
      EXPECT_NE(item->parent(), ch);
      continue;
    }
    ASSERT_EQ(item->parent(), ch);
    EXPECT_TRUE(savedOn(item, ch));
    EXPECT_NEAR(bottomIn(ch, item).x, c.at.x, 0.05);
    EXPECT_NEAR(bottomIn(ch, item).y, c.at.y, 1e-3);
    // With an item on the seat no character sits there.
    zk::RoleNode* role = makeRole({c.x + 250, 320});
    dropOn(role, ch, {ch->contentSize().width / 2, 60});
    EXPECT_NE(role->parent(), ch);
  }
}

TEST_F(ChairsTest, DiningChairsDropAgainAtTheirTagsHeight) {
  // One chair on an otherwise empty floor, its seat taken by an item: the node keeps its x and
  // lands with its bottom at the height (then on the walkable floor below it).
  struct Case {
    int tag;
    float dropX;  // chair space
    float height;
  };
  // The drop point lies in the chair's box (its world bounding box), so x < 0 (tag 2: 170) is
  // never met; its edges are.
  const Case cases[] = {{2, 0, 130}, {2, 70, 130}, {2, 140, 230}, {3, 40, 130}, {3, 0, 230}, {1, 70, 230}};
  for (float scale : {1.0f, 2.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "tag " << c.tag << " at x " << c.dropX << ", scale " << scale);
      zk::V.set({1024, lavira::Main::kFloorHeight * scale});
      openFloor(1, {chairEntry(c.tag, {1500, 200})}, 1500);
      S_chair1* ch = chair(c.tag);
      ASSERT_NE(ch, nullptr);
      // Tag 1 takes no items: a character keeps its seat.
      if (c.tag == 1) dropOn(makeRole({1300, 320}), ch, {70, 60});
      else dropOn(makeItem("D_toy", 20, 20, {1300, 250}), ch, {ch->seatPoint().x, 80});
      ASSERT_EQ(ch->sceneState()["seat"], 1);
      zk::RoleNode* role = makeRole({1250, 320});
      const Vec2 world = ch->convertToWorldSpace({c.dropX, 60});
      dropOn(role, ch, {c.dropX, 60});
      ASSERT_EQ(role->parent(), root());
      const Vec2 expected = zk::floorPointBelow(main()->getFloorEdgePos(), {root()->convertToNodeSpace(world).x, c.height});
      EXPECT_NEAR(floorBottom(role).x, expected.x, 1e-2);
      EXPECT_NEAR(floorBottom(role).y, expected.y, 1e-2);
    }
  }
}

TEST_F(ChairsTest, TheDiningTableHandsCharactersToTheFrontChairsBehindIt) {
  openFresh(1, 1700);
  S_chair1* front = chair(1);
  ASSERT_NE(front, nullptr);
  ASSERT_LT(front->localZOrder(), 0);
  auto* table = dynamic_cast<lavira::S_desk6*>(front->parent());
  ASSERT_NE(table, nullptr);
  // The chair draws nothing itself: its picture is on the table, behind it.
  EXPECT_EQ(front->image(), nullptr);
  ASSERT_NE(table->childByName("chairPicture"), nullptr);
  EXPECT_EQ(table->childByName("chairPicture")->localZOrder(), -2);
  // The drop point lies on the table's picture and in the chair's box.
  const Vec2 local{72, 40};
  ASSERT_TRUE(table->getInteractiveBox().contains(front->convertToWorldSpace(local)));
  zk::RoleNode* role = makeRole({1400, 320});
  dropOn(role, front, local);
  expectSeated(role, front, front->seatPoint());
}

TEST_F(ChairsTest, ACharacterDroppedHighOverTheRightFrontChairGoesToTheStorageRoom) {
  openFresh(1, 1750);
  auto rights = all<S_chair1>([](S_chair1& c) { return c._tag == 1 && c.position().x > S_chair1::kGroceryMinX; });
  ASSERT_EQ(rights.size(), 1u);
  S_chair1* right = rights[0];
  ASSERT_NE(right, nullptr);
  ASSERT_GT(right->position().x, S_chair1::kGroceryMinX);
  auto rooms = all<lavira::S_grocery_room>();
  ASSERT_EQ(rooms.size(), 1u);
  lavira::S_grocery_room* room = rooms[0];
  ASSERT_EQ(main()->_groceryRoom.lock().get(), room);
  const float high = right->contentSize().height - 30;
  // Two places, the free one nearest the drop; with both taken, the floor in front.
  zk::RoleNode* a = makeRole({1500, 320});
  zk::RoleNode* b = makeRole({1550, 320});
  zk::RoleNode* c = makeRole({1600, 320});
  for (zk::RoleNode* r : {a, b, c}) dropOn(r, right, {72, high});
  ASSERT_EQ(a->parent(), room);
  ASSERT_EQ(b->parent(), room);
  EXPECT_EQ(a->localZOrder(), 1);
  EXPECT_TRUE(savedOn(a, room));
  EXPECT_NEAR(std::abs(bottomIn(room, a).x - bottomIn(room, b).x), 100, 1e-2);
  for (zk::RoleNode* r : {a, b}) {
    EXPECT_NEAR(bottomIn(room, r).y, 20, 1e-2);
    EXPECT_EQ(r->poseName(), "stand");
  }
  EXPECT_EQ(c->parent(), root());
  EXPECT_EQ(room->sceneState().dump(), R"({"roles":2})");
  // Items are refused.
  zk::DynamicNode* item = makeItem("D_toy", 20, 20, {1600, 250});
  dropOn(item, room, {110, 200});
  EXPECT_NE(item->parent(), room);
  // Taken out: the place is free again.
  takeOff(a, {1500, 300});
  dropOn(c, right, {72, high});
  EXPECT_EQ(c->parent(), room);
  // A low drop on the same chair seats the character.
  zk::RoleNode* d = makeRole({1650, 320});
  dropOn(d, right, {72, 40});
  expectSeated(d, right, right->seatPoint());
}

TEST_F(ChairsTest, WithoutTheStorageRoomTheChairTakesTheCharacterItself) {
  // The right front chair alone, and once with a storage room that has gone.
  for (bool gone : {false, true}) {
    SCOPED_TRACE(gone ? "room gone" : "no room");
    zk::EntryList list{chairEntry(1, {1900, 200})};
    if (gone) list.push_back(zk::LayoutEntry::make("S_grocery_room", {{"position", {1600, 268}}, {"anchor", {0.5, 0}}}));
    openFloor(1, list, 1800);
    if (gone) {
      auto rooms = all<lavira::S_grocery_room>();
      ASSERT_EQ(rooms.size(), 1u);
      rooms[0]->removeFromParent();
      eng::engine().flushRemovals();
    }
    errors.clear();
    S_chair1* ch = chair(1);
    ASSERT_NE(ch, nullptr);
    for (int i = 0; i < 2; ++i) {
      zk::RoleNode* role = makeRole({1700.f + 50 * i, 320});
      dropOn(role, ch, {72, ch->contentSize().height - 30});
      if (i == 0) expectSeated(role, ch, ch->seatPoint());
      else EXPECT_EQ(role->parent(), root());
    }
    EXPECT_EQ(errors.size(), gone ? 1u : 0u) << (errors.empty() ? "" : errors.front());
  }
}

TEST_F(ChairsTest, ABadTagIsReportedAndTheChairStaysUsable) {
  openFloor(1, {chairEntry(7, {1500, 200})}, 1500);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("tag 7"), std::string::npos) << errors[0];
  S_chair1* ch = chair(1);
  ASSERT_NE(ch, nullptr);
  zk::RoleNode* role = makeRole({1300, 320});
  dropOn(role, ch, {70, 60});
  expectSeated(role, ch, ch->seatPoint());
}

TEST_F(ChairsTest, AChairAndTheTableDroppingACharacterToEachOtherEndWithItOnTheFloor) {
  // A dining table holding one chair whose box reaches over the table's re-drop height: a side
  // chair in front of it (its own re-drop lands on the table, the table's on the chair), and a
  // front chair behind it (the table hands the chair's re-drop back to the chair).
  struct Case {
    const char* what;
    int tag, z;
    Vec2 at;       // in the table
    Vec2 drop;     // in the chair
  };
  const Case cases[] = {
      {"side chair, re-drops both ways", 2, 1, {283, 100}, {70, 60}},
      {"front chair, handed back", 1, -1, {283, 160}, {72, 175}},
  };
  for (float scale : {1.0f, 2.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", scale " << scale);
      zk::V.set({1024, lavira::Main::kFloorHeight * scale});
      auto table = zk::LayoutEntry::make("S_desk6", {{"position", {1700, 40}}, {"anchor", {0.5, 0}}, {"z", -9000}});
      table->child.push_back(zk::LayoutEntry::make(
          "S_chair1", {{"position", {c.at.x, c.at.y}}, {"anchor", {0.5, 0}}, {"tag", c.tag}, {"z", c.z}}));
      floorList(1) = {table};
      openAt(1, 1700);
      S_chair1* ch = chair(c.tag);
      ASSERT_NE(ch, nullptr);
      // Someone sits there already.
      zk::RoleNode* first = makeRole({1400, 320});
      dropOn(first, ch, {ch->seatPoint().x, 40});
      ASSERT_EQ(first->parent(), ch);
      zk::RoleNode* second = makeRole({1450, 320});
      const float worldX = ch->convertToWorldSpace(c.drop).x;
      dropOn(second, ch, c.drop);
      EXPECT_EQ(second->parent(), root());
      EXPECT_EQ(second->poseName(), "stand");
      EXPECT_NEAR(second->dropPoint().x, worldX, 1e-2);
      EXPECT_EQ(first->parent(), ch);
    }
  }
}

}  // namespace
