// The laundry corner on the upper floor: the washing machine with the dryer on it, their knobs
// and doors, the hangers and the garment steamer, driven by taps, drops and a held finger on the
// virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/lavira/node/S_hanger.h"
#include "app/lavira/node/S_hanging_machine.h"
#include "app/lavira/node/S_laundryButton.h"
#include "app/lavira/node/S_laundryDoor.h"
#include "app/lavira/node/S_laundryMachine.h"
#include "com/HouseLists.h"
#include "engine/particles.h"
#include "water_fixture.h"

namespace {

using eng::Vec2;
using lavira::S_dryer;
using lavira::S_laundryButton;
using lavira::S_laundryDoor;
using lavira::S_laundryMachine;
using lavira::S_washer;

constexpr float kLaundryX = 660.7f;

class LaundryTest : public water::WaterTest {
 protected:
  // The upper floor around the machines; false when they are not both there.
  bool openLaundry(bool fresh = false) {
    if (fresh) lavira::fillFloorFromTable(2);
    zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
    openAt(2, kLaundryX);
    washer_ = firstOf<S_washer>();
    dryer_ = firstOf<S_dryer>();
    return washer_ && dryer_;
  }
  template <class T>
  static T* firstOf() {
    auto found = all<T>();
    return found.empty() ? nullptr : found[0];
  }
  template <class T>
  static T* childOf(const eng::Node* parent) {
    for (auto& c : parent->children())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  static S_laundryButton* knob(const S_laundryMachine* m) { return childOf<S_laundryButton>(m); }
  static S_laundryDoor* door(const S_laundryMachine* m) { return childOf<S_laundryDoor>(m); }
  // A tap on the machine's front, clear of its door and knob.
  void tapFront(S_laundryMachine* m) { tap(m, m->convertToWorldSpace({20, 20})); }
  static std::vector<zk::DynamicNode*> clothesIn(const S_laundryMachine* m) {
    std::vector<zk::DynamicNode*> out;
    for (auto& c : m->children())
      if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get()); d && d->isClothes()) out.push_back(d);
    return out;
  }
  // Opens the door and waits out its swing.
  void swingDoor(S_laundryMachine* m) {
    tap(door(m));
    advance(0.5);
  }
  zk::DynamicNode* makeClothes(Vec2 at, int stacked = 0) {
    auto* c = makeItem("D_clothes", 40, 40, at);
    zk::DynamicNode* top = c;
    for (int i = 0; i < stacked; ++i) {
      auto* s = makeItem("D_clothes", 40, 40, at + Vec2{0, 60});
      s->placeNode(top, {.pos = Vec2{20, 30}, .z = 1, .noSnd = true});
      top = s;
    }
    return c;
  }
  void dropInto(zk::MovableNode* node, S_laundryMachine* m) { dropOn(node, m, {100, 110}); }
  bool reported(const std::string& part) const {
    for (auto& e : errors)
      if (e.find(part) != std::string::npos) return true;
    return false;
  }

  S_washer* washer_ = nullptr;
  S_dryer* dryer_ = nullptr;
};

// --- Machines, knobs, doors --------------------------------------------------------------------

