/*
 * Feeds made-up finger events to the touch dispatcher and checks who hears them, in which order.
 * The fixture starts each test on an empty scene; box() adds a node whose listener claims a touch
 * by hit test and writes to the shared log, so one comparison of the log proves both the choice of
 * listener and the sequence of calls.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/services.h"
#include "engine/touch.h"

using namespace eng;

namespace {

class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetServices();
    scene = Node::create();
    engine().runScene(scene);
  }
  // The handlers capture the fixture and raw node pointers, so the dispatcher is reset while both
  // still exist.
  void TearDown() override { touches().reset(); }

  // A box that claims touches inside it and records what it hears.
  Node::Ptr box(Rect r, int z, std::string name, Node* parent = nullptr) {
    auto n = Node::create();
    n->setContentSize(r.size).setPosition(r.origin).setName(name);
    (parent ? parent : scene.get())->addChild(n, z);
    touches().addListener(n.get(), {
        .onBegan = [this, raw = n.get()](Touch& t) {
          if (!raw->hitTest(t.location)) return false;
          log.push_back(raw->name() + ":began");
          return true;
        },
        .onMoved = [this, raw = n.get()](Touch&) { log.push_back(raw->name() + ":moved"); },
        .onEnded = [this, raw = n.get()](Touch&) { log.push_back(raw->name() + ":ended"); },
    });
    return n;
  }

  Node::Ptr scene;
  std::vector<std::string> log;
};

TEST_F(TouchTest, TopmostClaimsAndOwnsTheFinger) {
  // The boxes overlap from 50 to 100: (60, 60) lies in both and the higher z wins, while (10, 10)
  // lies in the back one alone.
  auto back = box({0, 0, 100, 100}, 0, "back");
  auto front = box({50, 50, 100, 100}, 1, "front");
  touches().began(0, {60, 60});
  touches().moved(0, {10, 10});  // moves go to the owner even outside it
  touches().ended(0, {10, 10});
  touches().began(1, {10, 10});
  touches().ended(1, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:moved", "front:ended", "back:began",
                                           "back:ended"}));
}

TEST_F(TouchTest, NegativeZChildIsUnderItsParent) {
  auto parent = box({0, 0, 100, 100}, 0, "parent");
  box({0, 0, 100, 100}, -1, "under", parent.get());
  box({0, 0, 100, 100}, 1, "over", parent.get());
  touches().began(0, {5, 5});
  touches().ended(0, {5, 5});
  parent->childByName("over")->setVisible(false);
  touches().began(0, {5, 5});
  EXPECT_EQ(log, (std::vector<std::string>{"over:began", "over:ended", "parent:began"}));
}

TEST_F(TouchTest, FallbackHearsUnclaimedAndThrowingHandlerIsReported) {
  std::vector<std::string> errors;
  engine().setErrorHook([&](std::string_view m) { errors.emplace_back(m); });
  auto n = Node::create();
  n->setContentSize({10, 10});
  scene->addChild(n);
  // A handler that throws returns no claim, so finger 3 passes to the fallback, which then hears
  // its end as well.
  touches().addListener(n.get(), {.onBegan = [](Touch&) -> bool { throw std::runtime_error("tap failed"); }});
  int fallbackEnded = 0;
  touches().setFallback({.onBegan = [](Touch&) { return true; },
                         .onEnded = [&](Touch&) { ++fallbackEnded; }});
  touches().began(3, {5, 5});
  touches().ended(3, {5, 5});
  EXPECT_EQ(errors, (std::vector<std::string>{"tap failed"}));
  EXPECT_EQ(fallbackEnded, 1);
}

TEST_F(TouchTest, ScreenPointsMapToWorldWithScaling) {
  touches().setScreen({2048, 1536}, {1024, 768});
  // Scaling halves the lengths and y is flipped: the top right screen corner (2048, 0) becomes
  // (1024, 768 - 0).
  Vec2 w = touches().screenToWorld({2048, 0});
  EXPECT_EQ(w, Vec2(1024, 768));
  EXPECT_EQ(touches().worldToScreen({0, 0}), Vec2(0, 1536));
}

}  // namespace
