// The drag system's rules that the house's kinds stand on: re-drop chains end, a touch picks
// what shows at the point (in the renderer's order), and the transition hooks reach every
// object in the tree.
#include <algorithm>
#include <iterator>

#include "engine/renderer.h"
#include "engine/soft_renderer.h"
#include "engine/sprite.h"
#include "house_fixture.h"
#include "zk/character_bar.h"
#include "zk/globals.h"

using namespace testhouse;
using eng::Vec2;
using zk::TOLVEN_NOW_UI_CONFIGS;

namespace {

// A fixed object of `w` x `h` (anchor bottom left) that takes nothing itself: it drops the node
// again with its bottom at world height `fixY`, keeping x, as the fixed-height holders do.
class S_testRedrop : public zk::StaticNode {
 public:
  explicit S_testRedrop(zk::EntryPtr e) : StaticNode(std::move(e)) {
    _imgName = "test/redrop.png";
    _canPlaceRole = true;
  }
  void onRender() override {
    StaticNode::onRender();
    setContentSize({float(_myInfo->params.number("w", 100)), float(_myInfo->params.number("h", 100))});
  }
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override {
    ++offers;
    auto* m = dynamic_cast<zk::MovableNode*>(node);
    if (!m) return zk::DropAnswer::Refused;
    const float fixY = float(_myInfo->params.number("fixY", 0));
    m->setPosition(m->parent()->convertToNodeSpace(m->worldPosition() + Vec2{0, fixY - m->dropPoint().y}));
    m->_judgeNode = std::static_pointer_cast<zk::SceneObject>(shared_from_this());
    m->placeStaticNode(m->dropPoint());
    return zk::DropAnswer::Taken;
  }
  int offers = 0;
};

// A fixed object whose box reaches `reach` above its picture (the kitchen shelf's kind of box).
class S_testTall : public zk::StaticNode {
 public:
  explicit S_testTall(zk::EntryPtr e) : StaticNode(std::move(e)) { _imgName = "test/tall.png"; }
  void onRender() override {
    StaticNode::onRender();
    setContentSize({100, 100});
  }
  eng::Rect getInteractiveBox() const override {
    eng::Rect r = worldBoundingBox();
    r.size.height += float(_myInfo->params.number("reach", 0));
    return r;
  }
  void onTouchBegan2(float, float) override { ++taps; }
  int taps = 0;
};

class DragTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    zk::kinds().add("S_testRedrop", [](zk::EntryPtr e) { return std::make_shared<S_testRedrop>(std::move(e)); });
    zk::kinds().add("S_testTall", [](zk::EntryPtr e) { return std::make_shared<S_testTall>(std::move(e)); });
  }
  static zk::EntryPtr redrop(const std::string& name, eng::Rect box, float fixY) {
    return zk::LayoutEntry::make("S_testRedrop", {{"name", name},
                                                  {"position", {box.origin.x, box.origin.y}},
                                                  {"anchor", {0, 0}},
                                                  {"w", box.size.width},
                                                  {"h", box.size.height},
                                                  {"fixY", fixY}});
  }
  static zk::EntryPtr tall(const std::string& name, Vec2 pos, float reach, int z = 0) {
    return zk::LayoutEntry::make(
        "S_testTall", {{"name", name}, {"position", {pos.x, pos.y}}, {"anchor", {0, 0}}, {"reach", reach}, {"z", z}});
  }
  static int entriesNamed(const zk::EntryList& l, const std::string& name) {
    int n = 0;
    for (auto& e : l) n += (e->params.text("name") == name) + entriesNamed(e->child, name);
    return n;
  }
  // Drags the item from its middle so that its drop point ends at `p`.
  void dropItemAt(zk::DynamicNode* item, Vec2 p) {
    const Vec2 grab = item->getInteractiveBox().center();
    drag(grab, grab + (p - item->dropPoint()));
  }
};

