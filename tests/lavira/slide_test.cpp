// The slide: the descent that carries a character down during the floor change, items and babies
// sent down the chute into the ground floor's list, what is still in the chute when the floor is
// left, and the ground floor's ride.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/particles.h"
#include "floor_change_fixture.h"

namespace {

using floorchange::FloorChangeTest;
class SlideTest : public FloorChangeTest {};
using lavira::S_slide;

constexpr float kSlideX = 4800;
constexpr eng::Vec2 kIntoEntrance{100, 150};

TEST_F(SlideTest, DescentCarriesTheRiderDownTheChute) {
  auto rider = addRole(2, "adult", "rider", {kSlideX - 150, 110});
  rider->child.push_back(zk::LayoutEntry::make("D_toy", {{"name", "toy"}, {"hand", 1}}));
  addItem(2, "probe", {kSlideX - 300, 150});
  openAt(2, kSlideX);
  S_slide* entrance = slide(2);
  S_slide* body = S_slide::rootSlide();
  auto* role = named<zk::RoleNode>("rider");
  ASSERT_TRUE(entrance && body && role);
  EXPECT_EQ(body, slide(1));
  EXPECT_FALSE(body->isVisible());
  EXPECT_TRUE(body->_ignoreDetect);

  // The hidden body is never offered what is dropped on its place.
  auto* probe = named<zk::DynamicNode>("probe");
  ASSERT_NE(probe, nullptr);
  main()->drag().drop(probe, body->convertToWorldSpace({150, 300}));
  EXPECT_EQ(probe->parent(), main()->_bg.get());
  EXPECT_TRUE(body->children().size() == 3u) << "its own pictures only";

  auto* toyOnFloor = named<zk::DynamicNode>("toy");
  ASSERT_NE(toyOnFloor, nullptr);
  eng::Node::Ptr root = main()->_bg;
  const float y0 = root->position().y;
  ASSERT_TRUE(dropAt(role, entrance->convertToWorldSpace(kIntoEntrance)));
  const double t0 = eng::engine().now();
  EXPECT_EQ(toyOnFloor->parent(), root.get()) << "what it carried fell first";
  EXPECT_EQ(role->parent(), entrance);
  EXPECT_EQ(role->pose(), zk::RoleNode::Pose::Sit);
  EXPECT_TRUE(main()->_noTouch);
  EXPECT_EQ(countOf("recordlvkatur083"), 0u);

  advanceTo(t0 + 0.6);
  EXPECT_EQ(role->parent(), body);
  EXPECT_TRUE(body->isVisible());
  EXPECT_EQ(role->localZOrder(), S_slide::kDescentZ);
  EXPECT_NEAR(role->position().x, S_slide::kDescent.startPoint.x, 1e-3);
  EXPECT_NEAR(role->position().y, S_slide::kDescent.startPoint.y, 1e-3);
  EXPECT_FLOAT_EQ(role->scaleX(), 0.2f * role->_size);
  EXPECT_TRUE(body->hasUpdateCallback());

  advanceTo(t0 + 0.6 + 0.5);
  EXPECT_NE(role->rotation(), 0) << "it leans along its path";
  advanceTo(t0 + 0.6 + 0.7);
  ASSERT_NE(body->_buttParticle.lock(), nullptr);
  EXPECT_EQ(body->_buttParticle.lock()->parent(), role);
  EXPECT_FALSE(role->_myInfo->params.has(zk::kHolderParam));

  advanceTo(t0 + 0.6 + 1.1);
  EXPECT_EQ(role->localZOrder(), S_slide::kRiderZ);
  EXPECT_FALSE(body->hasUpdateCallback());
  const zk::Params& mark = role->_myInfo->params;
  EXPECT_EQ(mark.integer("sceneId"), 11);
  EXPECT_EQ(mark.integer("nowIndex"), 1);
  EXPECT_EQ(mark.integer(zk::kHolderParam), S_slide::kHolder);
  EXPECT_NEAR(mark.point("position").x, -30.25f, 1e-3);
  EXPECT_NEAR(mark.point("position").y, 23, 1e-3);

  advanceTo(t0 + 0.6 + 1.6);
  EXPECT_EQ(role->parent(), root.get()) << "set down at the foot, on the scroll root";
  EXPECT_FLOAT_EQ(role->rotation(), 0);
  EXPECT_EQ(countOf("recordlvkatur083"), 1u);
  EXPECT_NEAR(root->position().y, y0 + lavira::Main::kFloorHeight * zk::TOLVEN_BG_SCALE2, 1e-3) << "the scroll has ended";
  EXPECT_EQ(mark.integer(zk::kHolderParam), S_slide::kHolder) << "set down without saving";
  EXPECT_EQ(running()->_nowIndex, 2);

  advanceTo(t0 + 0.6 + 1.8);
  ASSERT_EQ(running()->_nowIndex, 1);
  EXPECT_TRUE(running()->_arriveFloor);
  role = named<zk::RoleNode>("rider");
  ASSERT_NE(role, nullptr);
  EXPECT_EQ(role->parent(), slide(1));
  EXPECT_NEAR(role->position().x, -30.25f, 1e-3);
  EXPECT_NEAR(role->position().y, 23, 1e-3);
  EXPECT_EQ(entryCount(2, "toy"), 1u);
  EXPECT_EQ(entryCount(1, "toy"), 0u);
}

// Items and babies thrown into the entrance go down without the floor changing and turn up near
// the foot of the ground floor's slide, each once.
TEST_F(SlideTest, ItemAndBabyGoDownTheChuteToTheGroundFloor) {
  addItem(2, "ball", {kSlideX - 150, 150});
  addRole(2, "baby", "baby", {kSlideX - 250, 110});
  openAt(2, kSlideX);
  S_slide* entrance = slide(2);
  ASSERT_NE(entrance, nullptr);
  const size_t openings = sceneOpenings();
  for (const char* name : {"ball", "baby"}) {
    SCOPED_TRACE(name);
    auto* node = named<zk::MovableNode>(name);
    ASSERT_NE(node, nullptr);
    auto keep = node->shared_from_this();
    ASSERT_TRUE(dropAt(node, entrance->convertToWorldSpace(kIntoEntrance)));
    EXPECT_EQ(node->parent(), entrance);
    EXPECT_FALSE(main()->_noTouch) << "no lock for things";
    advance(0.75);
    EXPECT_EQ(node->parent(), entrance) << "still in the chute";
    EXPECT_TRUE(node->_ignoreTouch) << "nothing is taken out of the chute";
    advance(0.1);
    EXPECT_EQ(node->parent(), nullptr);
    EXPECT_EQ(entryCount(2, name), 0u);
    EXPECT_EQ(entryCount(1, name), 1u);
    zk::LayoutEntry* e = topLevelEntry(1, name);
    ASSERT_NE(e, nullptr);
    const eng::Vec2 p = e->params.point("position");
    EXPECT_LE(std::abs(p.x - 4640), 10);
    EXPECT_LE(std::abs(p.y - 120), 10);
    EXPECT_TRUE(e->params.has("z"));
    if (std::string(name) == "baby") {
      EXPECT_EQ(e->params.integer("nowIndex"), 1);
      EXPECT_EQ(e->params.integer("sceneId"), 11);
      EXPECT_FALSE(e->params.has(zk::kHolderParam)) << "a baby goes down like an item, to the floor";
    }
  }
  EXPECT_EQ(sceneOpenings(), openings);
  EXPECT_EQ(running()->_nowIndex, 2);
  EXPECT_TRUE(zk::OrviTool.removed().empty()) << "moved to the ground floor, not let go of";

  openAt(1, kSlideX);
  for (const char* name : {"ball", "baby"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(builtCount(name), 1u);
    auto* node = named<zk::MovableNode>(name);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), main()->_bg.get());
  }
}

