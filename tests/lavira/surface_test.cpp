// The placement rules of the surface kit: footprint fitting on a surface outline with its
// sideways shift, floor placement in front of an object with the holders' variants, the
// fixed-height re-drop, and an item put on a top at any screen scale.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/lavira/node/Surface.h"
#include "app/lavira/node/S_desk4.h"
#include "app/lavira/node/S_desk6.h"
#include "app/lavira/node/S_desk8.h"
#include "house_shell_fixture.h"
#include "zk/movable_node.h"

namespace {

using eng::Vec2;
using lavira::surface::Polygon;

// --- footprint fitting ---------------------------------------------------------------------

const Polygon kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
// Narrowing upwards: at y 90 the top spans x 36 to 64.
const Polygon kTrapezoid = {{0, 0}, {100, 0}, {60, 100}, {40, 100}};
// The computer desk's top: at y 150 its right edge is at x 333.18.
const Polygon kDesk = {{57, 106}, {358, 106}, {314, 184}, {10, 184}};
// A right-hand vertex at (100, 50), where two edges meet.
const Polygon kPointed = {{0, 0}, {80, 0}, {100, 50}, {80, 100}, {0, 100}};
// An L whose first edge is horizontal and lies on the line y 50.
const Polygon kEll = {{120, 50}, {60, 50}, {60, 100}, {0, 100}, {0, 0}, {120, 0}};
// The dining table's top: at y 200 its left edge is at x 102.25, its right edge at 461.26.
const Polygon kDining = {{398, 142}, {460, 183}, {464, 237}, {399, 282}, {282, 301},
                         {184, 285}, {114, 247}, {101, 195}, {176, 141}, {283, 122}};

TEST(FootprintFitting, AcceptsShiftsOrRefuses) {
  struct Case {
    const char* what;
    const Polygon* poly;
    float width;
    Vec2 drop;
    std::optional<float> x;  // accepted at this x, or refused
  };
  const float deskEdge = 358 - 44 * 44 / 78.f;
  const Case cases[] = {
      {"both corners on the outline: no shift", &kSquare, 100, {50, 50}, 50},
      {"both corners inside", &kSquare, 40, {30, 70}, 30},
      {"wider than the surface, centre on it", &kSquare, 120, {50, 50}, std::nullopt},
      {"both corners outside to the left", &kSquare, 20, {-30, 50}, std::nullopt},
      {"right corner out: left by the overhang", &kDesk, 60, {320, 150}, 320 - (350 - deskEdge)},
      {"left corner out: right by the overhang", &kSquare, 40, {10, 20}, 20},
      {"far corner ends outside, not tested again", &kTrapezoid, 30, {60, 90}, 49},
      {"through a vertex: the crossing there", &kPointed, 60, {80, 50}, 70},
      {"horizontal edge on the line is skipped", &kEll, 60, {100, 50}, 90},
      // Wider than the top with the inside corner on the far edge: the near edge is where the
      // footprint enters, not the far one under the inside corner (which moved it by its width).
      {"wider than the top, right corner on the far edge", &kDining, 500, {211.26f, 200}, 211.26f + (102.25f + 38.74f)},
      {"wider than the square, right corner on its edge", &kSquare, 150, {25, 50}, 75},
      {"wider than the square, left corner on its edge", &kSquare, 150, {75, 50}, 25},
      {"beside the square, touching it: onto it by its width", &kSquare, 40, {-20, 50}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vec2 p = c.drop;
    const bool accepted = lavira::surface::judgeInside(*c.poly, c.width, p);
    ASSERT_EQ(accepted, c.x.has_value());
    EXPECT_FLOAT_EQ(p.y, c.drop.y) << "y never changes";
    if (c.x) EXPECT_NEAR(p.x, *c.x, 1e-3);
    else EXPECT_EQ(p.x, c.drop.x) << "a refusal leaves the point as it was";
  }
}

TEST(FootprintFitting, NoQualifyingEdgeLeavesTheCentre) {
  // Corners given by hand that no edge lies between: the centre comes back unchanged.
  const Vec2 centre{50, 150}, left{20, 150}, right{80, 150};
  const Vec2 out = lavira::surface::dirOffset(kSquare, -1, centre, left, right);
  EXPECT_EQ(out, centre);
}

// --- floor placement ---------------------------------------------------------------------

class FloorPlacementTest : public houseshell::HouseShellTest {
 protected:
  // Opens an empty ground floor scaled by `scale` (screen one floor height x scale high).
  void openScaled(float scale) {
    zk::V.set({1024, lavira::Main::kFloorHeight * scale});
    ASSERT_NE(openFloor(1), nullptr);
    finishTransition();
    ASSERT_FLOAT_EQ(zk::TOLVEN_BG_SCALE2, scale);
  }
  static eng::Node* root() { return zk::OrviTool.rootNode(); }

  // A fixed object 200 x 100 with its bottom centre at floor point (x, bottom).
  template <class T = zk::PlainStaticNode>
  std::shared_ptr<T> object(float x, float bottom) {
    auto obj = std::make_shared<T>(zk::LayoutEntry::make("S_block", {{"position", {x, bottom}}, {"anchor", {0.5, 0}}}));
    obj->onRender();
    obj->setContentSize({200, 100});
    root()->addChild(obj, -9000);
    return obj;
  }
  // An item 40 x 30 held by a finger with its bottom centre over floor point (x, bottom).
  zk::MovableNode* heldItem(float x, float bottom) {
    auto e = zk::LayoutEntry::make("D_toy", {{"name", "toy"}, {"position", {x, 300}}, {"anchor", {0.5, 0}}});
    auto obj = zk::OrviTool.loadUI(e, root());
    zk::OrviTool.saveData(obj.get());
    obj->setContentSize({40, 30});
    auto* item = dynamic_cast<zk::MovableNode*>(obj.get());
    EXPECT_TRUE(main()->drag().pickUp(item, 0, item->getInteractiveBox().center()));
    eng::Node* layer = item->parent();
    item->setPosition(layer->convertToNodeSpace(root()->convertToWorldSpace({x, bottom})));
    return item;
  }
  static Vec2 floorBottom(const zk::SceneObject* n) { return root()->convertToNodeSpace(n->dropPoint()); }
};

TEST_F(FloorPlacementTest, InFrontOrAtAFreeFloorPoint) {
  enum class Lands { Line, Free };
  struct Case {
    const char* what;
    const char* member;  // "standard", or the holder whose variant runs
    float objectBottom, nodeBottom, disy;
    bool behind;
    Lands lands;
    std::optional<float> lowering;  // exact; none: at random, 5 to 10
  };
  const Case cases[] = {
      {"above the line: a little in front", "standard", 100, 300, 0, false, Lands::Line, std::nullopt},
      {"behind: a free floor point", "standard", 100, 300, 0, true, Lands::Free, std::nullopt},
      {"already below the line", "standard", 100, 80, 0, false, Lands::Free, std::nullopt},
      {"exactly on the line", "standard", 100, 100, 0, false, Lands::Free, std::nullopt},
      {"negative disy: the line below the bottom", "standard", 100, 60, -65, false, Lands::Line, std::nullopt},
      {"negative disy, node lower still", "standard", 100, 30, -65, false, Lands::Free, std::nullopt},
      {"low object: no lowering", "standard", 8, 300, 0, false, Lands::Line, 0.0f},
      {"base of StaticNode agrees", "base", 100, 80, 0, false, Lands::Free, std::nullopt},
      {"balcony table ignores behind", "S_desk4", 100, 300, 100, true, Lands::Line, std::nullopt},
      {"balcony table moves a lower node up", "S_desk4", 100, 80, 100, false, Lands::Line, std::nullopt},
      {"computer desk lowers by 5", "S_desk8", 100, 300, 0, false, Lands::Line, 5.0f},
      {"computer desk, -65 under its top", "S_desk8", 100, 300, -65, false, Lands::Line, 5.0f},
      {"computer desk low: no lowering", "S_desk8", 8, 300, 0, false, Lands::Line, 0.0f},
      {"dining table: always a free point", "S_desk6", 100, 300, 50, false, Lands::Free, std::nullopt},
  };
  openScaled(1);
  const float x = 600;
  // Each case a few times over, so that a random lowering cannot pass for a fixed one.
  for (int round = 0; round < 4; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.member) + ": " + c.what);
      std::shared_ptr<zk::StaticNode> obj;
      if (std::string(c.member) == "S_desk4") obj = object<lavira::S_desk4>(x, c.objectBottom);
      else if (std::string(c.member) == "S_desk6") obj = object<lavira::S_desk6>(x, c.objectBottom);
      else if (std::string(c.member) == "S_desk8") obj = object<lavira::S_desk8>(x, c.objectBottom);
      else obj = object(x, c.objectBottom);
      zk::MovableNode* item = heldItem(x + 30, c.nodeBottom);
      const Vec2 free = zk::OrviTool.getFloorPoint(item);
      if (std::string(c.member) == "standard") lavira::surface::placeFloor(*obj, item, c.disy, c.behind);
      else obj->placeFloor(item, c.disy, c.behind);
      main()->drag().cancelAll();
      ASSERT_EQ(item->parent(), root());
      const Vec2 at = floorBottom(item);
      if (c.lands == Lands::Free) {
        EXPECT_NEAR(item->position().x, free.x, 1e-3);
        EXPECT_NEAR(item->position().y, free.y, 1e-3);
      } else {
        EXPECT_NEAR(at.x, x + 30, 1e-3) << "keeps its x";
        const float lowered = c.objectBottom + c.disy - at.y;
        if (c.lowering) {
          EXPECT_NEAR(lowered, *c.lowering, 1e-3);
        } else {
          EXPECT_GE(lowered, 5 - 1e-3);
          EXPECT_LE(lowered, 10 + 1e-3);
          EXPECT_NEAR(lowered, std::round(lowered), 1e-3) << "a whole number of units";
        }
      }
      zk::OrviTool.removeData(item);
      item->removeFromParent();
      obj->removeFromParent();
    }
  }
}

