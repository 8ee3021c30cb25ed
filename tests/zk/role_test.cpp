/*
 * Renders each body kind standing, sitting, lying, sleeping and walking, and compares the pictures
 * byte by byte. Standing is the reference: it must differ from the other poses and from earlier
 * kinds, and come back after walking.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/soft_renderer.h"
#include "zk/role_node.h"
#include "zk/services.h"

namespace {

// Every pose of every body kind looks different from standing, and the kinds differ.
TEST(RoleNode, PosesAndBodyKindsAreVisiblyDifferent) {
  zk::resetServices();
  auto scene = eng::Node::create();
  eng::engine().runScene(scene);
  auto render = [](eng::Node& n) { return eng::renderToImage(n, {-60, -20, 240, 260}, {120, 140}); };
  auto differs = [](const eng::Image& a, const eng::Image& b) {
    size_t diff = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width() * 4; ++x) diff += a.row(y)[x] != b.row(y)[x];
    // Images count as different only above 100 unequal bytes out of 120 x 140 x 4 = 67200, so
    // smaller deviations pass as equal.
    return diff > 100;
  };
  std::vector<eng::ImagePtr> standing;
  for (const char* kind : zk::RoleNode::kBodyKinds) {
    auto role = zk::RoleNode::make(kind);
    role->setPosition(60, 0);
    scene->addChild(role);
    auto stand = render(*role);
    for (auto& other : standing) EXPECT_TRUE(differs(*stand, *other)) << kind;
    standing.push_back(stand);
    role->sitAction();
    auto sit = render(*role);
    role->lieAction();
    auto lie = render(*role);
    role->play_sleep();
    auto sleep = render(*role);
    role->walkAction(false, false);
    // Time has to pass for the walk to move on from its start.
    eng::engine().advance(0.1);
    auto walk = render(*role);
    for (auto* pose : {&sit, &lie, &sleep, &walk}) EXPECT_TRUE(differs(*stand, **pose)) << kind;
    EXPECT_TRUE(differs(*sit, *lie)) << kind;
    // Stopping must restore both the pose value and the standing picture.
    role->stopwalkAction(nullptr, false);
    EXPECT_EQ(role->pose(), zk::RoleNode::Pose::Stand);
    EXPECT_FALSE(differs(*stand, *render(*role))) << kind;
  }
}

}  // namespace
