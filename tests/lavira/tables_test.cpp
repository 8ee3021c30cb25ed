// The five tables, driven the way a child drives them: an item or character picked up by a
// finger and released over the table. Where it ends: on the top (and in the table's entry), on
// the floor in front of the table, at a free floor point, or dropped again at a fixed height.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/lavira/node/S_desk4.h"
#include "app/lavira/node/S_desk5.h"
#include "app/lavira/node/S_desk6.h"
#include "app/lavira/node/S_desk7.h"
#include "app/lavira/node/S_desk8.h"
#include "container_fixture.h"

namespace {

using eng::Vec2;

class TablesTest : public containers::ContainerTest {
 protected:
  // Opens a floor around a table at screen scale `scale` (screen one floor height x scale high).
  template <class T>
  T* openAtTable(int floor, float x, float scale = 1) {
    return openAround<T>(floor, x, scale);
  }
  // A new toy w x h (bottom-centre anchor) standing on the floor at floor point `at`.
  zk::DynamicNode* makeItem(float w, float h, Vec2 at) { return ContainerTest::makeItem("D_toy", w, h, at); }

  // The table's floor-placement line, lowered by 5 to 10 units.
  static void expectInFront(const zk::SceneObject* n, float line) {
    const float lowered = line - floorBottom(n).y;
    EXPECT_GE(lowered, 5 - 1e-3);
    EXPECT_LE(lowered, 10 + 1e-3);
  }
};

TEST_F(TablesTest, BalconyTableClampsItemsOntoItsTopAndSetsOversizedOnesDown) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    auto* desk = openAtTable<lavira::S_desk4>(2, 378, scale);
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(desk->_categoryName, "s_desk4");
    const float width = desk->contentSize().width;
    const float s = scale;  // items' world sizes, used unchanged on the top, grow with it
    struct Case {
      float w, h;
      Vec2 drop;
      std::optional<Vec2> top;  // none: sent to the floor
    };
    const Case cases[] = {
        {40, 30, {120, 30}, Vec2{120, 30}},
        {40, 30, {5, 70}, Vec2{20 + 20 * s, 55}},              // left bound is 20 + w/2, top at 55
        {40, 30, {width - 2, 1}, Vec2{width - 20 * s, 5}},     // right bound width - w/2
        {250 / s, 150 / s, {130, 40}, Vec2{width - 125, 40}},  // crossing x bounds: the upper one wins
        {251 / s, 40, {130, 40}, std::nullopt},
        {60, 151 / s, {130, 40}, std::nullopt},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.drop);
      zk::DynamicNode* item = makeItem(c.w, c.h, {600, 200});
      dropOn(item, desk, c.drop);
      if (c.top) {
        expectIn(item, desk, *c.top);
      } else {
        // In front of the table at its x, on the walkable floor (at scale 2 the line 100 world
        // units above the table's bottom once lay under the floor's edge).
        ASSERT_EQ(item->parent(), root());
        EXPECT_GE(zk::pointInPolygon(main()->getFloorEdgePos(), floorBottom(item), 1), 0) << floorBottom(item);
        EXPECT_NEAR(floorBottom(item).x, root()->convertToNodeSpace(desk->convertToWorldSpace(c.drop)).x, 1e-2);
      }
    }
  }
}

TEST_F(TablesTest, BalconyTableTopStandsAboveTheCharacterBar) {
  // Its items can be reached where the house opens: the top and a part of every item on it lie
  // on the screen above the bar's strip.
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    zk::V.set({1024, lavira::Main::kFloorHeight * scale});
    open({{"nowIndex", 2}});
    settle();
    auto desks = all<lavira::S_desk4>();
    ASSERT_EQ(desks.size(), 1u);
    const eng::Rect strip = barStrip();
    ASSERT_GT(strip.size.height, 0);
    EXPECT_GT(desks[0]->convertToWorldSpace({0, lavira::S_desk4::kTopMinY}).y, strip.maxY());
    int items = 0;
    for (auto& c : desks[0]->children()) {
      auto* o = dynamic_cast<zk::SceneObject*>(c.get());
      if (!o || !o->isItem()) continue;
      ++items;
      const eng::Rect box = o->getInteractiveBox();
      EXPECT_GT(box.maxY(), strip.maxY()) << o->_categoryName;
      EXPECT_LT(box.minX(), zk::V.w);
      EXPECT_GT(box.maxX(), 0);
      EXPECT_LT(std::max(box.minY(), strip.maxY()), zk::V.h);
    }
    EXPECT_EQ(items, 7);
  }
}

