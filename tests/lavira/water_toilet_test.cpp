// The toilet: characters seated one at a time, tissues flushed away, the lid, and the gates
// (a drop handed on, a closed toilet door) — driven by real drops and taps.
#include <gtest/gtest.h>

#include "app/lavira/node/S_closestool.h"
#include "water_fixture.h"

namespace {

using eng::Vec2;
using lavira::S_closestool;

class WaterToiletTest : public water::WaterTest {
 protected:
  S_closestool* openToilet() {
    auto* t = openAround<S_closestool>(2, 3088);
    EXPECT_NE(t, nullptr);
    return t;
  }
  zk::DynamicNode* tissue(float w, float h) { return makeItem("D_paper", w, h, {2900, 330}); }
};

TEST_F(WaterToiletTest, PartsRegistryAndLid) {
  S_closestool* t = openToilet();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->_imgPath, "floor2/static/closestool/");
  EXPECT_EQ(t->contentSize(), eng::Size(108, 170));
  ASSERT_NE(t->_stool, nullptr);
  EXPECT_EQ(t->_stool->picturePath(), "floor2/static/closestool/3.png");
  EXPECT_EQ(lavira::Main::partner(main()->_stool).get(), t);
  EXPECT_EQ(t->sceneState(), zk::Json({{"status", 1}, {"seated", false}}));
  EXPECT_TRUE(t->_lid2->isVisible());
  EXPECT_FALSE(t->_lid1->isVisible());
  tap(t);
  EXPECT_EQ(t->_status, 2);
  EXPECT_TRUE(t->_lid1->isVisible());
  advance(0.3);
  // Saved: built again with the lid down.
  openAt(2, 3088);
  EXPECT_EQ(all<S_closestool>()[0]->_status, 2);
}

TEST_F(WaterToiletTest, DropsInTheirOrder) {
  S_closestool* t = openToilet();
  ASSERT_NE(t, nullptr);
  enum Then { Seated, Flushed, Refused };
  struct Case {
    const char* what;
    const char* kind;  // "R" for a character
    Vec2 size;
    int toiletStatus = 1;
    bool canTouch = true;
    int roleStatus = 1;
    const char* roleName = "";
    Then then;
  };
  const Case cases[] = {
      {"a standing character sits", "R", {}, 1, true, 1, "", Seated},
      {"lid down: refused", "R", {}, 2, true, 1, "", Refused},
      {"_canTouch false: refused", "R", {}, 1, false, 1, "", Refused},
      {"not standing: refused", "R", {}, 1, true, 2, "", Refused},
      {"not standing but number 11: sits", "R", {}, 1, true, 2, "11", Seated},
      {"a tissue 200 wide is flushed", "D_paper", {200, 50}, 1, true, 1, "", Flushed},
      {"a tissue 210 wide is refused", "D_paper", {210, 50}, 1, true, 1, "", Refused},
      {"a tissue 248 high is refused", "D_paper", {60, 248}, 1, true, 1, "", Refused},
      {"a tissue with the lid down is refused", "D_paper", {60, 50}, 2, true, 1, "", Refused},
      {"another item is refused", "D_toy", {40, 40}, 1, true, 1, "", Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    t->_status = c.toiletStatus;
    t->_canTouch = c.canTouch;
    zk::MovableNode* node = nullptr;
    if (std::string(c.kind) == "R") {
      auto e = zk::LayoutEntry::make("R_child", {{"position", {2900, 330}}, {"sceneId", 11}, {"status", c.roleStatus}});
      if (*c.roleName) e->params.set("name", c.roleName);
      node = dynamic_cast<zk::MovableNode*>(zk::OrviTool.loadUI(e, root()).get());
      zk::OrviTool.saveData(node);
      // A character's status follows its pose: one that is not standing sits.
      if (c.roleStatus != 1)
        if (auto* r = dynamic_cast<zk::RoleNode*>(node)) r->sitAction();
    } else {
      node = makeItem(c.kind, c.size.x, c.size.y, {2900, 330});
    }
    ASSERT_NE(node, nullptr);
    auto entry = node->_myInfo;
    dropOn(node, t, {54, 60});
    switch (c.then) {
      case Seated: {
        auto* role = dynamic_cast<zk::RoleNode*>(node);
        ASSERT_EQ(node->parent(), t);
        EXPECT_TRUE(savedOn(node, t));
        EXPECT_EQ(role->poseName(), "sit");
        EXPECT_FALSE(t->_canTouch);
        EXPECT_TRUE(t->hasPeople());
        // A second one is refused while one sits.
        t->_canTouch = true;
        auto* second = makeRole({2950, 330});
        dropOn(second, t, {54, 60});
        EXPECT_NE(second->parent(), t);
        // Taken off: seat and _canTouch freed.
        ASSERT_TRUE(dropAt(role, root()->convertToWorldSpace({2800, 330})));
        eng::engine().step();
        EXPECT_FALSE(t->hasPeople());
        EXPECT_TRUE(t->_canTouch);
        EXPECT_EQ(role->poseName(), "stand");
        break;
      }
      case Flushed: {
        EXPECT_EQ(node->parent(), t);
        EXPECT_FALSE(t->_myInfo->child.end() != std::find(t->_myInfo->child.begin(), t->_myInfo->child.end(), entry));
        advance(0.7);
        eng::engine().flushRemovals();
        size_t left = 0;
        std::function<void(const zk::EntryList&)> walk = [&](const zk::EntryList& l) {
          for (auto& e : l) {
            left += e == entry;
            walk(e->child);
          }
        };
        walk(floorList(2));
        EXPECT_EQ(left, 0u);
        // Let go of by design, which the dump's "removed" tells an outside checker.
        EXPECT_EQ(std::count(zk::OrviTool.removed().begin(), zk::OrviTool.removed().end(), entry), 1);
        EXPECT_TRUE(all<zk::DynamicNode>([&](zk::DynamicNode& d) { return d._myInfo == entry; }).empty());
        break;
      }
      case Refused:
        EXPECT_NE(node->parent(), t);
        EXPECT_FALSE(savedOn(node, t));
        break;
    }
  }
}

// A character whose anchor is not its bottom centre sits with its feet on the seat's line at
// every screen scale: the anchor offset is taken at its size on the toilet, not the dragged one.
TEST_F(WaterToiletTest, ACentreAnchoredCharacterSitsOnTheSeatLineAtEveryScale) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    auto* t = openAround<S_closestool>(2, 3088, scale);
    ASSERT_NE(t, nullptr);
    auto e = zk::LayoutEntry::make("R_child", {{"position", {2900, 330}}, {"sceneId", 11}, {"anchor", {0.5, 0.5}}});
    auto* role = dynamic_cast<zk::RoleNode*>(zk::OrviTool.loadUI(e, root()).get());
    ASSERT_NE(role, nullptr);
    zk::OrviTool.saveData(role);
    dropOn(role, t, {54, 60});
    expectStandsOn(role, t, {S_closestool::kBowl.x, S_closestool::kSeatFeetY});
  }
}