// Objects that re-drop at fixed heights into each other: every object is offered the node once
// in the release, then the chain, having come back, puts it on the floor below the drop point.
TEST_F(DragTest, ReDropChainsThatComeBackLandOnTheFloorOnce) {
  struct Case {
    const char* what;
    std::vector<zk::EntryPtr> objects;  // later ones are drawn on top
    float releaseY;
  };
  const Case cases[] = {
      // Each re-drops into the other: B (on top) to 50, inside A; A to 250, inside both.
      {"two overlapping", {redrop("A", {100, 0, 200, 300}, 250), redrop("B", {100, 100, 200, 300}, 50)}, 150},
      // A ring: A sends it to 90 (A and B), B to 190 (B and C), C to 40 (A only).
      {"a ring of three",
       {redrop("A", {100, 0, 200, 100}, 90), redrop("B", {100, 80, 200, 120}, 190),
        redrop("C", {100, 180, 200, 120}, 40)},
       50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& list = TOLVEN_NOW_UI_CONFIGS.list(11, 1);
    list = c.objects;
    list.push_back(item("toy", {1000, 20}));
    openFloor(1);
    auto* toy = object<zk::DynamicNode>("toy");
    ASSERT_NE(toy, nullptr);
    dropItemAt(toy, {200, c.releaseY});
    for (auto* o : objects<S_testRedrop>()) EXPECT_EQ(o->offers, 1) << o->_name;
    EXPECT_EQ(toy->parent(), layer->_bg.get()) << "on the floor";
    EXPECT_FALSE(toy->isDragging());
    EXPECT_NEAR(toy->dropPoint().x, 200, 0.01) << "straight below the drop point";
    EXPECT_GE(zk::pointInPolygon(layer->getFloorEdgePos(), toy->dropPoint(), 1), 0);
    EXPECT_EQ(entriesNamed(list, "toy"), 1);
    EXPECT_NE(std::find(list.begin(), list.end(), toy->_myInfo), list.end()) << "on the floor's top level";
    leaveFloor();
  }
}

// A release does not spill into the next one: the same objects are offered the node again.
TEST_F(DragTest, EachReleaseAsksAgain) {
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {redrop("A", {100, 0, 200, 300}, 250), redrop("B", {100, 100, 200, 300}, 50),
                                       item("toy", {1000, 20})};
  openFloor(1);
  auto* toy = object<zk::DynamicNode>("toy");
  dropItemAt(toy, {200, 150});
  ASSERT_EQ(toy->parent(), layer->_bg.get());
  toy->_judgeNode.reset();
  layer->drag().drop(toy, {200, 150});
  for (auto* o : objects<S_testRedrop>()) EXPECT_EQ(o->offers, 2) << o->_name;
}

// Which object a finger picks. Pictures are 100 x 100 (objects) and 64 x 64 (items), opaque
// but for their rounded corners.
TEST_F(DragTest, ATouchPicksWhatShowsAtThePoint) {
  auto child = [](const std::string& name, Vec2 pos, int z) {
    return zk::LayoutEntry::make("D_toy", {{"name", name}, {"position", {pos.x, pos.y}}, {"anchor", {0, 0}}, {"z", z}});
  };
  auto hider = box("hider", {1600, 100});
  hider->params.set("ignoreTouch", true);
  hider->params.set("z", 10);
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {
      // An item standing on the wall above the shelf-like object, drawn behind it.
      zk::LayoutEntry::make("D_toy", {{"name", "behind"}, {"position", {420, 200}}, {"anchor", {0, 0}}, {"z", -5}}),
      tall("shelf", {400, 50}, 400),
      // Two items, the later drawn over the earlier's right half.
      item("under", {800, 100}), item("over", {832, 100}),
      // A fixed object with a child behind its picture (z -1) and one in front (z 1).
      box("parent", {1100, 100}, 1, {child("back", {-40, 20}, -1), child("front", {80, 20}, 1)}),
      // A picture that takes no touches lies over an item.
      item("covered", {1632, 100}), hider};
  openFloor(1);
  // A lid of the parent, a picture but no object, drawn over its front child.
  auto lid = eng::Sprite::create("test/lid.png");
  lid->setPosition(112, 52);
  object("parent")->addChild(lid, 5);
  struct Case {
    const char* what;
    Vec2 at;
    const char* picked;
  };
  const Case cases[] = {
      {"an item behind an enlarged box, where it shows", {452, 232}, "behind"},
      {"the enlarged box where nothing shows", {480, 400}, "shelf"},
      {"the enlarged object's own picture", {450, 100}, "shelf"},
      {"the item drawn on top, where both show", {816, 130}, "over"},
      {"the item below, where it shows alone", {780, 130}, "under"},
      {"a parent's picture over its negative-z child", {1110, 150}, "parent"},
      {"the negative-z child where it sticks out", {1075, 150}, "back"},
      {"a child in front of its parent's picture", {1190, 150}, "front"},
      {"a part that is no object hides no object", {1212, 150}, "front"},
      {"an untouchable picture lets the touch through", {1632, 130}, "covered"},
      {"the bare floor", {2500, 150}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::SceneObject* hit = layer->drag().touchTarget(c.at);
    EXPECT_EQ(hit ? hit->_name : "none", c.picked ? c.picked : "none");
  }
  // A finger picks the item up through the enlarged box; the box still takes taps elsewhere.
  auto* behind = object<zk::DynamicNode>("behind");
  auto* shelf = object<S_testTall>("shelf");
  eng::touches().began(0, {452, 232});
  EXPECT_TRUE(behind->isDragging());
  eng::touches().ended(0, {452, 232});
  eng::engine().step();
  eng::touches().began(1, {480, 400});
  eng::touches().ended(1, {480, 400});
  EXPECT_EQ(shelf->taps, 1);
}

// Drops and touches walk the scene in the order the renderer draws it, front to back: z, then
// insertion (z changes count as new insertions), negative z behind the parent's own picture.
TEST_F(DragTest, PickOrderIsTheRenderersDrawingOrderReversed) {
  struct Logged : zk::StaticNode {
    explicit Logged(std::string n, std::vector<eng::Node*>* log) : StaticNode(nullptr), log_(log) { _name = std::move(n); }
    void draw(eng::Renderer&, const eng::Affine&, const eng::Tint&) override { log_->push_back(this); }
    std::vector<eng::Node*>* log_;
  };
  std::vector<eng::Node*> drawn;
  auto root = eng::Node::create();
  auto make = [&](eng::Node& parent, const std::string& name, int z) {
    auto n = std::make_shared<Logged>(name, &drawn);
    parent.addChild(n, z);
    return n;
  };
  auto a = make(*root, "a", 0), b = make(*root, "b", 0), c = make(*root, "c", -3);
  make(*a, "a1", -1);
  make(*a, "a2", 2);
  auto a3 = make(*a, "a3", 2);
  make(*a3, "a3x", -1);
  make(*b, "b1", 0);
  auto hidden = make(*root, "hidden", 1);
  hidden->setVisible(false);
  make(*hidden, "hidden1", 0);
  auto faded = make(*root, "faded", 1);
  a->setLocalZOrder(0);  // moves behind b's siblings of equal z: a is re-inserted after b

  eng::SoftRenderer r(eng::Size{64, 64});
  r.renderFrame(root.get());
  std::vector<eng::Node*> order;
  for (auto* o : zk::DragSystem::topmostFirst(root.get())) order.push_back(o);
  faded->setOpacity(0);
  drawn.clear();
  r.renderFrame(root.get());
  std::vector<eng::Node*> fadedOrder;
  for (auto* o : zk::DragSystem::topmostFirst(root.get())) fadedOrder.push_back(o);

  // With the fade the renderer skips "faded"; picking keeps it (faded objects still take drops).
  std::vector<eng::Node*> expected = drawn;
  std::reverse(expected.begin(), expected.end());
  expected.insert(expected.begin(), faded.get());
  EXPECT_EQ(fadedOrder, expected);
  EXPECT_EQ(order, expected);
  std::vector<std::string> names;
  for (auto* n : order) names.push_back(static_cast<zk::SceneObject*>(n)->_name);
  EXPECT_EQ(names, (std::vector<std::string>{"faded", "a3", "a3x", "a2", "a", "a1", "b1", "b", "c"}));
}

// The scene's hooks reach every object in the tree, however it came there, once each, also when
// a hook moves objects about.
TEST_F(DragTest, TransitionHooksReachObjectsMadeInPlay) {
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {box("built", {300, 40})};
  openFloor(1);
  auto bar = zk::CharacterBar::attach(*layer);
  drag(*bar->iconCentre("child"), {900, 150});
  auto roles = objects<zk::RoleNode>();
  ASSERT_EQ(roles.size(), 1u) << "a character from the bar";
  // A fixed object made in code and hung on a built one, as masks are.
  auto made = std::make_shared<S_testBox>(zk::LayoutEntry::make("S_testBox", {{"name", "made"}}));
  object("built")->addChild(made, 3);

  zk::SceneObject* built = object("built");
  std::vector<zk::SceneObject*> reached;
  zk::forEachObjectIn(*scene, [&](zk::SceneObject& o) {
    reached.push_back(&o);
    // The built object's hook moves the character into the object made in code, below itself.
    if (&o == built) roles[0]->placeNode(made.get(), {});
  });
  ASSERT_EQ(roles[0]->parent(), made.get());
  auto at = [&](zk::SceneObject* o) { return std::find(reached.begin(), reached.end(), o) - reached.begin(); };
  for (zk::SceneObject* o : {built, static_cast<zk::SceneObject*>(made.get()), static_cast<zk::SceneObject*>(roles[0])})
    EXPECT_EQ(std::count(reached.begin(), reached.end(), o), 1) << o->_name;
  EXPECT_LT(at(built), at(made.get())) << "parents before their children";

  hookLog().clear();
  leaveFloor();
  std::vector<std::string> exits;
  std::copy_if(hookLog().begin(), hookLog().end(), std::back_inserter(exits),
               [](const std::string& l) { return l.ends_with(":exit"); });
  EXPECT_EQ(exits, (std::vector<std::string>{"built:exit", "made:exit"}));
}

}  // namespace

namespace {

// The floor landing on a floor whose vertical at x 150 crosses it twice (a U open upwards).
TEST(Polygon, FloorPointBelowTakesTheSpanBelowElseTheNearestPoint) {
  const zk::Polygon u{{0, 0}, {300, 0}, {300, 300}, {200, 300}, {200, 100}, {100, 100}, {100, 300}, {0, 300}};
  struct Case {
    const char* what;
    Vec2 p, want;
  };
  const Case cases[] = {
      {"inside stays", {50, 150}, {50, 150}},
      {"in the notch: down onto the bottom", {150, 200}, {150, 98}},
      {"above the left arm: down onto it", {50, 400}, {50, 298}},
      {"below the floor: up onto it", {150, -50}, {150, 2}},
      {"beside the floor: its nearest point", {400, 150}, {300, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Vec2 got = zk::floorPointBelow(u, c.p);
    EXPECT_NEAR(got.x, c.want.x, 1e-3);
    EXPECT_NEAR(got.y, c.want.y, 1e-3);
  }
  EXPECT_EQ(zk::pointInPolygon(u, {150, 200}), -1);
  EXPECT_EQ(zk::pointInPolygon(u, {100, 200}), 0) << "on an edge";
  EXPECT_TRUE(zk::segmentsIntersect({0, 0}, {10, 0}, {10, 0}, {10, 10})) << "touching at an end";
  EXPECT_FALSE(zk::segmentsIntersect({0, 0}, {10, 0}, {0, 1}, {10, 1}));
  EXPECT_FALSE(zk::lineIntersection({0, 0}, {10, 0}, {0, 1}, {10, 1}));
}

}  // namespace