TEST_F(TablesTest, ItemsStandOnThePointTheyWereClampedToAtEveryScale) {
  // Centre-anchored items: the anchor offset measured at the dragged scale once put them 32
  // units too high at scale 2.
  struct Case {
    const char* table;
    int floor;
    float x;
    Vec2 drop, bottom;
  };
  const Case cases[] = {
      {"S_desk4", 2, 378, {120, 70}, {120, 55}},   {"S_desk5", 2, 1028, {150, 90}, {150, 100}},
      {"S_desk6", 1, 1700, {300, 250}, {300, 250}}, {"S_desk7", 1, 2985, {150, 80}, {150, 80}},
      {"S_desk8", 1, 4414, {150, 100}, {150, 107}},
  };
  for (float scale : {1.0f, 2.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.table << ", scale " << scale);
      zk::V.set({1024, lavira::Main::kFloorHeight * scale});
      openAt(c.floor, c.x);
      auto found = all<zk::StaticNode>([&](zk::StaticNode& o) { return o.kind() == c.table; });
      ASSERT_EQ(found.size(), 1u);
      zk::DynamicNode* item = ContainerTest::makeItem("D_toy", 30, 40, {c.x - 150, 200}, {0.5f, 0.5f});
      dropOn(item, found[0], c.drop);
      ASSERT_EQ(item->parent(), found[0]);
      const Vec2 b = bottomIn(found[0], item);
      EXPECT_NEAR(b.x, c.bottom.x, 1e-3);
      EXPECT_NEAR(b.y, c.bottom.y, 1e-3);
    }
  }
}

TEST_F(TablesTest, AnItemWiderThanTheDiningTopStaysOnIt) {
  // Its right corner on the top's far edge, its left one out: it enters at the near edge and
  // stands on the table (it once moved by its whole width, to x 711, beside the table).
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    auto* desk = openAtTable<lavira::S_desk6>(1, 1700, scale);
    ASSERT_NE(desk, nullptr);
    zk::DynamicNode* item = makeItem(500 / scale, 30, {1500, 200});  // 500 world units wide
    dropOn(item, desk, {211.26f, 200});
    ASSERT_EQ(item->parent(), desk);
    EXPECT_NEAR(bottomIn(desk, item).x, 211.26 + 102.25 + 38.74, 0.05);
    EXPECT_NEAR(bottomIn(desk, item).y, 200, 1e-3);
  }
}

TEST_F(TablesTest, CharactersAreDroppedAgainAtTheTablesFixedHeight) {
  struct Case {
    int floor;
    float scale;
    Vec2 drop;      // on the table
    float height;   // of the landing bottom above the scroll root, world units
  };
  const Case cases[] = {
      {2, 1, {135, 70}, 60},       // balcony: 60 whatever the scale
      {2, 1.5, {135, 70}, 60},
      {1, 1, {283, 200}, 230},     // dining table between x 105 and 464: 230 x scale
      {1, 1.5, {283, 200}, 345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "floor " << c.floor << ", scale " << c.scale);
    zk::StaticNode* desk = c.floor == 2 ? static_cast<zk::StaticNode*>(openAtTable<lavira::S_desk4>(2, 378, c.scale))
                                        : openAtTable<lavira::S_desk6>(1, 1700, c.scale);
    ASSERT_NE(desk, nullptr);
    zk::RoleNode* role = makeRole({c.floor == 2 ? 600.f : 1500.f, 330});
    ASSERT_NE(role, nullptr);
    const float worldX = desk->convertToWorldSpace(c.drop).x;
    dropOn(role, desk, c.drop);
    ASSERT_EQ(role->parent(), root());
    EXPECT_NEAR(role->dropPoint().x, worldX, 1e-2);
    EXPECT_NEAR(role->dropPoint().y, root()->worldPosition().y + c.height, 1e-2);
  }
}