// An empty ground list takes what comes down the chute all the same, both at the end of the motion
// and when the floor is left mid-motion; nothing is left upstairs past the floor's end.
TEST_F(SlideTest, EmptyGroundListTakesTheChuteItemAllTheSame) {
  for (bool leaveMidway : {false, true}) {
    SCOPED_TRACE(leaveMidway ? "floor left midway" : "motion ends");
    const std::string name = leaveMidway ? "ball-left" : "ball";
    addItem(2, name, {kSlideX - 150, 150});
    openAt(2, kSlideX);
    floorList(1).clear();
    auto* ball = named<zk::MovableNode>(name);
    ASSERT_NE(ball, nullptr);
    auto keep = ball->shared_from_this();
    ASSERT_TRUE(dropAt(ball, slide(2)->convertToWorldSpace(kIntoEntrance)));
    if (leaveMidway) {
      advance(0.3);
      leaveApp();
      advance(1);
    } else {
      advance(0.85);
    }
    EXPECT_EQ(ball->parent(), nullptr);
    EXPECT_EQ(entryCount(2, name), 0u);
    ASSERT_EQ(floorList(1).size(), 1u);
    EXPECT_EQ(floorList(1)[0], ball->_myInfo);
    EXPECT_LE(std::abs(ball->_myInfo->params.point("position").x - 4640), 10);
    openAt(1, kSlideX);
    EXPECT_EQ(builtCount(name), 1u);
  }
}

