// The safe on the ground floor: a key dropped on it flies into the lock and turns, the door
// swings open with a sparkle, taps turn the key again, pulling it out of an open safe shuts
// it, and small items go inside while it is open. Real drops on the virtual clock.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/lavira/node/S_safeBox.h"
#include "app/lavira/node/S_safeBox_door.h"
#include "container_fixture.h"
#include "engine/particles.h"

namespace {

using eng::Vec2;
using lavira::S_safeBox;
using lavira::S_safeBox_door;

class SafeTest : public containers::ContainerTest {
 protected:
  static constexpr float kSafeX = 3880;
  S_safeBox* openSafe() {
    S_safeBox* safe = openAround<S_safeBox>(1, kSafeX);
    auto doors = all<S_safeBox_door>();
    door = doors.size() == 1 ? doors[0] : nullptr;
    return safe;
  }
  // Runs the clock, noting every sound heard meanwhile.
  void run(double seconds) {
    const double end = eng::engine().now() + seconds;
    while (eng::engine().now() < end - 1e-9) {
      eng::engine().step();
      for (auto& v : zk::soundSystem().silentBackend()->voices()) heard.insert(v.name);
    }
  }
  static void tap(eng::Node* on, Vec2 local) {
    const Vec2 at = on->convertToWorldSpace(local);
    eng::touches().began(7, at);
    eng::touches().ended(7, at);
  }
  zk::DynamicNode* makeKey() { return makeItem("D_key", 40, 16, {3700, 300}); }
  // Drops a key on the shut safe and lets the whole insertion and turn play out.
  zk::DynamicNode* insertKey(S_safeBox* safe) {
    zk::DynamicNode* key = makeKey();
    dropOn(key, safe, {90, 20});
    run(1.3);
    return key;
  }
  static size_t particlesNamed(eng::Node* on, const std::string& name) {
    size_t n = 0;
    for (auto& c : on->children())
      if (auto* p = dynamic_cast<eng::ParticleSystem*>(c.get()); p && p->effectName() == name) ++n;
    return n;
  }
  S_safeBox_door* door = nullptr;
  std::set<std::string> heard;
};

TEST_F(SafeTest, AKeyOnTheShutSafeFliesInTurnsAndOpensItWithASparkleCountedOncePerBuild) {
  S_safeBox* safe = openSafe();
  ASSERT_NE(safe, nullptr);
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(safe->_isOpen);
  EXPECT_EQ(main()->_safeBox.lock().get(), safe);
  EXPECT_EQ(main()->_safeBoxDoor.lock().get(), door);

  zk::DynamicNode* key = makeKey();
  dropOn(key, safe, {90, 20});
  // In the lock already as far as the running list goes; shown where it was let go.
  ASSERT_EQ(key->parent(), safe);
  EXPECT_TRUE(savedOn(key, safe));
  EXPECT_EQ(key->_myInfo->params.integer("_isInside"), 1);
  EXPECT_EQ(key->_myInfo->params.point("position"), (Vec2{33.4f, 72}));
  EXPECT_EQ(key->_myInfo->params.integer("z"), 610);
  EXPECT_EQ(key->localZOrder(), 700);
  EXPECT_TRUE(key->_ignoreTouch);
  EXPECT_EQ(safe->sceneState()["key"], true);
  tap(safe, {95, 95});  // while it flies in: nothing turns yet

  run(0.32);  // jumped: behind the cover's layer, left of the hole, sliding in
  EXPECT_EQ(key->localZOrder(), 610);
  EXPECT_LT(key->position().x, 33.4f - 25);
  EXPECT_FALSE(heard.count("sfx26113013"));
  run(0.4);  // slid in: the turn has begun
  EXPECT_TRUE(heard.count("sfx26113013"));
  EXPECT_FALSE(heard.count("sfx26113014"));
  EXPECT_TRUE(safe->_isRotateKey);
  EXPECT_EQ(safe->sceneState()["turning"], true);
  EXPECT_FALSE(heard.count("sfx26113022"));
  run(0.2);
  EXPECT_TRUE(heard.count("sfx26113022"));
  EXPECT_EQ(particlesNamed(safe->parent(), "jiemilz"), 1u);
  EXPECT_EQ(particlesNamed(safe->parent(), "jiemilz1"), 1u);
  EXPECT_TRUE(key->_ignoreTouch);  // untouchable until the door has moved
  run(0.4);
  EXPECT_TRUE(door->_isOpen);
  EXPECT_TRUE(safe->_isOpen);
  EXPECT_FALSE(safe->_isRotateKey);
  EXPECT_FALSE(key->_ignoreTouch);
  EXPECT_NEAR(std::fmod(safe->_knob->rotation(), 360.f), 0, 0.01);
  EXPECT_EQ(key->anchorPoint(), (Vec2{0.5f, 0}));
  EXPECT_NEAR(key->position().x, 33.4f, 0.01);
  EXPECT_NEAR(key->position().y, 72, 0.01);
  EXPECT_FLOAT_EQ(key->scaleY(), key->_size);
  EXPECT_EQ(countOf("recordlvkatur076"), 1u);
  EXPECT_EQ(safe->sceneState(), (zk::Json{{"open", true}, {"key", true}, {"turning", false}}));

  // A tap with the key in: the key locks it.
  heard.clear();
  tap(safe, {95, 95});
  run(0.05);
  EXPECT_TRUE(heard.count("sfx26113014"));
  EXPECT_FALSE(heard.count("sfx26113013"));
  run(0.6);
  EXPECT_FALSE(door->_isOpen);
  EXPECT_FALSE(safe->_isOpen);
  // And opens it again; a tap on the door is the safe's too.
  tap(door, {10, 10});
  run(0.6);
  EXPECT_TRUE(safe->_isOpen);
  EXPECT_EQ(countOf("recordlvkatur076"), 1u);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SafeTest, PullingTheKeyShutsAnOpenSafeAndLeavesAShutOneShut) {
  S_safeBox* safe = openSafe();
  ASSERT_NE(safe, nullptr);
  zk::DynamicNode* key = insertKey(safe);
  ASSERT_TRUE(safe->_isOpen);
  ASSERT_TRUE(pickUp(key));
  EXPECT_EQ(key->_myInfo->params.integer("_isInside"), 0);
  EXPECT_EQ(safe->lockedKey(), nullptr);
  EXPECT_FALSE(key->_ignoreDetect);
  EXPECT_TRUE(door->isMoving());
  EXPECT_FALSE(safe->_isOpen);  // shutting: no more items inside
  release(key, root()->convertToWorldSpace({3700, 300}));
  run(0.35);
  EXPECT_FALSE(door->_isOpen);
  tap(safe, {95, 95});  // no key: nothing turns
  run(0.1);
  EXPECT_FALSE(safe->_isRotateKey);

  zk::DynamicNode* again = makeKey();
  dropOn(again, safe, {20, 90});
  run(1.3);
  ASSERT_TRUE(safe->_isOpen);
  tap(safe, {95, 95});
  run(0.6);
  ASSERT_FALSE(safe->_isOpen);
  ASSERT_TRUE(pickUp(again));
  release(again, root()->convertToWorldSpace({3700, 300}));
  run(0.5);
  EXPECT_FALSE(door->_isOpen);
  EXPECT_FALSE(door->isMoving());
}

TEST_F(SafeTest, ItemsGoInsideOnlyWhileOpenAndSmallEnough) {
  S_safeBox* safe = openSafe();
  ASSERT_NE(safe, nullptr);
  // Shut: even a small item goes to the floor.
  zk::DynamicNode* early = makeItem("D_toy", 40, 30, {3700, 300});
  dropOn(early, safe, {40, 50});
  EXPECT_EQ(early->parent(), root());
  insertKey(safe);
  ASSERT_TRUE(safe->_isOpen);

  struct Case {
    const char* what;
    const char* kind;
    float w, h;
    Vec2 drop;
    bool inside;
    Vec2 at{};
  };
  const Case cases[] = {
      {"40 x 30 at (10, 50)", "D_toy", 40, 30, {10, 50}, true, {27.5f, 40}},
      {"low and right", "D_coin", 20, 20, {100, 5}, true, {72, 12}},
      {"70 x 60, the largest", "D_toy", 70, 60, {60, 30}, true, {47, 30}},
      {"71 wide", "D_toy", 71, 30, {40, 30}, false},
      {"61 high", "D_toy", 30, 61, {40, 30}, false},
      {"a second key is an item", "D_key", 40, 16, {40, 20}, true, {40, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::DynamicNode* item = makeItem(c.kind, c.w, c.h, {3700, 300});
    dropOn(item, safe, c.drop);
    if (!c.inside) {
      EXPECT_EQ(item->parent(), root());
      EXPECT_TRUE(zk::pointInPolygon(main()->getFloorEdgePos(), floorBottom(item), 1) >= 0);
      continue;
    }
    ASSERT_EQ(item->parent(), safe);
    EXPECT_TRUE(savedOn(item, safe));
    EXPECT_TRUE(item->_ignoreDetect);
    EXPECT_FLOAT_EQ(item->scaleX(), 0.8f * item->_size);
    run(0.25);  // landed from 12 above
    const Vec2 b = bottomIn(safe, item);
    EXPECT_NEAR(b.x, c.at.x, 1e-3);
    EXPECT_NEAR(b.y, c.at.y, 1e-3);
  }
  EXPECT_EQ(safe->lockedKey()->_myInfo->params.integer("_isInside"), 1);
  // Characters are refused and end on the floor.
  zk::RoleNode* role = makeRole({3700, 300});
  dropOn(role, safe, {40, 30});
  EXPECT_EQ(role->parent(), root());
}

TEST_F(SafeTest, AKeyLeftInTheLockIsThereAgainAfterARebuildAndCountsOnceMore) {
  S_safeBox* safe = openSafe();
  ASSERT_NE(safe, nullptr);
  zk::DynamicNode* key = insertKey(safe);
  const std::string name = key->_name;
  ASSERT_EQ(countOf("recordlvkatur076"), 1u);

  safe = openSafe();  // the floor built again from its running list
  ASSERT_NE(safe, nullptr);
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->_isOpen);  // kept on leaving
  EXPECT_TRUE(safe->_isOpen);
  zk::DynamicNode* back = safe->lockedKey();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->_name, name);
  EXPECT_EQ(back->localZOrder(), 610);
  EXPECT_NEAR(back->position().x, 33.4f, 1e-3);
  EXPECT_FALSE(back->_ignoreTouch);
  // The layout's coin and diamond inside stand at 0.8 and take nothing.
  size_t inside = 0;
  for (auto& c : safe->children())
    if (auto* item = dynamic_cast<zk::DynamicNode*>(c.get()); item && item != back) {
      ++inside;
      EXPECT_FLOAT_EQ(item->scaleX(), 0.8f * item->_size);
      EXPECT_TRUE(item->_ignoreDetect);
    }
  EXPECT_EQ(inside, 2u);
  tap(safe, {95, 95});
  run(0.6);
  EXPECT_FALSE(safe->_isOpen);
  tap(safe, {95, 95});
  run(0.6);
  EXPECT_TRUE(safe->_isOpen);
  EXPECT_EQ(countOf("recordlvkatur076"), 2u);
}

TEST_F(SafeTest, ABusyDoorRunsTheNextEventAfterItsMoveAndAlwaysCallsBack) {
  S_safeBox* safe = openSafe();
  ASSERT_NE(safe, nullptr);
  ASSERT_NE(door, nullptr);
  int first = 0, second = 0;
  door->doorEvent([&] { ++first; });
  door->doorEvent([&] { ++second; });
  run(0.32);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_TRUE(door->isMoving());
  EXPECT_FALSE(safe->_isOpen);  // shutting again
  run(0.3);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(door->_isOpen);
  EXPECT_FALSE(door->isMoving());
  EXPECT_FLOAT_EQ(door->scaleX(), door->_size);
}

TEST_F(SafeTest, AKeyGoneDuringItsJumpIsForgottenAndASafeWithoutItsDoorStillTurns) {
  S_safeBox* safe = openSafe();
  ASSERT_NE(safe, nullptr);
  zk::DynamicNode* lost = makeKey();
  dropOn(lost, safe, {50, 50});
  run(0.1);
  lost->removeFromParent();
  run(0.5);
  EXPECT_EQ(safe->sceneState()["key"], false);
  EXPECT_FALSE(safe->_isRotateKey);
  insertKey(safe);
  EXPECT_TRUE(safe->_isOpen);

  // The same floor with the safe's door taken out of the layout.
  auto& list = floorList(1);
  for (auto& e : list)
    if (e->node == "S_safeBox") std::erase_if(e->child, [](const zk::EntryPtr& c) { return c->node == "S_safeBox_door"; });
  errors.clear();
  safe = openSafe();
  ASSERT_NE(safe, nullptr);
  EXPECT_EQ(door, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("S_safeBox_door"), std::string::npos);
  zk::DynamicNode* key = safe->lockedKey();
  ASSERT_NE(key, nullptr);  // still in the lock from before
  tap(safe, {95, 95});
  run(0.6);
  EXPECT_FALSE(safe->_isRotateKey);
  EXPECT_FALSE(key->_ignoreTouch);
  EXPECT_FALSE(safe->_isOpen);
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