TEST_F(WaterToiletTest, GatesAndTheLowEdge) {
  S_closestool* t = openToilet();
  ASSERT_NE(t, nullptr);
  // Handed on by another object: nothing happens, and that counts as handled.
  zk::RoleNode* role = makeRole({2900, 330});
  EXPECT_EQ(t->staticJudgeNode(role, true), zk::DropAnswer::Taken);
  EXPECT_EQ(role->parent(), root());
  EXPECT_FALSE(t->hasPeople());

  // A closed toilet door shuts it off; an open one or one that is gone does not.
  auto doorObj = zk::OrviTool.loadUI(zk::LayoutEntry::make("S_toiletDoorStandIn", {{"position", {2600, 300}}, {"status", 2}}), root());
  main()->_toiletDoor = lavira::Main::weakOf<zk::StaticNode>(static_cast<zk::StaticNode*>(doorObj.get()));
  zk::DynamicNode* paper = tissue(40, 40);
  dropOn(paper, t, {54, 60});
  EXPECT_EQ(paper->parent(), root());  // handled: the toilet placed nothing, the floor took it
  doorObj->_status = 1;
  zk::DynamicNode* paper2 = tissue(40, 40);
  dropOn(paper2, t, {54, 60});
  EXPECT_EQ(paper2->parent(), t);

  // The character's bottom exactly 30 below the toilet's: refused; one unit higher: seated.
  for (float dy : {-30.f, -29.f}) {
    SCOPED_TRACE(dy);
    zk::RoleNode* r = makeRole({2900, 330});
    const Vec2 bottomWorld = t->convertToWorldSpace({54, dy});
    r->setPosition(r->position() + root()->convertToNodeSpace(bottomWorld) - root()->convertToNodeSpace(r->dropPoint()));
    const auto answer = t->staticJudgeNode(r);
    EXPECT_EQ(answer, dy > -30 ? zk::DropAnswer::Taken : zk::DropAnswer::Refused);
  }
}

}  // namespace