TEST_F(FloorPlacementTest, ScaledFloorLowersInScaledUnitsAboveTenScaled) {
  // At scale 2 the lowering is 5 to 10 world units x 2, i.e. 5 to 10 floor units; an object
  // whose bottom stands under 10 x scale (world) gives none.
  openScaled(2);
  for (float bottom : {4.0f, 12.0f}) {
    SCOPED_TRACE(bottom);
    auto obj = object(600, bottom);
    ASSERT_EQ(obj->getBottomY() >= 20, bottom >= 10);
    zk::MovableNode* item = heldItem(620, 300);
    lavira::surface::placeFloor(*obj, item, 20, false);  // 20 world units: 10 floor units
    main()->drag().cancelAll();
    const float lowered = bottom + 10 - floorBottom(item).y;
    if (bottom < 10) {
      EXPECT_NEAR(lowered, 0, 1e-3);
    } else {
      EXPECT_GE(lowered, 5 - 1e-3);
      EXPECT_LE(lowered, 10 + 1e-3);
    }
    zk::OrviTool.removeData(item);
    item->removeFromParent();
    obj->removeFromParent();
  }
}

TEST_F(FloorPlacementTest, WallCorrectionOfTheMakeupTableRule) {
  // The makeup table's rule: a node reaching more than 70 past the object's right edge stands at
  // floor y 70, wherever the standard form would put it.
  openScaled(1);
  const lavira::surface::FloorRule rule{.wallReach = 70, .wallY = 70};
  for (float reach : {60.0f, 90.0f}) {
    SCOPED_TRACE(reach);
    auto obj = object(600, 100);
    zk::MovableNode* item = heldItem(700 + reach - 20, 300);  // right edge at 700 + reach
    const Vec2 free = zk::OrviTool.getFloorPoint(item);
    lavira::surface::placeFloor(*obj, item, 0, true, rule);
    main()->drag().cancelAll();
    EXPECT_NEAR(item->position().y, reach > 70 ? 70 : free.y, 1e-3);
    zk::OrviTool.removeData(item);
    item->removeFromParent();
    obj->removeFromParent();
  }
}

