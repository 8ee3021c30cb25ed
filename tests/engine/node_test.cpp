#include <gtest/gtest.h>

#include <functional>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/removals.h"
#include "engine/services.h"

using namespace eng;

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetServices();
    scene = Node::create();
    engine().runScene(scene);
  }
  Node::Ptr scene;
};

TEST_F(NodeTest, ChildrenSortByZThenInsertion) {
  auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
  scene->addChild(a, 1);
  scene->addChild(b, -1);
  scene->addChild(c, 1);
  scene->addChild(d, 0);
  std::vector<Node*> got;
  for (auto& n : scene->children()) got.push_back(n.get());
  EXPECT_EQ(got, (std::vector<Node*>{b.get(), d.get(), a.get(), c.get()}));
}

TEST_F(NodeTest, WorldAndLocalConversionRoundTrip) {
  auto parent = Node::create();
  parent->setContentSize({100, 50}).setAnchorPoint({0.5f, 0.5f}).setPosition(200, 100);
  parent->setRotation(30).setScale(2, 0.5f).setSkewX(10);
  auto child = Node::create();
  child->setPosition(10, 20);
  parent->addChild(child);
  scene->addChild(parent);
  for (Vec2 p : {Vec2{0, 0}, Vec2{13, -7}, Vec2{250, 90}}) {
    Vec2 back = child->convertToWorldSpace(child->convertToNodeSpace(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
  }
  // Rotation is clockwise: a point on the local +x axis goes down.
  auto r = Node::create();
  r->setRotation(90);
  scene->addChild(r);
  Vec2 q = r->convertToWorldSpace({10, 0});
  EXPECT_NEAR(q.x, 0, 1e-4);
  EXPECT_NEAR(q.y, -10, 1e-4);
}

TEST_F(NodeTest, BoxesInParentWorldAndWithChildren) {
  auto holder = Node::create();
  holder->setPosition(100, 100);
  scene->addChild(holder);
  auto n = Node::create();
  n->setContentSize({40, 20}).setAnchorPoint({0.5f, 0}).setPosition(10, 0).setScale(2);
  holder->addChild(n);
  EXPECT_EQ(n->boundingBox(), Rect(-30, 0, 80, 40));
  EXPECT_EQ(n->worldBoundingBox(), Rect(70, 100, 80, 40));
  auto kid = Node::create();
  kid->setContentSize({10, 10}).setPosition(40, 20);  // local to n, scaled by 2
  n->addChild(kid);
  EXPECT_EQ(n->boundingBoxWithChildren(), Rect(70, 100, 100, 60));
}

TEST_F(NodeTest, RemovedNodeStopsCallbacksButLivesUntilStepEnds) {
  auto n = Node::create();
  scene->addChild(n);
  int calls = 0;
  std::weak_ptr<Node> weak = n;
  n->setUpdateCallback([&, raw = n.get()](float) {
    ++calls;
    raw->removeFromParent();
    EXPECT_FALSE(weak.expired());  // memory stays during the callback
  });
  n.reset();
  engine().step();
  engine().step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(weak.expired());
}

// Entering, leaving and cleaning up walk the children as they were when the walk reached their
// parent: a hook that changes its siblings changes neither who is visited nor how often.
class HookNode : public Node {
 public:
  std::function<void()> enter, exit, cleanup;
  int entered = 0, exited = 0, cleaned = 0;
  void onEnter() override {
    ++entered;
    if (enter) enter();
  }
  void onExit() override {
    ++exited;
    if (exit) exit();
  }
  void onCleanup() override {
    ++cleaned;
    if (cleanup) cleanup();
  }
};

TEST_F(NodeTest, HooksThatChangeSiblingsDoNotChangeTheWalk) {
  auto room = Node::create();
  std::vector<std::shared_ptr<HookNode>> kids;
  for (int i = 0; i < 4; ++i) {
    kids.push_back(std::make_shared<HookNode>());
    room->addChild(kids.back());
  }
  auto late = std::make_shared<HookNode>();
  auto grandchild = std::make_shared<HookNode>();
  // Entering: the first child adds a sibling, which enters once, and a child of its own.
  kids[0]->enter = [&] {
    room->addChild(late);
    kids[0]->addChild(grandchild);
  };
  scene->addChild(room);
  for (auto& k : kids) EXPECT_EQ(k->entered, 1);
  EXPECT_EQ(late->entered, 1);
  EXPECT_EQ(grandchild->entered, 1);
  // Leaving: the first child takes the last one out and drops its last reference; the last one
  // still leaves once and is freed only when the walk is done with it.
  std::weak_ptr<HookNode> last = kids[3];
  kids[1]->exit = [&] {
    kids[3]->removeFromParent();
    kids[3].reset();
  };
  kids[2]->cleanup = [&] { room->removeAllChildren(false); };
  engine().runScene(Node::create());
  EXPECT_EQ(kids[0]->exited, 1);
  EXPECT_EQ(kids[2]->exited, 1);
  EXPECT_EQ(late->exited, 1);
  EXPECT_EQ(grandchild->exited, 1);
  ASSERT_FALSE(last.expired());
  EXPECT_EQ(last.lock()->exited, 1);
  EXPECT_EQ(last.lock()->cleaned, 1);  // by its own removal; the cleanup walk no longer holds it
  for (int i : {0, 1, 2}) EXPECT_EQ(kids[static_cast<size_t>(i)]->cleaned, 1);
  EXPECT_EQ(late->cleaned, 1);  // reached although the hook before it emptied the room
  EXPECT_EQ(grandchild->cleaned, 1);
  engine().flushRemovals();
  EXPECT_TRUE(last.expired());
}

TEST_F(NodeTest, NewUpdateCallbackReplacesOld) {
  auto n = Node::create();
  scene->addChild(n);
  int first = 0, second = 0;
  n->setUpdateCallback([&](float) { ++first; });
  engine().step();
  n->setUpdateCallback([&](float) { ++second; });
  engine().step();
  engine().step();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(NodeTest, TimersFireInOrderAndErrorsReachHook) {
  std::vector<std::string> seen;
  engine().setErrorHook([&](std::string_view m) { seen.emplace_back(m); });
  engine().schedule(0.5, [&] { seen.push_back("b"); });
  engine().schedule(0.1, [&] { throw std::runtime_error("boom"); });
  engine().schedule(0.2, [&] { seen.push_back("a"); });
  engine().advance(1.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"boom", "a", "b"}));
  auto owner = Node::create();
  scene->addChild(owner);
  int fired = 0;
  engine().schedule(0.1, [&] { ++fired; }, owner.get());
  owner->removeFromParent();
  engine().advance(0.5);
  EXPECT_EQ(fired, 0);
}

namespace {
// Says when it goes.
struct Marked : Node {
  Marked(int label, std::vector<int>& gone) : label(label), gone(gone) {}
  ~Marked() override { gone.push_back(label); }
  int label;
  std::vector<int>& gone;
};

// A scene of `wide` children with `deep` children each, labelled in the order the whole tree's
// destruction frees them (a parent before its children, the first child first).
Node::Ptr markedTree(int wide, int deep, std::vector<int>& gone, std::vector<int>& order) {
  int next = 0;
  auto root = std::make_shared<Marked>(next++, gone);
  order.push_back(root->label);
  for (int i = 0; i < wide; ++i) {
    auto child = std::make_shared<Marked>(next++, gone);
    order.push_back(child->label);
    root->addChild(child);
    for (int j = 0; j < deep; ++j) {
      auto leaf = std::make_shared<Marked>(next++, gone);
      order.push_back(leaf->label);
      child->addChild(leaf);
    }
  }
  return root;
}
}  // namespace

TEST_F(NodeTest, ReplacedSceneIsFreedInSlicesInTheOrderOfItsDestruction) {
  for (bool byFlush : {false, true}) {
    SCOPED_TRACE(byFlush ? "flushRemovals" : "steps");
    std::vector<int> gone, order;
    Node::Ptr old = markedTree(30, 20, gone, order);  // 631 nodes
    engine().runScene(old);
    std::weak_ptr<Node> weakRoot = old;
    old.reset();
    engine().runScene(Node::create());
    if (byFlush) {
      engine().flushRemovals();
      EXPECT_EQ(gone, order);
      EXPECT_EQ(buriedWaiting(), 0u);
      continue;
    }
    engine().step();
    EXPECT_EQ(gone.size(), kBuriedPerStep);
    EXPECT_TRUE(weakRoot.expired()) << "the root goes first";
    size_t steps = 1;
    while (gone.size() < order.size() && steps < 100) {
      engine().step();
      ++steps;
    }
    EXPECT_EQ(steps, (order.size() + kBuriedPerStep - 1) / kBuriedPerStep);
    EXPECT_EQ(gone, order);
    EXPECT_EQ(buriedWaiting(), 0u);
  }
}

// Changes quicker than the slices: what is left of the tree before goes when the next is buried,
// in its order, so that trees never pile up.
TEST_F(NodeTest, OneBuriedTreeWaitsAtMost) {
  std::vector<int> gone, order, goneB, orderB;
  Node::Ptr a = markedTree(30, 20, gone, order);
  Node::Ptr b = markedTree(30, 20, goneB, orderB);
  engine().runScene(a);
  a.reset();
  engine().runScene(b);
  b.reset();
  engine().step();
  ASSERT_EQ(gone.size(), kBuriedPerStep);
  engine().runScene(Node::create());
  EXPECT_EQ(gone, order);
  EXPECT_TRUE(goneB.empty());
  EXPECT_EQ(buriedWaiting(), 1u);
  engine().flushRemovals();
  EXPECT_EQ(goneB, orderB);
}

TEST_F(NodeTest, NothingRunsOnABuriedTree) {
  std::vector<int> gone, order;
  Node::Ptr old = markedTree(20, 20, gone, order);  // 421 nodes: several steps' slices
  engine().runScene(old);
  // The last leaf is freed last.
  Node::Ptr leaf = old->children().back()->children().back();
  std::weak_ptr<Node> weakLeaf = leaf;
  int updates = 0, timers = 0;
  leaf->setUpdateCallback([&](float) { ++updates; });
  engine().scheduleRepeating(Engine::kFixedStep, [&] { ++timers; }, leaf.get());
  leaf->runAction(std::make_shared<MoveBy>(1.0, Vec2{100, 0}));
  leaf.reset();
  old.reset();
  engine().step();
  ASSERT_EQ(updates, 1);
  ASSERT_EQ(timers, 1);
  const Vec2 at = weakLeaf.lock()->position();
  ASSERT_GT(at.x, 0);
  engine().runScene(Node::create());
  int steps = 0;
  for (; steps < 100 && !weakLeaf.expired(); ++steps) {
    engine().step();
    if (auto buried = weakLeaf.lock()) {
      EXPECT_FALSE(buried->isRunning());
      EXPECT_EQ(buried->runningActionCount(), 0u);
      EXPECT_EQ(buried->position(), at);
    }
  }
  EXPECT_GT(steps, 1) << "freed over more than one step";
  EXPECT_TRUE(weakLeaf.expired());
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(timers, 1);
  EXPECT_EQ(gone, order);
}
