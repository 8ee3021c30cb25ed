// The main-layer registry: when the fields that objects set can be read, the fields of a new
// entry, the soil list across floor changes, and the partner helper.
#include "house_shell_fixture.h"

namespace {

using houseshell::HouseShellTest;
using houseshell::ScopedKind;
using lavira::Main;

// What a reader of the registry saw, by the moment it looked.
std::map<std::string, std::vector<std::string>>& seen() {
  // Created on the first call and kept for the whole process, so entries outlive a test unless
  // SetUp clears them.
  static std::map<std::string, std::vector<std::string>> s;
  return s;
}

// Names come out in the fixed order of the checks below, not in order of registration, with "50"
// last. Expected lists must follow that order because vectors compare element by element.
std::vector<std::string> fieldsSet(const Main& m) {
  std::vector<std::string> out;
  auto note = [&](const char* name, const std::weak_ptr<zk::StaticNode>& w) {
    if (Main::partner(w)) out.push_back(name);
  };
  note("_bathtub", m._bathtub);
  note("_shower", m._shower);
  note("_tv", m._tv);
  note("_tvCabinetDrawer", m._tvCabinetDrawer);
  note("_kitchenSink", m._kitchenSink);
  note("_safeBox", m._safeBox);
  // The count check comes first because at() throws for a missing key, and operator[] cannot be
  // used on a const map.
  if (m._roleStaticNode.count(50) && m._roleStaticNode.at(50).lock()) out.push_back("50");
  return out;
}

// Reads the registry when it is built, and when its floor is complete.
class S_reader : public zk::StaticNode {
 public:
  // The key is built from _name, which the base constructor has already filled in. Each reader
  // overwrites layerAtBuild, so it ends up holding what the last one built saw.
  explicit S_reader(zk::EntryPtr e) : StaticNode(std::move(e)) {
    auto* m = Main::current();
    layerAtBuild = m;
    if (m) seen()[_name + ":ctor"] = fieldsSet(*m);
  }
  void initData() override {
    if (auto* m = Main::current()) seen()[_name + ":initData"] = fieldsSet(*m);
  }
  static inline Main* layerAtBuild = nullptr;
};

// Setters, at the moments their kinds set their fields.
// A holder registers "in its constructor": a weak handle exists only once the object is owned,
// so it does so in onRender, which follows the constructor before anything else is built.
class S_stairs : public zk::StaticNode {
 public:
  using StaticNode::StaticNode;
  void onRender() override {
    StaticNode::onRender();
    if (auto* m = Main::current()) m->_roleStaticNode[50] = Main::weakOf<zk::StaticNode>(this);
  }
};
class S_bathtub : public zk::StaticNode {  // loadOther
 public:
  using StaticNode::StaticNode;
  // Runs before the children are built, so bathChild already finds _bathtub in its constructor.
  void loadOther() override {
    if (auto* m = Main::current()) m->_bathtub = Main::weakOf<zk::StaticNode>(this);
  }
};
class S_shower : public zk::StaticNode {  // initData
 public:
  using StaticNode::StaticNode;
  // Runs after the children are built but before the next sibling, so showerChild misses _shower
  // while the reader named last finds it.
  void initData() override {
    if (auto* m = Main::current()) m->_shower = Main::weakOf<zk::StaticNode>(this);
  }
};
// The four that register after the entry transition.
template <std::weak_ptr<zk::StaticNode> Main::*Field>
class AfterEntry : public zk::StaticNode {
 public:
  using StaticNode::StaticNode;
  // Field is a pointer to member fixed at compile time, so one template serves four kinds, each
  // writing its own weak handle.
  void onEnterTransitionFinish() override {
    if (auto* m = Main::current()) m->*Field = Main::weakOf<zk::StaticNode>(this);
  }
};
// A soil plot appends itself once its subtree is built.
class S_soil : public zk::StaticNode {
 public:
  using StaticNode::StaticNode;
  void initData() override {
    // Only appends. The count stays right across floors because each entry starts with a new Main
    // whose list is empty.
    if (auto* m = Main::current()) m->_soil.push_back(Main::weakOf<zk::StaticNode>(this));
  }
};

// An empty name is left out of the params altogether rather than stored as an empty text.
zk::EntryPtr entry(const std::string& kind, const std::string& name = "", zk::EntryList child = {}) {
  zk::Json p = {{"position", {400, 300}}};
  if (!name.empty()) p["name"] = name;
  return zk::LayoutEntry::make(kind, p, std::move(child));
}

class RegistryTest : public HouseShellTest {
 protected:
  // Without the clear, a moment recorded by an earlier test could pass for one seen in this test.
  void SetUp() override {
    HouseShellTest::SetUp();
    seen().clear();
    S_reader::layerAtBuild = nullptr;
  }
  // As fixture members, these are constructed before SetUp runs and last until the fixture is
  // destroyed after the test.
  ScopedKind reader{"S_reader", houseshell::factoryOf<S_reader>()};
  ScopedKind stairs{"S_stairs", houseshell::factoryOf<S_stairs>()};
  ScopedKind bathtub{"S_bathtub", houseshell::factoryOf<S_bathtub>()};
  ScopedKind shower{"S_shower", houseshell::factoryOf<S_shower>()};
  ScopedKind tv{"S_tv", houseshell::factoryOf<AfterEntry<&Main::_tv>>()};
  ScopedKind drawer{"S_tvCabinet_drawer", houseshell::factoryOf<AfterEntry<&Main::_tvCabinetDrawer>>()};
  ScopedKind sink{"S_kitchen_sink", houseshell::factoryOf<AfterEntry<&Main::_kitchenSink>>()};
  ScopedKind safe{"S_safeBox", houseshell::factoryOf<AfterEntry<&Main::_safeBox>>()};
  ScopedKind soil{"S_soil", houseshell::factoryOf<S_soil>()};
};

using Names = std::vector<std::string>;

TEST_F(RegistryTest, FieldsExistFromTheMomentTheirSetterRegisters) {
  // List order is build order here: each reader sees just what the entries before it, and its own
  // parent, have registered so far.
  floorList(1) = {
      entry("S_reader", "first"),
      entry("S_stairs", "", {entry("S_reader", "stairsChild")}),
      entry("S_bathtub", "", {entry("S_reader", "bathChild")}),
      entry("S_shower", "", {entry("S_reader", "showerChild")}),
      entry("S_tv"), entry("S_tvCabinet_drawer"), entry("S_kitchen_sink"), entry("S_safeBox"),
      entry("S_reader", "last"),
  };
  lavira::LaviraScene* scene = openFloor(1);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(S_reader::layerAtBuild, scene->getMainLayer()) << "objects are built with their own main layer";

  // The count check matters for expected empty lists: operator[] inserts an empty vector for an
  // unknown moment, which would otherwise equal Names{}.
  auto at = [](const std::string& moment) {
    EXPECT_TRUE(seen().count(moment)) << moment << " never looked";
    return seen()[moment];
  };
  EXPECT_EQ(at("first:ctor"), Names{}) << "the holder table exists, empty, before any object";
  EXPECT_EQ(at("stairsChild:ctor"), Names{"50"});
  EXPECT_EQ(at("bathChild:ctor"), (Names{"_bathtub", "50"}));
  EXPECT_EQ(at("showerChild:ctor"), (Names{"_bathtub", "50"})) << "initData fields wait for the subtree";
  EXPECT_EQ(at("last:ctor"), (Names{"_bathtub", "_shower", "50"}));
  EXPECT_EQ(at("last:initData"), (Names{"_bathtub", "_shower", "50"}))
      << "nothing of the entry transition while the floor builds";

  Main* m = scene->getMainLayer();
  // Stops two fixed steps short of the end of the transition, so the four AfterEntry fields must
  // still be missing.
  eng::engine().advance(zk::SceneManager::kTransitionSeconds - 2 * eng::Engine::kFixedStep);
  EXPECT_EQ(fieldsSet(*m), (Names{"_bathtub", "_shower", "50"}));
  finishTransition();
  EXPECT_EQ(fieldsSet(*m), (Names{"_bathtub", "_shower", "_tv", "_tvCabinetDrawer", "_kitchenSink", "_safeBox", "50"}));
}

TEST_F(RegistryTest, EveryEntryStartsFresh) {
  floorList(1) = {entry("S_bathtub"), entry("S_tv")};
  floorList(2) = {};
  openFloor(1);
  finishTransition();
  Main* first = main();
  // Values unlike a new entry's, so a Main that was reused or copied from would show up in the
  // checks below.
  first->_noTouch = true;
  first->_cakeIndexTb = {3, 4};
  ASSERT_TRUE(Main::partner(first->_bathtub));

  // After this call the old pointer is only compared, never dereferenced.
  first->enterNextFloor(2, true, true);
  Main* m = main();
  ASSERT_NE(m, first);
  EXPECT_FALSE(m->_noTouch);
  EXPECT_EQ(m->_nowIndex, 2);
  EXPECT_TRUE(m->_cakeIndexTb.empty() && m->_cakeTb.empty() && m->_newCakes.empty() && m->_soil.empty());
  // Can be checked at once, since a bathtub registers while the floor builds. A tv registers only
  // after the transition, so its check has to wait for finishTransition.
  EXPECT_EQ(Main::partner(m->_bathtub), nullptr);
  finishTransition();
  EXPECT_EQ(Main::partner(m->_tv), nullptr) << "the other floor's objects are not built";
}

TEST_F(RegistryTest, SoilHoldsOnlyTheShownFloorsPlots) {
  floorList(1) = {entry("S_soil"), entry("S_soil"), entry("S_soil")};
  // A plot nested in another registers too, so this floor counts 2 from a single top-level entry.
  floorList(2) = {entry("S_soil", "", {entry("S_soil")})};
  // Counts handles that still resolve. Comparing this with size() also catches dead handles left
  // in the list.
  auto live = [](const Main& m) {
    size_t n = 0;
    for (auto& w : m._soil)
      if (Main::partner(w)) ++n;
    return n;
  };
  openFloor(1);
  EXPECT_EQ(main()->_soil.size(), 3u);
  // Starting from floor 1, this goes up, back and up again. If plots carried over, the first step
  // would give 3 + 2 = 5 instead of 2.
  for (int floor : {2, 1, 2}) {
    SCOPED_TRACE(floor);
    main()->enterNextFloor(floor, true, true);
    finishTransition();
    const size_t want = floor == 1 ? 3 : 2;
    EXPECT_EQ(main()->_soil.size(), want);
    EXPECT_EQ(live(*main()), want);
  }
}

TEST_F(RegistryTest, PartnerIsNullForMissingDeadOrOtherKinds) {
  floorList(1) = {entry("S_bathtub")};
  openFloor(1);
  finishTransition();
  Main* m = main();
  EXPECT_EQ(Main::partner(m->_locker), nullptr);  // never set
  // This strong reference keeps the bathtub alive past removeFromParent, so the null result after
  // it comes from the removal and not from an expired handle.
  auto bath = Main::partner(m->_bathtub);
  ASSERT_NE(bath, nullptr);
  EXPECT_EQ(Main::partner<S_bathtub>(m->_bathtub).get(), bath.get());
  // The handle is live, but its object is an S_bathtub, so asking for an unrelated kind gives
  // null.
  EXPECT_EQ(Main::partner<S_shower>(m->_bathtub), nullptr);
  bath->removeFromParent();
  EXPECT_EQ(Main::partner(m->_bathtub), nullptr) << "removed from the floor";
  // The test's own reference must go before the expiry check, or it would keep the object alive by
  // itself.
  bath.reset();
  eng::engine().flushRemovals();
  EXPECT_TRUE(m->_bathtub.expired()) << "a field never keeps its object alive";
}

}  // namespace
