// The study's display cabinet, driven by real drops: items land on the compartment under them,
// in the front band of its shelf and nudged onto its slanted sides, or go to the floor in front.
#include <gtest/gtest.h>

#include <string>

#include "app/lavira/node/S_cabinet.h"
#include "app/lavira/node/S_place_grid.h"
#include "container_fixture.h"

namespace {

using eng::Vec2;
using lavira::S_cabinet;
using lavira::S_place_grid;

constexpr float kCabinetX = 3630;

class CabinetTest : public containers::ContainerTest {
 protected:
  S_cabinet* open() { return openAround<S_cabinet>(1, kCabinetX); }
  static S_place_grid* grid(S_cabinet* cabinet, int tag) {
    for (auto& c : cabinet->children())
      if (auto* g = dynamic_cast<S_place_grid*>(c.get()); g && g->_tag == tag) return g;
    return nullptr;
  }
  zk::DynamicNode* item(float w, float h, const std::string& kind = "D_toy") {
    return makeItem(kind, w, h, {kCabinetX - 380, 120});
  }
  // In front of the cabinet: on the floor, its bottom 10 below the cabinet's and lowered 5 to 10.
  static void expectInFront(const zk::SceneObject* n, const S_cabinet* cabinet) {
    ASSERT_EQ(n->parent(), root());
    const float bottom = root()->convertToNodeSpace({0, cabinet->getBottomY()}).y;
    EXPECT_LE(floorBottom(n).y, bottom - 15 + 1e-3);
    EXPECT_GE(floorBottom(n).y, bottom - 20 - 1e-3);
  }
};

TEST_F(CabinetTest, BuildsItsBodyAndCoversAndRegistersItsFourCompartmentsOnce) {
  S_cabinet* cabinet = open();
  ASSERT_NE(cabinet, nullptr);
  EXPECT_EQ(cabinet->contentSize().width, 315);
  EXPECT_EQ(cabinet->contentSize().height, 334);
  EXPECT_TRUE(cabinet->_ignoreTouch);
  const eng::Rect box = cabinet->getInteractiveBox(), world = cabinet->worldBoundingBox();
  EXPECT_FLOAT_EQ(box.minY(), world.minY());
  EXPECT_FLOAT_EQ(box.size.height, world.size.height * 1.3f);
  EXPECT_EQ(cabinet->sceneState(), (zk::Json{{"grids", 4}}));
  // The hook runs again: nothing is listed twice.
  for (int tag = 1; tag <= 4; ++tag) grid(cabinet, tag)->onEnterTransitionFinish();
  EXPECT_EQ(cabinet->_gridTb.size(), 4u);
  EXPECT_EQ(grid(cabinet, 1)->sceneState(), zk::Json::object());
}

// Where an item dropped on a compartment ends, by its size and drop point.
TEST_F(CabinetTest, CompartmentsPlaceByLimitsBandAndSlantedEdges) {
  S_cabinet* cabinet = open();
  ASSERT_NE(cabinet, nullptr);
  struct Case {
    const char* what;
    int tag;
    float w, h;
    Vec2 drop;                     // in the compartment
    std::optional<Vec2> bottom;    // where it stands; none: the floor in front
  };
  const Case cases[] = {
      // Corners at 15 and 125 against edges at 18 and 127: +3.
      {"110 wide fits tag 1", 1, 110, 40, {70, 5}, Vec2{73, 5}},
      {"111 wide is too wide for tag 1", 1, 111, 40, {70, 8}, std::nullopt},
      {"181 tall is too tall for tag 1", 1, 40, 181, {70, 8}, std::nullopt},
      {"tag 1 band: high drop stops at 11", 1, 20, 20, {70, 150}, Vec2{70, 11}},
      {"tag 1 band: low drop stops at 5", 1, 20, 20, {70, 1}, Vec2{70, 5}},
      {"tag 1: tall item at the very front", 1, 20, 178, {70, 100}, Vec2{70, 5}},
      {"tag 2 band top 10", 2, 20, 20, {63, 80}, Vec2{63, 10}},
      {"tag 3 band top 11, bottom 4", 3, 20, 20, {63, 80}, Vec2{63, 11}},
      {"tag 3 band bottom 4", 3, 20, 20, {63, 1}, Vec2{63, 4}},
      {"tag 4 band top 21", 4, 20, 20, {131, 100}, Vec2{131, 21}},
      {"tag 4: 100 tall, top 26 lowered to 21", 4, 20, 100, {131, 100}, Vec2{131, 21}},
      {"tag 4: 122 tall, top 4 raised to 6", 4, 20, 122, {131, 100}, Vec2{131, 6}},
      // Left corner at x 0, the left edge at x 18 there: moved right by 18.
      {"left shift", 1, 20, 20, {2, 5}, Vec2{28, 5}},
      // At y 11 the left edge is at 18 - 15 * 6 / 16.
      {"left shift at the back of the band", 1, 20, 20, {10, 30}, Vec2{10 + 12.375f, 11}},
      // Corners at 18 and 262 against edges at 20 and 256: +2 and -6.
      {"both edges", 4, 244, 20, {140, 6}, Vec2{136, 6}},
      {"right shift", 2, 30, 20, {120, 5}, Vec2{110, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    S_place_grid* g = grid(cabinet, c.tag);
    ASSERT_NE(g, nullptr);
    zk::DynamicNode* n = item(c.w, c.h);
    dropOn(n, g, c.drop);
    advance(0.3);
    if (c.bottom) {
      expectIn(n, g, *c.bottom);
    } else {
      expectInFront(n, cabinet);
    }
  }
}

TEST_F(CabinetTest, PlantPotThreeIsRefusedOtherPotsAreOffered) {
  S_cabinet* cabinet = open();
  ASSERT_NE(cabinet, nullptr);
  S_place_grid* g = grid(cabinet, 4);
  zk::DynamicNode* pot3 = item(30, 30, "D_plant_pot3");
  zk::DynamicNode* pot1 = item(30, 30, "D_plant_pot1");
  EXPECT_EQ(pot3->_categoryName, "d_plant_pot3");
  EXPECT_EQ(cabinet->staticJudgeNode(pot3), zk::DropAnswer::Refused);
  EXPECT_EQ(pot3->parent(), root());
  dropOn(pot1, g, {131, 10});
  EXPECT_EQ(pot1->parent(), g);
  EXPECT_EQ(cabinet->staticJudgeNode(nullptr), zk::DropAnswer::Refused);
}

TEST_F(CabinetTest, ATagFiveCompartmentNeverTakesDropsAndOverNoCompartmentGoesToTheFloor) {
  // A tag-5 strip across the cabinet's top, drawn over everything.
  auto* cabinetEntry = [&]() -> zk::LayoutEntry* {
    for (auto& e : floorList(1))
      if (e->node == "S_cabinet") return e.get();
    return nullptr;
  }();
  ASSERT_NE(cabinetEntry, nullptr);
  cabinetEntry->child.push_back(zk::LayoutEntry::make("S_place_grid", {{"position", {157.5, 330}}, {"z", 50}, {"tag", 5}}));
  S_cabinet* cabinet = open();
  ASSERT_NE(cabinet, nullptr);
  EXPECT_EQ(cabinet->_gridTb.size(), 4u);
  S_place_grid* strip = grid(cabinet, 5);
  ASSERT_NE(strip, nullptr);
  EXPECT_FALSE(strip->registered());
  EXPECT_EQ(strip->contentSize().width, 880);
  zk::DynamicNode* n = item(20, 20);
  dropOn(n, cabinet, {157.5, 310});  // inside the strip, over no registered compartment
  expectInFront(n, cabinet);
}

TEST_F(CabinetTest, BeforeTheCompartmentsRegisterEveryDropGoesToTheFloor) {
  S_cabinet* built = open();
  ASSERT_NE(built, nullptr);
  zk::EntryPtr copy;
  for (auto& e : floorList(1))
    if (e->node == "S_cabinet") copy = e->deepCopy();
  ASSERT_NE(copy, nullptr);
  copy->params.setPoint("position", {kCabinetX - 200, 256});
  auto fresh = std::dynamic_pointer_cast<S_cabinet>(zk::OrviTool.loadUI(copy, root()));
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->sceneState(), (zk::Json{{"grids", 0}}));
  zk::DynamicNode* n = item(20, 20);
  S_place_grid* g = grid(fresh.get(), 4);
  n->reparent(main()->dragLayer(), 0);
  n->setPosition(main()->dragLayer()->convertToNodeSpace(g->convertToWorldSpace({131, 10})));
  EXPECT_EQ(fresh->staticJudgeNode(n), zk::DropAnswer::Taken);
  expectInFront(n, fresh.get());
}

TEST_F(CabinetTest, BadCompartmentsAreReportedAndStayUsable) {
  ASSERT_NE(open(), nullptr);
  errors.clear();
  auto outside = zk::OrviTool.loadUI(zk::LayoutEntry::make("S_place_grid", {{"tag", 9}, {"position", {100, 100}}}), root());
  auto* g = dynamic_cast<S_place_grid*>(outside.get());
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->_tag, 1);
  EXPECT_EQ(g->contentSize().width, 140);
  g->onEnterTransitionFinish();
  g->onEnterTransitionFinish();
  EXPECT_FALSE(g->registered());
  size_t reports = 0;
  for (auto& e : errors) reports += e.find("S_place_grid") != std::string::npos;
  EXPECT_EQ(reports, 2u) << "the tag and the missing cabinet, once each";
}

}  // namespace
