// S_normal (its per-instance tap and drop handlers, the upper floor's invisible walls) and the
// kinds of the upper floor's table that only build from their entries.
#include "app/lavira/node/S_bedclothes.h"
#include "app/lavira/node/S_carpet.h"
#include "app/lavira/node/S_desk_lamp.h"
#include "app/lavira/node/S_newton_pendulum.h"
#include "app/lavira/node/S_normal.h"
#include "app/lavira/node/S_office_chair.h"
#include "com/HouseLists.h"
#include "house_shell_fixture.h"
#include "zk/movable_node.h"

namespace {

using houseshell::HouseShellTest;
using houseshell::ScopedKind;
using lavira::Main;
using lavira::S_normal;

// A box behind the wall that counts taps and keeps what is dropped on it.
class S_backBox : public zk::StaticNode {
 public:
  // With the anchor at the bottom centre, the entry's position names the middle of the lower edge:
  // at (2204, 300) and 300 by 300 the box covers x 2054 to 2354 and y 300 to 600.
  explicit S_backBox(zk::EntryPtr e) : StaticNode(std::move(e)) { _anchor = {0.5f, 0}; }
  void onRender() override {
    StaticNode::onRender();
    // Set after the base call, so that this size stands whatever the base has done to it.
    setContentSize({300, 300});
  }
  void onTouchBegan2(float, float) override { ++taps; }
  // Takes whatever is offered and places it on itself before answering Taken. The cast is
  // unchecked, so the node handed in must be a MovableNode.
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override {
    static_cast<zk::MovableNode*>(node)->placeNode(this);
    ++kept;
    return zk::DropAnswer::Taken;
  }
  // Static because the floor builds the box from its entry and the test has no pointer to it. The
  // counts outlive a test, so they are zeroed before use.
  static inline int taps = 0, kept = 0;
};

class LayoutKindsTest : public HouseShellTest {
 protected:
  // Opens the floor and waits until touches are taken.
  void openAndReveal(int floor) {
    // The order matters: the reveal is timed from the end of the transition. Touches are taken
    // about 0.3 s after it and the cover is gone by 0.5 s, so 0.6 s is past both.
    openFloor(floor);
    finishTransition();
    eng::engine().advance(0.6);
  }
  // Returns the first match in build order, or null. Tag 0 and an empty name mean "do not care",
  // so an object cannot be asked for by tag 0. The pointer is borrowed from the list of built
  // objects.
  static zk::SceneObject* findObject(const std::string& kind, int tag = 0, const std::string& name = "") {
    for (auto& o : zk::OrviTool.builtObjects())
      if (o->_myInfo && o->_myInfo->node == kind && (!tag || o->_tag == tag) && (name.empty() || o->_name == name))
        return o.get();
    return nullptr;
  }
  // Depends on where the root is scrolled at the moment of the call, so scroll first and convert
  // afterwards.
  static eng::Vec2 world(eng::Vec2 floorPoint) { return main()->_bg->convertToWorldSpace(floorPoint); }
  // Drags the item by its centre so that its drop point (bottom centre) lands on `to` (world).
  static void dragItemTo(zk::SceneObject* item, eng::Vec2 to) {
    // A finger on the centre sits above the drop point by half the box height, and the target is
    // shifted by the same amount. A box from (100, 50) sized 80 by 60 is grabbed at (140, 80); to
    // drop it at (400, 200) the finger goes to (400, 230).
    const eng::Rect box = item->getInteractiveBox();
    const eng::Vec2 grab = box.center(), toCentre = to + (grab - eng::Vec2{box.midX(), box.minY()});
    eng::touches().began(7, grab);
    eng::engine().step();
    eng::touches().moved(7, (grab + toCentre) * 0.5f);
    eng::touches().moved(7, toCentre);
    eng::engine().step();
    eng::touches().ended(7, toCentre);
    eng::engine().step();
  }
};

TEST_F(LayoutKindsTest, CodeMadeAreaReceivesItsDropsAndTaps) {
  openAndReveal(1);
  // This area spans x 300 to 500 and y 300 to 450 on the floor, so the points tapped and dropped
  // on below all lie inside it.
  auto area = S_normal::create({{"position", {400, 300}}, {"contentSize", {200, 150}}});
  main()->_bg->addChild(area, 600);
  area->onRender();
  area->updateNodeData();
  EXPECT_EQ(area->_name, "mask");
  EXPECT_EQ(area->anchorPoint(), eng::Vec2(0.5f, 0));
  EXPECT_EQ(area->contentSize(), eng::Size(200, 150));
  EXPECT_EQ(area->image(), nullptr);
  EXPECT_FALSE(area->isWall());
  EXPECT_FALSE(zk::OrviTool.isSaved(area.get()));
  EXPECT_FALSE(area->isTransparentAt(world({400, 350}))) << "the whole area counts though nothing is drawn";

  std::vector<eng::Vec2> taps;
  std::vector<zk::SceneObject*> offered;
  area->touchHandler = [&](float x, float y) { taps.push_back({x, y}); };
  // The handler has to place the toy itself before it answers Taken, as S_backBox does; the new
  // parent is checked after the drag.
  area->staticJudgeHandler = [&](zk::SceneObject* node) -> zk::DropAnswer {
    offered.push_back(node);
    static_cast<zk::MovableNode*>(node)->placeNode(area.get());
    return zk::DropAnswer::Taken;
  };
  const eng::Vec2 inside = world({400, 400});
  eng::touches().began(2, inside);
  eng::touches().ended(2, inside);
  ASSERT_EQ(taps.size(), 1u);
  // The handler is given world coordinates, not ones local to the area.
  EXPECT_NEAR(taps[0].x, inside.x, 1e-3);

  // Starts at x 900, well to the right of the area, so that the drag is what brings it in.
  auto toy = zk::OrviTool.loadUI(zk::LayoutEntry::make("D_toy", {{"position", {900, 200}}}), main()->_bg.get());
  ASSERT_NE(toy, nullptr);
  dragItemTo(toy.get(), world({420, 360}));
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], toy.get());
  EXPECT_EQ(toy->parent(), area.get());

  // Without a handler the area refuses: the item lands on the floor.
  area->staticJudgeHandler = nullptr;
  auto ball = zk::OrviTool.loadUI(zk::LayoutEntry::make("D_toy", {{"position", {900, 200}}}), main()->_bg.get());
  // Still over the area, so it is the refusal and not a miss that sends the ball to the floor.
  dragItemTo(ball.get(), world({450, 360}));
  EXPECT_EQ(ball->parent(), main()->_bg.get());
  EXPECT_GE(zk::pointInPolygon(main()->getFloorEdgePos(), main()->_bg->convertToNodeSpace(ball->dropPoint())), 0);
}