// The floor is left while something is still in the chute: it goes to the ground floor at
// (4640, 130), once, and the motion it was in does not send it again.
TEST_F(SlideTest, LeavingWithSomethingInTheChuteHandsItOverOnce) {
  for (const char* body : {"item", "adult"}) {
    SCOPED_TRACE(body);
    const std::string name = std::string("left-") + body;
    if (std::string(body) == "item") addItem(2, name, {kSlideX - 150, 150});
    else addRole(2, body, name, {kSlideX - 150, 110});
    openAt(2, kSlideX);
    auto* node = named<zk::MovableNode>(name);
    ASSERT_NE(node, nullptr);
    const size_t openings = sceneOpenings();
    ASSERT_TRUE(dropAt(node, slide(2)->convertToWorldSpace(kIntoEntrance)));
    advance(0.3);
    leaveApp();
    advance(3);
    EXPECT_EQ(sceneOpenings(), openings) << "the ride went no further";
    EXPECT_EQ(entryCount(2, name), 0u);
    ASSERT_EQ(entryCount(1, name), 1u);
    zk::LayoutEntry* e = topLevelEntry(1, name);
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->params.point("position").x, 4640, 1e-3);
    EXPECT_NEAR(e->params.point("position").y, 130, 1e-3);
    EXPECT_EQ(e->params.at("z"), -130) << "the ground floor's depth rule, not the chute's";
    openAt(1, kSlideX);
    EXPECT_EQ(builtCount(name), 1u);
    EXPECT_EQ(named<zk::MovableNode>(name)->localZOrder(), -130);
  }
}

// The ground floor's slide takes characters and items dropped on it above its lowest edge and to
// the right of its left one, gives them a ride to the floor in front of it, and lets go of them
// half a second after they land.
TEST_F(SlideTest, GroundFloorRideLandsInFrontAndLetsGo) {
  struct Drop {
    eng::Vec2 at;
    bool taken;
  };
  const Drop drops[] = {{{-0.5f, 300}, false}, {{100, 4.5f}, false}, {{100, 0.5f}, false}, {{100, 5.5f}, true}, {{0.5f, 300}, true}};
  addRole(1, "adult", "rider", {kSlideX - 250, 110});
  openAt(1, kSlideX);
  S_slide* body = slide(1);
  auto* role = named<zk::RoleNode>("rider");
  ASSERT_TRUE(body && role);
  for (const Drop& d : drops) {
    SCOPED_TRACE(testing::Message() << "(" << d.at.x << ", " << d.at.y << ")");
    ASSERT_TRUE(dropAt(role, body->convertToWorldSpace(d.at)));
    const double t0 = eng::engine().now();
    if (!d.taken) {
      EXPECT_EQ(role->parent(), main()->_bg.get());
      continue;
    }
    EXPECT_EQ(role->parent(), body);
    EXPECT_EQ(role->localZOrder(), S_slide::kRiderZ);
    EXPECT_FLOAT_EQ(role->scaleX(), 0.5f * role->_size);
    EXPECT_TRUE(role->_ignoreTouch);
    advanceTo(t0 + 1.1);
    ASSERT_EQ(role->parent(), main()->_bg.get()) << "landed";
    const eng::Vec2 at = body->convertToNodeSpace(role->worldPosition());
    EXPECT_GE(at.x, -29 - 10 - 1e-3);
    EXPECT_LE(at.x, -29 + 3 + 1e-3);
    EXPECT_GE(at.y, 26 - 15 - 1e-3);
    EXPECT_LE(at.y, 26 - 5 + 1e-3);
    EXPECT_FLOAT_EQ(role->rotation(), 0);
    EXPECT_EQ(role->pose(), zk::RoleNode::Pose::Stand);
    advanceTo(t0 + 1.2);
    EXPECT_FALSE(pickUp(role)) << "not yet";
    lift();
    advanceTo(t0 + 1.6 + 1e-6);
    eng::engine().step();
    EXPECT_FALSE(role->_ignoreTouch);
    EXPECT_EQ(topLevelEntry(1, "rider")->params.point("position"), role->position());
    ASSERT_TRUE(pickUp(role));
    // Put back on the floor for the next drop.
    release(role, main()->_bg->convertToWorldSpace({4620, 80}));
    eng::engine().step();
  }

  // An item rides too and gets its own anchor back.
  auto* ball = dynamic_cast<zk::DynamicNode*>(
      zk::OrviTool.loadUI(zk::LayoutEntry::make("D_toy", {{"name", "ball"}, {"position", {kSlideX - 250, 180}}}),
                          main()->_bg.get())
          .get());
  ASSERT_NE(ball, nullptr);
  zk::OrviTool.saveData(ball);
  ASSERT_TRUE(dropAt(ball, body->convertToWorldSpace({150, 300})));
  EXPECT_EQ(ball->parent(), body);
  EXPECT_EQ(ball->anchorPoint(), eng::Vec2(0.5f, 0));
  EXPECT_FLOAT_EQ(ball->scaleX(), 0.7f * ball->_size);
  advance(1.7);
  EXPECT_EQ(ball->parent(), main()->_bg.get());
  EXPECT_EQ(ball->anchorPoint(), eng::Vec2(0.5f, 0.5f));
  EXPECT_FALSE(ball->_ignoreTouch);
  EXPECT_EQ(topLevelEntry(1, "ball")->params.point("position"), ball->position());
}

}  // namespace
