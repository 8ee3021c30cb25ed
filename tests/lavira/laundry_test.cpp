// The laundry corner on the upper floor: the washing machine with the dryer on it, their knobs
// and doors, the hangers and the garment steamer, driven by taps, drops and a held finger on the
// virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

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
    zk::V.set({1024, 744});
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

TEST_F(LaundryTest, BadEntriesAreReportedAndDefaulted) {
  auto* washer = entryOf(2, "S_washer");
  washer->params.set("doorStatus", 5);
  washer->params.set("washStatus", "on");
  // The dryer loses its knob, the washer gets too many clothes.
  auto* dryer = entryOf(2, "S_dryer");
  std::erase_if(dryer->child, [](const zk::EntryPtr& e) { return e->node == "S_dryer_button"; });
  for (int i = 0; i < 6; ++i)
    washer->child.push_back(zk::LayoutEntry::make("D_clothes", {{"position", {98.7, 120}}, {"tag", 60 + i}}));
  ASSERT_TRUE(openLaundry());
  EXPECT_TRUE(reported("S_washer: doorStatus 5 is not 1 or 2; 1 used"));
  EXPECT_TRUE(reported("S_washer: washStatus \"on\" is not 1 or 2; 2 used"));
  EXPECT_TRUE(reported("S_dryer: no knob"));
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
  zk::V.set({1024, 744});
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