TEST_F(TablesTest, MakeupTableTakesItemsAndSendsTheRestToTheFloor) {
  auto* desk = openAtTable<lavira::S_desk5>(2, 1028);
  ASSERT_NE(desk, nullptr);
  const Vec2 deskAt = desk->_position;
  struct Case {
    float w, h;
    Vec2 drop;
    std::optional<Vec2> top;
    bool wall = false;  // on the floor at y 70
  };
  const Case cases[] = {
      {30, 20, {150, 120}, Vec2{150, 120}},
      {30, 20, {2, 60}, Vec2{15, 100}},       // x from w/2, y from 100
      {30, 40, {205, 139}, Vec2{195, 120}},   // x to 210 - w/2, y to 140 - h/2
      {30, 100, {100, 120}, Vec2{100, 90}},   // taller than 80: the upper y bound wins
      {260, 40, {60, 120}, std::nullopt},     // reaches x 190: a free floor point
      {260, 40, {160, 120}, std::nullopt, true},  // reaches x 290, more than 70 past the table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.drop);
    zk::DynamicNode* item = makeItem(c.w, c.h, {deskAt.x - 250, 330});
    dropOn(item, desk, c.drop);
    if (c.top) {
      expectIn(item, desk, *c.top);
    } else {
      ASSERT_EQ(item->parent(), root());
      const Vec2 b = floorBottom(item);
      if (c.wall) EXPECT_NEAR(item->position().y, 70, 1e-3);
      else EXPECT_GE(zk::pointInPolygon(main()->getFloorEdgePos(), b, 1), 0) << "a free floor point: " << b;
    }
  }
  // A character never stays on the table.
  zk::RoleNode* role = makeRole({deskAt.x - 250, 330});
  dropOn(role, desk, {100, 120});
  ASSERT_EQ(role->parent(), root());
  EXPECT_GE(zk::pointInPolygon(main()->getFloorEdgePos(), floorBottom(role), 1), 0);
}

TEST_F(TablesTest, DiningTableFitsItemsRaisedTo140AndRedropsTheRest) {
  auto* desk = openAtTable<lavira::S_desk6>(1, 1700);
  ASSERT_NE(desk, nullptr);
  const float rightEdge = 464 - 4 * 27 / 54.f;  // the right edge at y 210
  struct Case {
    const char* what;
    float w;
    Vec2 drop;
    std::optional<Vec2> top;
    enum { Top, Redrop, Free } lands;
  };
  const Case cases[] = {
      {"raised to 140 before fitting", 40, {283, 130}, Vec2{283, 140}, Case::Top},
      {"inside as dropped", 40, {300, 250}, Vec2{300, 250}, Case::Top},
      {"right corner out: shifted left", 60, {440, 210}, Vec2{rightEdge - 30, 210}, Case::Top},
      {"both corners out, middle: re-dropped", 400, {283, 200}, std::nullopt, Case::Redrop},
      {"both corners out, beyond x 464: floor", 800, {480, 200}, std::nullopt, Case::Free},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::DynamicNode* item = makeItem(c.w, 30, {1500, 330});
    const float worldX = desk->convertToWorldSpace(c.drop).x;
    dropOn(item, desk, c.drop);
    switch (c.lands) {
      case Case::Top:
        expectIn(item, desk, *c.top);
        break;
      case Case::Redrop:
        ASSERT_EQ(item->parent(), root());
        EXPECT_NEAR(item->dropPoint().x, worldX, 1e-2);
        EXPECT_NEAR(item->dropPoint().y, root()->worldPosition().y + 230, 1e-2);
        break;
      case Case::Free:
        ASSERT_EQ(item->parent(), root());
        EXPECT_GE(zk::pointInPolygon(main()->getFloorEdgePos(), floorBottom(item), 1), 0);
        break;
    }
  }
}

TEST_F(TablesTest, CoffeeTableFitsItemsAndSetsTheRestDownInFront) {
  auto* desk = openAtTable<lavira::S_desk7>(1, 2985);
  ASSERT_NE(desk, nullptr);
  const float tableBottom = root()->convertToNodeSpace({0, desk->getBottomY()}).y;
  // Fits as dropped (no clamping): the middle of the top.
  zk::DynamicNode* small = makeItem(40, 30, {2800, 330});
  dropOn(small, desk, {150, 80});
  ASSERT_EQ(small->parent(), desk);
  EXPECT_NEAR(bottomIn(desk, small).x, 150, 1e-3);
  EXPECT_NEAR(bottomIn(desk, small).y, 80, 1e-3);
  EXPECT_TRUE(savedOn(small, desk));
  // Wider than the top: refused by the fitting, set down in front of the table.
  zk::DynamicNode* wide = makeItem(240, 30, {2800, 330});
  dropOn(wide, desk, {115, 100});
  ASSERT_EQ(wide->parent(), root());
  expectInFront(wide, tableBottom);
  // A character too.
  zk::RoleNode* role = makeRole({2750, 330});
  dropOn(role, desk, {115, 100});
  ASSERT_EQ(role->parent(), root());
  expectInFront(role, tableBottom);
}