TEST_F(LayoutKindsTest, WallsLetTapsAndDropsThroughToWhatStandsBehind) {
  // Registered before the floor opens, because the list below names this kind.
  ScopedKind box("S_backBox", houseshell::factoryOf<S_backBox>());
  S_backBox::taps = S_backBox::kept = 0;
  // The list is replaced as a whole, which leaves exactly two items for the count of toys further
  // down.
  floorList(2) = {
      zk::LayoutEntry::make("S_backBox", {{"position", {2204, 300}}, {"z", -9000}}),
      zk::LayoutEntry::make("S_normal", {{"position", {2204, 125}}, {"z", 499}, {"contentSize", {120, 700}}, {"tag", 3}}),
      zk::LayoutEntry::make("D_toy", {{"position", {1800, 150}}}),
      zk::LayoutEntry::make("D_toy", {{"position", {1900, 150}}}),
  };
  openAndReveal(2);
  main()->_bg->setPosition(-1500, 0);
  auto* wall = dynamic_cast<S_normal*>(findObject("S_normal", 3));
  ASSERT_NE(wall, nullptr);
  EXPECT_TRUE(wall->isWall());
  EXPECT_TRUE(wall->_ignoreTouch);
  EXPECT_EQ(wall->localZOrder(), 499);

  // The wall covers x 2144 to 2264 and y 125 to 825, the box y 300 to 600. Height 450 is therefore
  // on both, and height 700 on the wall alone.
  const eng::Vec2 onBoth = world({2204, 450});
  eng::touches().began(2, onBoth);
  eng::touches().ended(2, onBoth);
  EXPECT_EQ(S_backBox::taps, 1) << "the wall must not hide the box from taps";

  std::vector<zk::SceneObject*> toys;
  for (auto& o : zk::OrviTool.builtObjects())
    if (o->isItem()) toys.push_back(o.get());
  ASSERT_EQ(toys.size(), 2u);
  dragItemTo(toys[0], onBoth);
  EXPECT_EQ(S_backBox::kept, 1);
  // Above the box, on the wall alone: to the floor, inside the walkable polygon.
  dragItemTo(toys[1], world({2204, 700}));
  EXPECT_EQ(toys[1]->parent(), main()->_bg.get());
  EXPECT_GE(zk::pointInPolygon(main()->getFloorEdgePos(), main()->_bg->convertToNodeSpace(toys[1]->dropPoint())), 0);
}

