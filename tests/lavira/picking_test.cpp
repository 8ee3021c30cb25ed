// The drag system's rules in the real house: a touch picks what shows at the point, through the
// kitchen shelf's tall box; the scene's hooks reach objects made in play.
#include "app/lavira/node/S_kitchen_rack.h"
#include "floor_change_fixture.h"

namespace {

using floorchange::FloorChangeTest;

class PickingTest : public FloorChangeTest {};

// The shelf's box reaches 500 units up from its bottom, far above its picture. An item shown
// there, drawn behind the shelf, is what a finger takes; where nothing shows the shelf does.
TEST_F(PickingTest, AnItemShownInsideTheKitchenShelfsTallBoxIsPickedUp) {
  if (!std::filesystem::exists(LAVIRA_SOURCE_ROOT "/src/app/lavira/Config1.json")) GTEST_SKIP() << "needs Config1";
  auto find = [] {
    auto racks = all<lavira::S_kitchen_rack>();
    auto fruits = all<zk::DynamicNode>([](zk::DynamicNode& d) {
      return d._myInfo && d._myInfo->node == "D_foodFruit" && d._tag == 1;
    });
    return std::make_pair(racks.size() == 1 ? racks[0] : nullptr, fruits.size() == 1 ? fruits[0] : nullptr);
  };
  openAt(1, 1000);
  auto [rack, fruit] = find();
  ASSERT_TRUE(rack && fruit);
  openAt(1, zk::OrviTool.rootNode()->convertToNodeSpace(rack->worldPosition()).x);
  std::tie(rack, fruit) = find();
  ASSERT_TRUE(rack && fruit);
  // The worktop's fruit stood up against the wall above the shelf, on the shelf's own holder and
  // below the shelf in drawing order.
  auto* holder = rack->parent();
  const eng::Rect pic = rack->worldBoundingBox();
  zk::PlaceOptions o;
  o.pos = holder->convertToNodeSpace({pic.midX(), pic.maxY() + 10});
  o.z = rack->localZOrder() - 1;
  o.noSnd = true;
  fruit->placeNode(holder, o);
  const eng::Vec2 at = fruit->worldBoundingBox().center();
  ASSERT_LT(at.y, zk::V.h) << "on the screen";
  ASSERT_TRUE(rack->isTouchInside(at));
  auto order = zk::DragSystem::topmostFirst(main()->_bg.get());
  ASSERT_LT(std::find(order.begin(), order.end(), rack), std::find(order.begin(), order.end(), fruit))
      << "the shelf is drawn in front of the fruit";

  EXPECT_EQ(main()->drag().touchTarget(at), fruit);
  EXPECT_TRUE(pickUp(fruit));
  lift();
  eng::engine().step();
  const eng::Vec2 bare{pic.minX() + 5, pic.maxY() + 300};
  ASSERT_TRUE(rack->isTouchInside(bare));
  EXPECT_EQ(main()->drag().touchTarget(bare), rack);
}

class S_hookCount : public zk::StaticNode {
 public:
  using StaticNode::StaticNode;
  void onEnterTransitionFinish() override { ++enters; }
  void onExitTransitionStart() override { ++exits; }
  static inline int enters = 0, exits = 0;
};

// Built from the list or hung on the floor in play: each hears of the entry and the exit once.
TEST_F(PickingTest, SceneHooksReachObjectsMadeInPlay) {
  houseshell::ScopedKind probe("S_hookCount", houseshell::factoryOf<S_hookCount>());
  S_hookCount::enters = S_hookCount::exits = 0;
  floorList(1) = {zk::LayoutEntry::make("S_hookCount", {{"position", {300, 300}}})};
  auto* scene = openFloor(1);
  ASSERT_NE(scene, nullptr);
  auto made = std::make_shared<S_hookCount>(zk::LayoutEntry::make("S_hookCount", {}));
  main()->_bg->addChild(made, 0);
  finishTransition();
  EXPECT_EQ(S_hookCount::enters, 2);
  scene->onEnterTransitionFinish();
  EXPECT_EQ(S_hookCount::enters, 2) << "once";
  openFloor(2);
  EXPECT_EQ(S_hookCount::exits, 2);
}

}  // namespace