TEST_F(TablesTest, ComputerDeskTakesItemsInItsBandsOnly) {
  auto* desk = openAtTable<lavira::S_desk8>(1, 4414);
  ASSERT_NE(desk, nullptr);
  const float tableBottom = root()->convertToNodeSpace({0, desk->getBottomY()}).y;
  struct Case {
    const char* what;
    float w;
    Vec2 drop;
    std::optional<Vec2> top;  // none: in front of the desk at the line's offset
    float disy = 0;
  };
  const Case cases[] = {
      {"band, raised to 107", 40, {150, 100}, Vec2{150, 107}},
      {"band upper end 130", 40, {150, 130}, Vec2{150, 130}},
      {"left corner above 130, narrow", 40, {90, 140}, Vec2{90, 140}},
      {"at y 80: never on the top", 40, {150, 80}, std::nullopt},
      {"above 130 right of 102", 40, {110, 140}, std::nullopt},
      {"above 130, 85 wide", 85, {90, 140}, std::nullopt},
      {"right part, low: under the top", 40, {300, 60}, std::nullopt, -65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::DynamicNode* item = makeItem(c.w, 30, {4200, 560});
    dropOn(item, desk, c.drop);
    if (c.top) {
      expectIn(item, desk, *c.top);
    } else {
      ASSERT_EQ(item->parent(), root());
      EXPECT_NEAR(floorBottom(item).y, tableBottom + c.disy - 5, 1e-3) << "fixed lowering of 5";
    }
  }
}

TEST_F(TablesTest, ComputerDeskRightEdgeHighUsesTheNodesOwnFloorPlacement) {
  // Only a drop point on the desk's right edge (x = width) above y 150 reaches this branch.
  auto* desk = openAtTable<lavira::S_desk8>(1, 4414);
  ASSERT_NE(desk, nullptr);
  zk::DynamicNode* item = makeItem(40, 30, {4200, 560});
  ASSERT_TRUE(main()->drag().pickUp(item, 0, item->getInteractiveBox().center()));
  const Vec2 world = desk->convertToWorldSpace({desk->contentSize().width, 170});
  item->setPosition(item->parent()->convertToNodeSpace(world));
  const Vec2 expected = zk::OrviTool.getFloorPoint(item);
  EXPECT_FALSE(zk::refused(desk->staticJudgeNode(item)));
  main()->drag().cancelAll();
  ASSERT_EQ(item->parent(), root());
  EXPECT_NEAR(item->position().x, expected.x, 1e-3);
  EXPECT_NEAR(item->position().y, expected.y, 1e-3);
}

TEST_F(TablesTest, StartingItemsStayOnTheirTables) {
  // The layout's items come back where they were put, held by their tables.
  struct Row {
    int floor;
    const char* kind;
    size_t items;
  };
  for (const Row& r : {Row{2, "S_desk4", 7}, Row{2, "S_desk5", 6}, Row{1, "S_desk6", 4}, Row{1, "S_desk7", 4},
                       Row{1, "S_desk8", 3}}) {
    SCOPED_TRACE(r.kind);
    openAt(r.floor, 2000);
    auto tables = all<zk::StaticNode>([&](zk::StaticNode& s) { return s.kind() == r.kind; });
    ASSERT_EQ(tables.size(), 1u);
    size_t items = 0;
    for (auto& c : tables[0]->children())
      if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->isItem()) ++items;
    EXPECT_EQ(items, r.items);
    EXPECT_EQ(tables[0]->sceneState(), (zk::Json{{"items", r.items}})) << "the dump's state";
    zk::StaticNode* t = tables[0];
    const bool ownClass = dynamic_cast<lavira::S_desk4*>(t) || dynamic_cast<lavira::S_desk5*>(t) ||
                          dynamic_cast<lavira::S_desk6*>(t) || dynamic_cast<lavira::S_desk7*>(t) ||
                          dynamic_cast<lavira::S_desk8*>(t);
    EXPECT_TRUE(ownClass) << "built with its own class";
  }
}

}  // namespace