TEST_F(LayoutKindsTest, UpperFloorTableBuildsItsWallsAndPictureKinds) {
  // The table has to fill the list before the floor is opened from it. No reveal is awaited, since
  // this test touches nothing.
  ASSERT_TRUE(lavira::fillFloorFromTable(2));
  openFloor(2);
  struct Case {
    std::string kind;
    int tag;
    std::string picture;
    bool ignoreTouch;
  };
  // The picture number is mostly the tag, but the lamps' folder is one lower: tag 2 shows lamp/1
  // and tag 3 shows lamp/2. Of these, carpet 1 alone ignores touches.
  const std::vector<Case> cases = {
      {"S_carpet", 1, "floor2/static/carpet/1.png", true},
      {"S_carpet", 2, "floor2/static/carpet/2.png", false},
      {"S_desk_lamp", 2, "floor2/static/lamp/1/1.png", false},
      {"S_desk_lamp", 3, "floor2/static/lamp/2/1.png", false},
      {"S_bedclothes", 8, "floor2/static/bedclothes/8.png", false},
      {"S_bedclothes", 3, "floor2/static/bedclothes/3.png", false},
      {"S_newton_pendulum", 1, "floor2/static/newton_pendulum/1.png", false},
      {"S_office_chair", 1, "floor2/static/office_chair/1.png", false},
      {"S_office_chair", 2, "floor2/static/office_chair/2.png", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind + "#" + std::to_string(c.tag));
    auto* o = dynamic_cast<zk::StaticNode*>(findObject(c.kind, c.tag));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(dynamic_cast<zk::PlainStaticNode*>(o), nullptr) << "built by its own class";
    EXPECT_EQ(o->picturePath(), c.picture);
    EXPECT_EQ(o->_ignoreTouch, c.ignoreTouch);
    // The first two letters are swapped for a small prefix: S_desk_lamp gives s_desk_lamp.
    EXPECT_EQ(o->_categoryName, "s_" + c.kind.substr(2));
    // The object is offered to itself, which is enough where a refusal is expected.
    EXPECT_TRUE(zk::refused(o->staticJudgeNode(o))) << "takes no drops";
    EXPECT_EQ(o->position(), o->_myInfo->params.point("position"));
  }
  // Checked apart from the cases above because it hangs on another object, the bed.
  auto* bedclothes = findObject("S_bedclothes", 9);
  ASSERT_NE(bedclothes, nullptr);
  EXPECT_EQ(bedclothes->parentObject()->_myInfo->node, "S_kid_bed");

  struct Wall {
    int tag;
    eng::Rect floorBox;
  };
  // The boxes are in floor coordinates and follow from the bottom centre anchor: wall 3 stands at
  // x 2204 and is 120 wide, so its left edge is 2204 - 60 = 2144.
  for (const Wall& w : {Wall{2, {200, 150, 100, 700}}, Wall{3, {2144, 125, 120, 700}}}) {
    SCOPED_TRACE(w.tag);
    auto* wall = dynamic_cast<S_normal*>(findObject("S_normal", w.tag));
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->isWall());
    EXPECT_EQ(wall->localZOrder(), 499);
    const eng::Rect box = wall->boundingBox();
    EXPECT_NEAR(box.minX(), w.floorBox.minX(), 1e-3);
    EXPECT_NEAR(box.minY(), w.floorBox.minY(), 1e-3);
    EXPECT_NEAR(box.size.width, w.floorBox.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, w.floorBox.size.height, 1e-3);
  }
}

}  // namespace