TEST_F(FloorPlacementTest, SideDropOfTheParentsBedRule) {
  // The parents' bed's rule: a node reaching past either side of the object, its corner there
  // above the object's bottom, is lowered by its left corner's height, never below floor y 0.
  openScaled(1);
  const lavira::surface::FloorRule rule{.sideDrop = true};
  struct Case {
    const char* what;
    Vec2 bottom;    // the held item's bottom centre (floor)
    float lowered;  // from the free floor point; -1: down to y 0
  };
  const Case cases[] = {
      {"over the left side, above the bottom", {490, 150}, 50},
      {"over the right side, above the bottom", {710, 150}, 50},
      {"within both sides", {600, 150}, 0},
      {"over the left side, below the bottom", {490, 90}, 0},
      {"far above: not below y 0", {490, 700}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto obj = object(600, 100);  // x 500 to 700
    zk::MovableNode* item = heldItem(c.bottom.x, c.bottom.y);
    const Vec2 free = zk::OrviTool.getFloorPoint(item);
    lavira::surface::placeFloor(*obj, item, 0, true, rule);
    main()->drag().cancelAll();
    EXPECT_NEAR(item->position().x, free.x, 1e-3);
    EXPECT_NEAR(item->position().y, c.lowered < 0 ? 0 : free.y - c.lowered, 1e-3);
    zk::OrviTool.removeData(item);
    item->removeFromParent();
    obj->removeFromParent();
  }
}

TEST_F(FloorPlacementTest, FixedHeightRedropKeepsXAndPutsTheBottomAtTheHeight) {
  for (float scale : {1.0f, 1.5f}) {
    SCOPED_TRACE(scale);
    openScaled(scale);
    auto obj = object(600, 100);
    zk::MovableNode* item = heldItem(450, 400);
    const float worldX = item->dropPoint().x;
    lavira::surface::placeFixPos(*obj, item, 60);
    main()->drag().cancelAll();
    ASSERT_EQ(item->parent(), root()) << "dropped again, not offered to the object";
    EXPECT_NEAR(item->dropPoint().x, worldX, 1e-3);
    EXPECT_NEAR(item->dropPoint().y, root()->worldPosition().y + 60, 1e-2);
    EXPECT_EQ(item->_judgeNode.lock(), obj);
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
  }
}

TEST_F(FloorPlacementTest, ALandingLineUnderTheWalkableFloorIsBroughtOntoIt) {
  // In front of an object standing below the floor's edge (y 4 on the ground floor), the line
  // lies under the walkable polygon; the node lands on its edge at its own x, at any scale.
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    openScaled(scale);
    auto obj = object<lavira::S_desk4>(600, -40);
    zk::MovableNode* item = heldItem(630, 300);
    obj->placeFloor(item, 0);
    main()->drag().cancelAll();
    ASSERT_EQ(item->parent(), root());
    const Vec2 at = floorBottom(item);
    EXPECT_NEAR(at.x, 630, 1e-2);
    EXPECT_GE(at.y, 4);
    EXPECT_LE(at.y, 6 + 1e-3);
    EXPECT_GE(zk::pointInPolygon(main()->getFloorEdgePos(), at), 0);
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
  }
}