TEST_F(LaundryTest, StateTableDrivenByTaps) {
  enum Event { Machine, Knob, Door };
  struct Row {
    const char* what;
    bool open, running;
    Event event;
    bool openAfter, runningAfter;
  };
  const Row rows[] = {
      {"shut, stopped: machine tap starts", false, false, Machine, false, true},
      {"shut, stopped: knob tap starts", false, false, Knob, false, true},
      {"shut, running: machine tap stops", false, true, Machine, false, false},
      {"shut, running: knob tap stops", false, true, Knob, false, false},
      {"shut, running: door opens and stops", false, true, Door, true, false},
      {"shut, stopped: door opens", false, false, Door, true, false},
      {"open: door shuts", true, false, Door, false, false},
      {"open: machine tap changes nothing", true, false, Machine, true, false},
      {"open: knob tap changes nothing", true, false, Knob, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(openLaundry(true));
    S_laundryMachine* m = washer_;
    if (r.open) swingDoor(m);
    if (r.running) {
      tap(knob(m));
      advance(0.3);
    }
    ASSERT_EQ(m->_doorStatus, r.open ? 2 : 1);
    ASSERT_EQ(m->running(), r.running);
    if (r.event == Machine) tapFront(m);
    else if (r.event == Knob) tap(knob(m));
    else tap(door(m));
    advance(0.5);
    EXPECT_EQ(m->_doorStatus, r.openAfter ? 2 : 1);
    EXPECT_EQ(m->running(), r.runningAfter);
    EXPECT_FLOAT_EQ(knob(m)->rotation(), r.runningAfter ? 0.f : -90.f);
    // Every lock is released once the knob and the door are still.
    EXPECT_FALSE(m->_touchTag);
    EXPECT_FALSE(knob(m)->_touchTag);
    EXPECT_FALSE(door(m)->_touchTag);
    EXPECT_EQ(m->sceneState()["run"], r.runningAfter ? 1 : 2);
  }
}

TEST_F(LaundryTest, TheLockWaitsForTheKnobAndASwingIgnoresTaps) {
  ASSERT_TRUE(openLaundry());
  tapFront(washer_);
  ASSERT_TRUE(washer_->running());
  // The knob turns for 0.2 s: the machine and the knob take no tap meanwhile.
  tapFront(washer_);
  tap(knob(washer_));
  EXPECT_TRUE(washer_->running());
  advance(0.25);
  tap(knob(washer_));
  EXPECT_FALSE(washer_->running());
  advance(0.25);

  // A second tap on the door during its swing is ignored; afterwards it is taken.
  tap(door(washer_));
  advance(0.1);
  tap(door(washer_));
  advance(0.4);
  EXPECT_EQ(washer_->_doorStatus, 2);
  EXPECT_EQ(door(washer_)->sceneState(), zk::Json({{"open", true}, {"moving", false}}));
  tap(door(washer_));
  advance(0.5);
  EXPECT_EQ(washer_->_doorStatus, 1);
}

TEST_F(LaundryTest, DropsTakeClothesUpToSevenAndSendTheRestToTheFloorInFront) {
  struct Row {
    const char* what;
    bool dryer;
    int before;      // clothes inside first (the layout puts 2 in)
    int stack;       // the dropped item and the clothes stacked on it
    bool doorOpen;
    bool taken;
  };
  const Row rows[] = {
      {"6 + 1", false, 6, 1, true, true},
      {"7 + 1", false, 7, 1, true, false},
      {"5 + a stack of 2", false, 5, 2, true, true},
      {"5 + a stack of 3", false, 5, 3, true, false},
      {"door shut", false, 2, 1, false, false},
      {"dryer, door shut", true, 2, 1, false, false},
      {"dryer 6 + 1", true, 6, 1, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(openLaundry(true));
    S_laundryMachine* m = r.dryer ? static_cast<S_laundryMachine*>(dryer_) : washer_;
    swingDoor(m);
    for (int i = m->clothNum(); i < r.before; ++i) dropInto(makeClothes({kLaundryX + 200, 100}), m);
    ASSERT_EQ(m->clothNum(), r.before);
    if (!r.doorOpen) swingDoor(m);
    auto* c = makeClothes({kLaundryX + 200, 100}, r.stack - 1);
    dropInto(c, m);
    EXPECT_EQ(c->parent() == m, r.taken);
    EXPECT_EQ(m->clothNum(), r.before + (r.taken ? r.stack : 0));
    if (r.taken) {
      const int slot = c->_basketIndex;
      EXPECT_EQ(slot, r.before + 1);
      const auto& t = m->twin();
      EXPECT_NEAR(c->position().y, t.slot.y + t.slotStep * float(slot - 1), 1e-3);
      EXPECT_EQ(c->localZOrder(), 990 + r.before + r.stack);
      EXPECT_TRUE(c->_ignoreDetect);
      EXPECT_EQ(c->isWet(), !r.dryer);
      EXPECT_TRUE(savedOn(c, m));
    } else {
      // On the floor in front: its bottom below the machine's, the dryer's in front of the washer.
      ASSERT_EQ(c->parent(), root());
      EXPECT_TRUE(c->isVisible());
      const float bottom = floorBottom(c).y;
      const float machineBottom = root()->convertToNodeSpace(m->dropPoint()).y;
      const float washerBottom = root()->convertToNodeSpace(washer_->dropPoint()).y;
      if (r.dryer) EXPECT_LT(bottom, washerBottom);
      else EXPECT_NEAR(bottom, machineBottom - 40 - 7.5f, 2.6f);
      EXPECT_EQ(c->getSelfClothNum(), r.stack);  // refused whole
    }
  }
}

TEST_F(LaundryTest, ARunLeftAloneCountsDownLoopsItsSoundTwiceAndStopsAtTwentySeconds) {
  ASSERT_TRUE(openLaundry());
  tapFront(washer_);
  ASSERT_TRUE(washer_->running());
  EXPECT_TRUE(washer_->shaking());
  EXPECT_TRUE(dryer_->shaking());  // both shake while either runs
  const double start = eng::engine().now();
  std::vector<int> shown{washer_->seconds()};
  int jumps = 0;
  std::optional<double> last = washer_->_waterSound.position();
  double stoppedAt = -1;
  while (eng::engine().now() < start + 21) {
    eng::engine().step();
    if (washer_->seconds() != shown.back()) shown.push_back(washer_->seconds());
    auto p = washer_->_waterSound.position();
    if (p && last && *p < *last) ++jumps;
    last = p;
    if (stoppedAt < 0 && !washer_->running()) stoppedAt = eng::engine().now() - start;
  }
  std::vector<int> expected;
  for (int t = 20; t >= 0; --t) expected.push_back(t);
  EXPECT_EQ(shown, expected);
  EXPECT_NEAR(stoppedAt, 20, 1.0 / 60 + 1e-6);
  EXPECT_EQ(jumps, 2);
  EXPECT_TRUE(playing("sfx26116097").empty());  // cut, no tail
  EXPECT_FALSE(washer_->shaking());
  EXPECT_FALSE(dryer_->shaking());
  EXPECT_FLOAT_EQ(knob(washer_)->rotation(), -90.f);

  // The dryer's longer loop passes its point once in a run.
  tapFront(dryer_);
  jumps = 0;
  last = dryer_->_waterSound.position();
  for (double t = eng::engine().now() + 20.5; eng::engine().now() < t;) {
    eng::engine().step();
    auto p = dryer_->_waterSound.position();
    if (p && last && *p < *last) ++jumps;
    last = p;
  }
  EXPECT_EQ(jumps, 1);
  EXPECT_FALSE(dryer_->running());
}

TEST_F(LaundryTest, BothShakeUntilTheLastRunEndsAndOpeningStopsARun) {
  ASSERT_TRUE(openLaundry());
  tapFront(washer_);
  tapFront(dryer_);
  advance(0.3);
  ASSERT_TRUE(washer_->running() && dryer_->running());
  tapFront(washer_);
  advance(0.3);
  EXPECT_TRUE(washer_->shaking());
  EXPECT_TRUE(dryer_->shaking());
  tapFront(dryer_);
  advance(0.01);
  EXPECT_FALSE(washer_->shaking());
  EXPECT_FALSE(dryer_->shaking());
  EXPECT_FLOAT_EQ(washer_->rotation(), 0);
  EXPECT_FLOAT_EQ(dryer_->rotation(), 0);
  advance(0.3);

  // Opening during a run: stopped at the opening step, 0.15 s into the swing.
  tapFront(washer_);
  advance(0.5);
  ASSERT_TRUE(washer_->running());
  ASSERT_TRUE(washer_->drumShown());
  auto freshClicks = [] {
    size_t n = 0;
    for (auto& v : playing("sfx26116096")) n += v.position < 0.1;
    return n;
  };
  tap(door(washer_));
  advance(0.1);
  EXPECT_TRUE(washer_->running());
  EXPECT_FALSE(playing("sfx26116097").empty());
  advance(0.06);
  EXPECT_FALSE(washer_->running());
  EXPECT_TRUE(playing("sfx26116097").empty());
  EXPECT_EQ(freshClicks(), 1u);
  EXPECT_FALSE(washer_->drumShown());
  for (auto* c : clothesIn(washer_)) EXPECT_TRUE(c->isVisible());
  advance(0.6);
  EXPECT_FLOAT_EQ(knob(washer_)->rotation(), -90.f);
  EXPECT_EQ(washer_->_nums[2]->opacity(), 0);  // blinked out
  // Each burst goes when it has finished.
  advance(2);
  EXPECT_EQ(childOf<eng::ParticleSystem>(washer_), nullptr);
}

TEST_F(LaundryTest, ClosingShowsTheDrumOnlyWithClothesInside) {
  ASSERT_TRUE(openLaundry());
  swingDoor(dryer_);
  auto inside = clothesIn(dryer_);
  // The topmost first: each lies over the one below.
  for (auto it = inside.rbegin(); it != inside.rend(); ++it)
    ASSERT_TRUE(dropAt(*it, root()->convertToWorldSpace({kLaundryX + 250, 120})));
  advance(0.1);
  ASSERT_EQ(dryer_->clothNum(), 0);
  swingDoor(dryer_);
  EXPECT_FALSE(dryer_->drumShown());
  swingDoor(dryer_);
  dropInto(makeClothes({kLaundryX + 200, 100}), dryer_);
  swingDoor(dryer_);
  EXPECT_TRUE(dryer_->drumShown());
  // Taken out and put back: the freed slot is filled again.
  EXPECT_EQ(clothesIn(dryer_)[0]->_basketIndex, 1);
}

TEST_F(LaundryTest, TenDoorCyclesLeaveTheShutDoorWhereItWasBuilt) {
  ASSERT_TRUE(openLaundry());
  S_laundryDoor* d = door(washer_);
  const Vec2 built = d->position();
  const Vec2 anchor = d->anchorPoint();
  for (int i = 0; i < 10; ++i) {
    swingDoor(washer_);
    EXPECT_NEAR(d->position().x, built.x + 10, 1e-4);
    EXPECT_FLOAT_EQ(d->anchorPoint().x, 1);
    swingDoor(washer_);
  }
  EXPECT_NEAR(d->position().x, built.x, 1e-4);
  EXPECT_NEAR(d->position().y, built.y, 1e-4);
  EXPECT_EQ(d->anchorPoint(), anchor);
  EXPECT_FLOAT_EQ(d->scaleX(), 1);
  EXPECT_FLOAT_EQ(d->skewY(), 0);
  // Left open, the saved entry still holds the shut door.
  swingDoor(washer_);
  EXPECT_EQ(d->_myInfo->params.point("position"), built);
  EXPECT_EQ(d->_myInfo->params.point("anchor"), Vec2(0, 0.5f));
}

TEST_F(LaundryTest, RebuiltWithTheDoorOpenAndAMachineRunning) {
  ASSERT_TRUE(openLaundry());
  swingDoor(washer_);
  tapFront(dryer_);
  advance(5);
  // Leaving writes both states; the floor built again has the door open, silently.
  openAt(1, 600);
  EXPECT_EQ(entryOf(2, "S_washer")->params.integer("doorStatus"), 2);
  EXPECT_EQ(entryOf(2, "S_dryer")->params.integer("dryStatus"), 1);
  EXPECT_EQ(entryOf(2, "S_washer_door")->params.point("position"), Vec2(32.3f, 101.9f));
  ASSERT_TRUE(openLaundry());
  EXPECT_EQ(washer_->_doorStatus, 2);
  EXPECT_FALSE(washer_->drumShown());
  EXPECT_EQ(childOf<eng::ParticleSystem>(washer_), nullptr);  // no burst
  EXPECT_TRUE(playing("sfx26116095").empty());
  EXPECT_NEAR(door(washer_)->position().x, 32.3f + 10, 1e-4);
  // A fresh 20 s run, with one running sound.
  EXPECT_TRUE(dryer_->running());
  EXPECT_GE(dryer_->seconds(), 19);
  EXPECT_EQ(playing("sfx26116098").size(), 1u);
  EXPECT_TRUE(washer_->shaking());
  EXPECT_FLOAT_EQ(knob(dryer_)->rotation(), 0);
  // Nothing plays on across a floor change.
  openAt(1, 600);
  EXPECT_TRUE(playing("sfx26116098").empty());
}

// The door swings open for 0.15 s before the run stops; a floor left (or the house closed) in
// that moment writes what the swing was going to do: open, stopped. The monkey found the
// machine written open and running, reported and stopped at the next build.
TEST_F(LaundryTest, LeftWhileTheDoorSwingsOpenOnARunIsWrittenStopped) {
  for (bool dryer : {false, true}) {
    SCOPED_TRACE(dryer ? "dryer" : "washer");
    ASSERT_TRUE(openLaundry(true));
    S_laundryMachine* m = dryer ? static_cast<S_laundryMachine*>(dryer_) : washer_;
    tapFront(m);
    advance(0.5);
    ASSERT_TRUE(m->running());
    tap(door(m));
    advance(0.05);
    ASSERT_TRUE(m->running());  // the swing has not reached its stop yet
    openAt(1, 600);
    const char* kind = dryer ? "S_dryer" : "S_washer";
    EXPECT_EQ(entryOf(2, kind)->params.integer("doorStatus"), 2);
    EXPECT_EQ(entryOf(2, kind)->params.integer(dryer ? "dryStatus" : "washStatus"), 2);
    errors.clear();
    ASSERT_TRUE(openLaundry());
    m = dryer ? static_cast<S_laundryMachine*>(dryer_) : washer_;
    EXPECT_FALSE(reported("with the door open"));
    EXPECT_EQ(m->_doorStatus, 2);
    EXPECT_FALSE(m->running());
  }
}

TEST_F(LaundryTest, BadEntriesAreReportedAndDefaulted) {
  auto* washer = entryOf(2, "S_washer");
  washer->params.set("doorStatus", 5);
  washer->params.set("washStatus", "on");
  // The dryer loses its knob and says it runs with its door open; the washer gets too many
  // clothes.
  auto* dryer = entryOf(2, "S_dryer");
  dryer->params.set("doorStatus", 2);
  dryer->params.set("dryStatus", 1);
  std::erase_if(dryer->child, [](const zk::EntryPtr& e) { return e->node == "S_dryer_button"; });
  for (int i = 0; i < 6; ++i)
    washer->child.push_back(zk::LayoutEntry::make("D_clothes", {{"position", {98.7, 120}}, {"tag", 60 + i}}));
  ASSERT_TRUE(openLaundry());
  EXPECT_TRUE(reported("S_washer: doorStatus 5 is not 1 or 2; 1 used"));
  EXPECT_TRUE(reported("S_washer: washStatus \"on\" is not 1 or 2; 2 used"));
  EXPECT_TRUE(reported("S_dryer: no knob"));
  EXPECT_TRUE(reported("S_dryer: dryStatus 1 with the door open; stopped"));
  EXPECT_FALSE(dryer_->running());
  EXPECT_TRUE(playing("sfx26116096").empty());  // no click at build
  swingDoor(dryer_);
  ASSERT_EQ(dryer_->_doorStatus, 1);
  EXPECT_TRUE(reported("S_washer: 8 clothes inside"));
  EXPECT_EQ(washer_->_doorStatus, 1);
  EXPECT_FALSE(washer_->running());
  EXPECT_EQ(clothesIn(washer_).size(), 8u);  // nothing lost
  // Without its knob the dryer's lock is released at once.
  tapFront(dryer_);
  EXPECT_TRUE(dryer_->running());
  EXPECT_FALSE(dryer_->_touchTag);
  tapFront(dryer_);
  EXPECT_FALSE(dryer_->running());
}

TEST_F(LaundryTest, AMachineWithoutItsPartnerShakesAlone) {
  std::erase_if(floorList(2), [](const zk::EntryPtr& e) { return e->node == "S_dryer"; });
  zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
  openAt(2, kLaundryX);
  auto* w = firstOf<S_washer>();
  ASSERT_NE(w, nullptr);
  tapFront(w);
  EXPECT_TRUE(w->shaking());
  advance(0.3);
  tapFront(w);
  advance(0.01);
  EXPECT_FALSE(w->shaking());
  EXPECT_FLOAT_EQ(w->rotation(), 0);
}

}  // namespace

// --- Hangers and the garment steamer -----------------------------------------------------------

namespace {

using lavira::S_hanger;
using lavira::S_hanging_machine;

constexpr float kSteamerX = 871;

class HangingTest : public LaundryTest {
 protected:
  // Two hangers of their own high on a wall (no wardrobe about them), one holding clothes, and
  // the floor opened around them.
  void openHangers() {
    floorList(2).push_back(zk::LayoutEntry::make("S_hanger", {{"position", {1300, 640}}, {"name", "emptyHanger"}}));
    floorList(2).push_back(zk::LayoutEntry::make(
        "S_hanger", {{"position", {1400, 640}}, {"name", "fullHanger"}},
        {zk::LayoutEntry::make("D_clothes", {{"position", {22.9, 18}}, {"tag", 70}, {"z", 1}, {"name", "hung"}})}));
    zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
    openAt(2, 1350);
    empty_ = named<S_hanger>("emptyHanger");
    full_ = named<S_hanger>("fullHanger");
    // Small enough to leave the full hanger's hook free for a finger.
    if (auto* hung = named<zk::DynamicNode>("hung")) hung->setContentSize({10, 10});
  }
  S_hanging_machine* openSteamer() {
    zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
    openAt(2, kSteamerX);
    return firstOf<S_hanging_machine>();
  }
  // A finger goes down on the steamer at a point of its own space, away from its clothes.
  void grab(S_hanging_machine* s, Vec2 local = {80, 40}) {
    eng::touches().began(3, s->convertToWorldSpace(local));
    eng::engine().step();
  }
  // Grabs and waits out the squash, so its space is its own again.
  void grabStill(S_hanging_machine* s) {
    grab(s);
    advance(0.2);
  }
  void moveTo(S_hanging_machine* s, Vec2 local) {
    eng::touches().moved(3, s->convertToWorldSpace(local));
    eng::engine().step();
  }
  void letGo(S_hanging_machine* s) {
    eng::touches().ended(3, s->convertToWorldSpace({80, 40}));
    eng::engine().step();
  }
  // Picks a node up and lets go with its top centre at a world point.
  void releaseTopAt(zk::DynamicNode* node, Vec2 world) {
    ASSERT_TRUE(pickUp(node));
    release(node, node->dropPoint() + (world - node->topCentreWorld()));
    eng::engine().step();
  }
  S_hanger* empty_ = nullptr;
  S_hanger* full_ = nullptr;
};

TEST_F(HangingTest, TapsRattleHangersAndSwingOnlyAnEmptyOne) {
  openHangers();
  ASSERT_NE(empty_, nullptr);
  ASSERT_NE(full_, nullptr);
  EXPECT_EQ(empty_->anchorPoint(), Vec2(0.5f, 1));
  EXPECT_TRUE(full_->_ignoreDetect);  // holds its clothes since the entry transition
  EXPECT_EQ(full_->sceneState(), zk::Json({{"holds", "D_clothes#70"}}));
  tap(empty_);
  advance(0.1);
  EXPECT_EQ(playing("sfx26101003").size(), 1u);
  EXPECT_NE(empty_->rotation(), 0);
  advance(1.5);
  EXPECT_FLOAT_EQ(empty_->rotation(), 0);  // settles where it was
  tap(full_, full_->convertToWorldSpace({5, 25}));  // beside its clothes
  advance(0.1);
  EXPECT_FALSE(playing("sfx26101003").empty());
  EXPECT_FLOAT_EQ(full_->rotation(), 0);
}

TEST_F(HangingTest, ClothesReleasedNearAFreeHangerHangThemselvesAndOthersAreFoldedAndRefused) {
  openHangers();
  ASSERT_NE(empty_, nullptr);
  auto* shirt = makeClothes({1250, 250});
  shirt->setNodeStatus(2);
  // Near the full hanger's point: it holds one already, so the shirt falls to the floor.
  releaseTopAt(shirt, full_->clothesPointWorld() + Vec2{10, 0});
  EXPECT_EQ(shirt->parent(), root());
  shirt->placeFloor(Vec2{1250, 250});
  // Near the free one: it hangs there, spread out, and is saved there.
  releaseTopAt(shirt, empty_->clothesPointWorld() + Vec2{30, -40});
  ASSERT_EQ(shirt->parent(), empty_);
  advance(0.3);
  EXPECT_EQ(shirt->position(), Vec2(22.9f, 18));
  EXPECT_EQ(shirt->localZOrder(), 1);
  EXPECT_EQ(shirt->_status, 1);
  EXPECT_TRUE(empty_->_ignoreDetect);
  EXPECT_TRUE(savedOn(shirt, empty_));
  EXPECT_FALSE(playing("sfx26102045").empty());

  // Taken off: the hanger takes drops again and swings.
  ASSERT_TRUE(pickUp(shirt));
  EXPECT_FALSE(empty_->_ignoreDetect);
  EXPECT_FALSE(shirt->_ignoreDetect);
  eng::engine().step();
  EXPECT_NE(empty_->rotation(), 0);
  release(shirt, root()->convertToWorldSpace({1350, 120}));
  advance(1.5);

  // Dropped on the hanger with its top far above the point: folded and refused.
  auto* coat = makeItem("D_clothes", 40, 160, {1250, 250});
  ASSERT_TRUE(dropAt(coat, empty_->convertToWorldSpace({22.9f, 5})));
  eng::engine().step();
  EXPECT_NE(coat->parent(), empty_);
  EXPECT_EQ(coat->_status, 2);
  EXPECT_EQ(coat->_myInfo->params.integer("status"), 2);
}

TEST_F(HangingTest, TheNozzleStaysOnItsHoseAboveItsBase) {
  S_hanging_machine* s = openSteamer();
  ASSERT_NE(s, nullptr);
  const Vec2 base = s->_part->position();
  struct Row {
    const char* what;
    Vec2 finger;                 // in the steamer's space
    std::optional<Vec2> nozzle;  // none: where it was
  };
  const Row rows[] = {
      {"near: the finger + 20 up", base + Vec2{30, 60}, base + Vec2{30, 80}},
      {"far: on the circle, the finger's way", base + Vec2{300, 380}, base + Vec2{300, 400} * (150 / Vec2{300, 400}.length())},
      {"below, near: at the base's height", base + Vec2{40, -100}, base + Vec2{40, 0}},
      {"below, far: along the base's height", base + Vec2{-200, -300}, base + Vec2{-150, 0}},
      {"straight below, far: keeps its place", base + Vec2{0, -400}, std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    grabStill(s);
    moveTo(s, {60, 200});
    const Vec2 before = s->_nozzle->position();
    moveTo(s, r.finger);
    const Vec2 got = s->_nozzle->position();
    const Vec2 want = r.nozzle ? *r.nozzle : before;
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_LE(got.distance(base), 150 + 1e-3);
    EXPECT_GE(got.y, base.y - 1e-3);
    letGo(s);
    advance(0.5);
  }
}

TEST_F(HangingTest, HoldingSteamsAndLettingGoPlaysTheTailAndSpringsBack) {
  S_hanging_machine* s = openSteamer();
  ASSERT_NE(s, nullptr);
  const float rootX = root()->position().x;
  const size_t kids = s->children().size();
  grabStill(s);
  EXPECT_TRUE(s->working());
  ASSERT_NE(s->_particle, nullptr);
  EXPECT_TRUE(s->_particle->isActive());
  moveTo(s, {150, 200});
  moveTo(s, {20, 220});
  EXPECT_FLOAT_EQ(root()->position().x, rootX);  // the held finger does not scroll the floor
  advance(1);
  EXPECT_EQ(s->children().size(), kids);  // the hose is redrawn in place
  EXPECT_EQ(s->_nozzle->children().size(), 2u);  // the two steam effects
  EXPECT_EQ(s->_drawNode->shapeCount(), 1u);
  ASSERT_TRUE(s->_workSnd.playing());
  letGo(s);
  EXPECT_FALSE(s->working());
  EXPECT_FALSE(s->_particle->isActive());
  EXPECT_FALSE(s->_particle2->isActive());
  ASSERT_TRUE(s->_workSnd.position());
  EXPECT_GE(*s->_workSnd.position(), 4.147 - 1e-6);
  // A touch while springing back is ignored.
  grab(s);
  moveTo(s, {150, 150});
  EXPECT_FALSE(s->working());
  advance(0.35);
  EXPECT_EQ(s->_nozzle->position(), s->_initP);
  EXPECT_FALSE(s->_isTouch);
  EXPECT_FALSE(s->_isBack);
  letGo(s);
  // The tail plays out: no jump back.
  double last = 0;
  while (s->_workSnd.playing()) {
    last = *s->_workSnd.position();
    eng::engine().step();
    if (auto p = s->_workSnd.position()) {
      ASSERT_GE(*p, last);
    }
  }

  // Let go within 0.1 s: the effect plays on to its end with no loop.
  grab(s);
  letGo(s);
  ASSERT_TRUE(s->_workSnd.position());
  EXPECT_LT(*s->_workSnd.position(), 0.1);
  advance(4.2);
  ASSERT_TRUE(s->_workSnd.position());
  EXPECT_GT(*s->_workSnd.position(), 4.147);
  advance(1.5);
  EXPECT_FALSE(s->_workSnd.playing());
}

TEST_F(HangingTest, ACancelledTouchOrLeavingTheFloorEndsTheWork) {
  S_hanging_machine* s = openSteamer();
  ASSERT_NE(s, nullptr);
  grab(s);
  moveTo(s, {150, 200});
  eng::touches().cancelled(3);
  eng::engine().step();
  EXPECT_TRUE(s->_isBack);
  advance(0.5);
  EXPECT_FALSE(s->_isTouch);

  grab(s);
  advance(0.5);
  openAt(1, 600);
  EXPECT_TRUE(playing("sfx26102011").empty());
  s = openSteamer();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->_nozzle->position(), s->_initP);
  grab(s);
  EXPECT_TRUE(s->working());  // the next build takes a finger at once
}

TEST_F(HangingTest, ClothesHangOnTheSteamerOnlyWhileItMayTakeThem) {
  S_hanging_machine* s = openSteamer();
  ASSERT_NE(s, nullptr);
  auto held = s->_clothNode.lock();
  ASSERT_NE(held, nullptr);
  // Built: its top centre on the clothes point.
  EXPECT_NEAR(s->convertToNodeSpace(held->topCentreWorld()).x, 52, 1e-3);
  EXPECT_NEAR(s->convertToNodeSpace(held->topCentreWorld()).y, 284.7, 1e-3);

  auto* shirt = makeClothes({kLaundryX + 200, 100});
  const Vec2 point = s->clothesPointWorld();
  shirt->setNodeStatus(1);
  struct Row {
    const char* what;
    Vec2 top;  // the shirt's top centre, world
    int status;
    bool occupied;
    bool can;
  };
  const Row rows[] = {
      {"spread, near, free", point + Vec2{20, 30}, 1, false, true},
      {"folded", point + Vec2{20, 30}, 2, false, false},
      {"farther than 70", point + Vec2{60, 40}, 1, false, false},
      {"another one hangs there", point + Vec2{20, 30}, 1, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    shirt->setNodeStatus(r.status);
    shirt->setPosition(shirt->position() + root()->convertToNodeSpace(r.top) - root()->convertToNodeSpace(shirt->topCentreWorld()));
    if (!r.occupied) held->removeFromParent(false);
    EXPECT_EQ(s->canPlaceClothes(shirt), r.can);
    if (!r.occupied) s->addChild(held, 1);
  }
  // The one hanging there may hang there.
  EXPECT_TRUE(s->canPlaceClothes(held.get()));

  // Released near the point while the steamer is taken: it falls; once free, it hangs.
  releaseTopAt(shirt, point + Vec2{10, 20});
  EXPECT_EQ(shirt->parent(), root());
  EXPECT_EQ(shirt->_status, 2);  // the steamer it fell on folded it
  shirt->placeFloor(Vec2{790, 100});  // between the washer and the steamer
  shirt->setNodeStatus(1);
  ASSERT_TRUE(dropAt(held.get(), root()->convertToWorldSpace({kSteamerX + 250, 120})));
  advance(0.1);
  EXPECT_EQ(s->sceneState()["holds"], false);
  releaseTopAt(shirt, point + Vec2{10, 20});
  ASSERT_EQ(shirt->parent(), s);
  EXPECT_FLOAT_EQ(shirt->scale(), 1.5f);
  EXPECT_NEAR(s->convertToNodeSpace(shirt->topCentreWorld()).y, 284.7, 1e-3);
  EXPECT_TRUE(savedOn(shirt, s));
  EXPECT_EQ(s->sceneState()["holds"], true);

  // Dropped on the steamer (its top far from the point): folded, on the floor.
  auto* coat = makeItem("D_clothes", 40, 40, {kLaundryX + 200, 100});
  coat->setNodeStatus(1);
  ASSERT_TRUE(dropAt(coat, s->convertToWorldSpace({52, 20})));
  eng::engine().step();
  EXPECT_EQ(coat->parent(), root());
  EXPECT_EQ(coat->_status, 2);
}

}  // namespace