TEST_F(FloorPlacementTest, AnItemPutOnATopStandsOnThePointAtEveryScale) {
  // The anchor offset is that of the scale the item gets in the holder, not the dragged one.
  struct Case {
    float scale;
    Vec2 anchor;
    float size;
  };
  const Case cases[] = {
      {1, {0.5f, 0.5f}, 1}, {2, {0.5f, 0.5f}, 1}, {2, {0.2f, 0.9f}, 1}, {2, {0.5f, 0.5f}, 1.5f}, {1.5f, {1, 1}, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", anchor " << c.anchor << ", size " << c.size);
    openScaled(c.scale);
    auto holder = object(600, 100);
    zk::MovableNode* item = heldItem(500, 400);
    item->_size = c.size;
    item->setScale(c.size * c.scale);  // as the drag layer holds it
    item->setAnchorPoint(c.anchor);
    item->setContentSize({40, 64});
    lavira::surface::placeOnTop(*holder, item, {70, 30});
    main()->drag().cancelAll();
    ASSERT_EQ(item->parent(), holder.get());
    const Vec2 bottom = holder->convertToNodeSpace(item->convertToWorldSpace({20, 0}));
    EXPECT_NEAR(bottom.x, 70, 1e-3);
    EXPECT_NEAR(bottom.y, 30, 1e-3);
    EXPECT_FLOAT_EQ(item->scale(), c.size);
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
  }
}

}  // namespace
