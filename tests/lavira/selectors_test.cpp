// Scripted sessions driven through the real Session and the house's resolver: a selector
// reaches the object it names or the command fails with its line; a drag's two ends are found
// together; a finger held across waits; popup targets; and the dump's scene section.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>

#include "floor_change_fixture.h"
#include "program/dump.h"
#include "program/script.h"
#include "program/selectors.h"
#include "program/session.h"
#include "zk/popup.h"

namespace {

using floorchange::FloorChangeTest;

class ScriptedTest : public FloorChangeTest {
 protected:
  // Plays a script to its end on the running house: "" or the session's error.
  std::string play(const std::string& text) {
    auto parsed = lavira::parseScript(text, "s");
    if (!parsed.error.empty()) return parsed.error;
    auto dump = [this](const std::string& file, std::string*) {
      dumps[file] = lavira::sceneDump();
      return true;
    };
    lavira::Session session(parsed.script, lavira::resolveTouchEnds, nullptr, dump, lavira::houseTakesTouches);
    for (int i = 0; i < 60 * 60; ++i) {
      const bool more = session.update();
      skipped = session.skipped();
      if (!session.error().empty()) return session.error();
      if (!more && session.done()) return "";
      eng::engine().step();
    }
    return "the script did not end";
  }

  // A test item on a floor's top level: bottom centre at `at`, drawn at z.
  static void item(int floor, int tag, eng::Vec2 at, int z, float size = 1) {
    floorList(floor).push_back(zk::LayoutEntry::make(
        "D_toy", {{"tag", tag}, {"position", {at.x, at.y}}, {"anchor", {0.5, 0}}, {"z", z}, {"size", size}}));
  }
  // A plain fixed object drawn over the test items (a 64-unit square picture): a kind that has
  // no class, so it takes no drops.
  static void cover(int floor, int tag, eng::Vec2 at, int z) {
    floorList(floor).push_back(
        zk::LayoutEntry::make("S_plain_cover", {{"tag", tag}, {"position", {at.x, at.y}}, {"anchor", {0.5, 0}}, {"z", z}}));
  }

  // The scene section's entry for an item or character.
  static nlohmann::json itemOf(const nlohmann::json& scene, int tag) {
    for (auto& i : scene["items"])
      if (i["kind"] == "D_toy" && i["tag"] == tag) return i;
    return nullptr;
  }

  std::map<std::string, nlohmann::json> dumps;
  std::vector<std::string> skipped;  // the last play's skipped commands
};

// --- Selectors on both floors ------------------------------------------------------------------

struct SelectorCase {
  const char* name;
  int floor;
  std::string script;
  int moved;          // tag of the item that must have moved; 0 for none
  float toX;          // where its box's middle ends up (floor units)
  std::string error;  // the run's error, "" for none
  std::vector<std::string> skipped;  // the `try` commands skipped
};

class Selectors : public ScriptedTest, public ::testing::WithParamInterface<SelectorCase> {};

TEST_P(Selectors, ReachTheNamedObjectOrFailWithTheLine) {
  const SelectorCase& c = GetParam();
  const int f = c.floor;
  // The upper floor's makeup chair and the ground floor's small counter with its cupboards stand
  // where the toys are dropped, and would take them.
  auto& list = floorList(f);
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const zk::EntryPtr& e) { return e->node == "S_chair" || e->node == "S_desk2"; }),
             list.end());
  // Overlapping items: 92 lies over the middle of 91.
  item(f, 91, {900, 300}, 5001);
  item(f, 92, {930, 300}, 5002);
  // Low on the floor: under the character bar while it is in the middle of the screen.
  item(f, 93, {1000, 10}, 5003);
  // Half under a fixed object's picture, and one wholly under it.
  cover(f, 77, {1200, 300}, 6000);
  item(f, 94, {1180, 270}, 5004);
  item(f, 95, {1200, 310}, 5005, 0.5f);
  // Far along the floor.
  item(f, 96, {3000, 300}, 5006);
  openAt(f, 1000);
  ASSERT_TRUE(main() && main()->revealed());

  std::map<int, nlohmann::json> before;
  const nlohmann::json scene0 = lavira::sceneDump();
  for (int tag = 91; tag <= 96; ++tag) before[tag] = itemOf(scene0, tag)["box"];

  EXPECT_EQ(play(c.script), c.error);
  EXPECT_EQ(skipped, c.skipped);

  const nlohmann::json scene = lavira::sceneDump();
  for (int tag = 91; tag <= 96; ++tag) {
    const nlohmann::json box = itemOf(scene, tag)["box"];
    if (tag == c.moved) {
      // Held where it shows, so its middle ends up to one half-width from the finger.
      EXPECT_NEAR(box[0].get<double>() + 32, c.toX, 32) << tag;
      EXPECT_EQ(itemOf(scene, tag)["parent"], "floor");
    } else {
      EXPECT_EQ(box, before[tag]) << tag << " was moved";
    }
  }
}

std::vector<SelectorCase> selectorCases() {
  std::vector<SelectorCase> out;
  for (int f : {1, 2}) {
    auto add = [&](const char* name, std::string script, int moved, float toX, std::string error,
                   std::vector<std::string> skipped = {}) {
      out.push_back({name, f, std::move(script), moved, toX, std::move(error), std::move(skipped)});
    };
    add("covered", "drag D_toy#91 @1050,300\nwait 0.5\n", 91, 1050, "");
    add("coverOnTop", "drag D_toy#92 @1050,300\nwait 0.5\n", 92, 1050, "");
    add("underTheBar", "drag D_toy#93 @1100,300\nwait 0.5\n", 93, 1100, "");
    add("underAPicture", "drag D_toy#94 @1000,300\nwait 0.5\n", 94, 1000, "");
    add("offScreen", "wait 0.1\ndrag D_toy#96 @3100,300\nwait 0.5\n", 96, 3100, "");
    add("farApart", "wait 0.1\ndrag D_toy#91 @3000,300\n", 0, 0,
        "s:2: the two ends cannot be on the screen together: D_toy#91 and @3000,300");
    add("nothingTouchable", "tap D_toy#95\n", 0, 0,
        "s:1: D_toy#95: nothing of it can be touched (covered by what lies over it)");
    add("namesNothing", "drag D_toy#97 @1000,300\n", 0, 0, "s:1: D_toy#97: names nothing on this floor");
    // A held finger pins the floor: the second end must already be on the screen. The failed run
    // lifts the finger, and what it held falls where it was.
    add("heldFingerDoesNotScroll", "press D_toy#91\nmove @3000,300\nrelease\n", 91, 900,
        "s:2: @3000,300: nothing of it can be touched (off the screen; the floor does not scroll while a finger is held)");
    add("pressMoveRelease", "press D_toy#91\nwait 0.5\nmove @1050,300\nmove @1100,300 0.2\nrelease\nwait 0.5\n", 91, 1100, "");
    // "try": what cannot be played is skipped and the script goes on; the rest plays as usual.
    add("skippedThenPlayed", "try drag D_toy#97 @1000,300\ntry tap D_toy#95\ndrag D_toy#91 @1050,300\nwait 0.5\n", 91,
        1050, "",
        {"s:1: D_toy#97: names nothing on this floor",
         "s:2: D_toy#95: nothing of it can be touched (covered by what lies over it)"});
    add("skippedFarApart", "wait 0.1\ntry drag D_toy#91 @3000,300\ntry drag D_toy#92 @1050,300\nwait 0.5\n", 92, 1050,
        "", {"s:2: the two ends cannot be on the screen together: D_toy#91 and @3000,300"});
    // A skipped move lifts the held finger as a failed run does; that finger's later moves and
    // release are skipped, or end the run when not written "try".
    add("skippedMoveLiftsTheFinger", "press D_toy#91\ntry move @3000,300\ntry move @1100,300\ntry release\nwait 0.5\n",
        91, 900, "",
        {"s:2: @3000,300: nothing of it can be touched (off the screen; the floor does not scroll while a finger is held)",
         "s:3: the finger was lifted when line 2 was skipped", "s:4: the finger was lifted when line 2 was skipped"});
    add("skippedPressThenPlainMove", "try press D_toy#95\nmove @1000,300\nrelease\n", 0, 0,
        "s:2: the finger was lifted when line 1 was skipped",
        {"s:1: D_toy#95: nothing of it can be touched (covered by what lies over it)"});
    add("pressAfterASkippedOne", "try press D_toy#97\ntry release\npress D_toy#92\nmove @1100,300\nrelease\nwait 0.5\n",
        92, 1100, "", {"s:1: D_toy#97: names nothing on this floor", "s:2: the finger was lifted when line 1 was skipped"});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(BothFloors, Selectors, ::testing::ValuesIn(selectorCases()),
                         [](const auto& param) {
                           return std::string(param.param.name) + "Floor" + std::to_string(param.param.floor);
                         });

// Skipped commands leave the house as they found it: the floor scrolled back where it was while
// their ends were looked for, nothing moved, no finger down.
TEST_F(ScriptedTest, SkippedCommandsLeaveTheHouseAsTheyFoundIt) {
  item(2, 91, {900, 300}, 5001);
  item(2, 96, {3000, 300}, 5006);
  openAt(2, 1000);
  ASSERT_EQ(play("wait 0.5\n"), "");
  const float scroll = main()->_bg->position().x;
  const nlohmann::json before = lavira::sceneDump();
  ASSERT_EQ(play("try drag D_toy#91 @3000,300\ntry tap D_toy#97\ntry tap popup:close\n"), "");
  EXPECT_EQ(skipped.size(), 3u);
  EXPECT_EQ(main()->_bg->position().x, scroll);
  EXPECT_EQ(lavira::sceneDump(), before);
  EXPECT_TRUE(lavira::houseTakesTouches());
}

// A character behind a fixed object is taken by what shows of it.
TEST_F(ScriptedTest, ACharacterBehindAnObjectIsTakenWhereItShows) {
  addRole(2, "child", "kid", {1400, 300});
  floorList(2).back()->params.set("z", 5000);
  cover(2, 78, {1400, 290}, 6000);
  openAt(2, 1400);
  EXPECT_EQ(play("drag role:child @1100,300\nwait 0.5\n"), "");
  const nlohmann::json roles = lavira::sceneDump()["roles"];
  ASSERT_EQ(roles.size(), 1u);
  EXPECT_NEAR(roles[0]["box"][0].get<double>() + roles[0]["box"][2].get<double>() / 2, 1100, 2);
}

// The first command waits until the house takes touches: a character comes from the bar.
TEST_F(ScriptedTest, TheFirstCommandWaitsForTheHouse) {
  ASSERT_TRUE(open({{"nowIndex", 2}}));
  EXPECT_FALSE(lavira::houseTakesTouches());
  EXPECT_EQ(play("drag bar:child @1500,200\n"), "");
  EXPECT_TRUE(lavira::houseTakesTouches());
  EXPECT_EQ(lavira::sceneDump()["roles"].size(), 1u);
}

// A floor change moves the floor itself: while it runs, selectors scroll nothing.
TEST_F(ScriptedTest, NothingScrollsTheFloorWhileItChanges) {
  item(1, 96, {3500, 300}, 5006);
  addRole(1, "adult", "climber", {2300, 250});
  openAt(1, 2300);
  EXPECT_EQ(play("drag role:adult @2480,331\nwait 1\ntap D_toy#96\n"),
            "s:3: D_toy#96: nothing of it can be touched (off the screen; the floor does not scroll while touches are locked)");
  advance(4);
  settle();
  ASSERT_TRUE(main());
  EXPECT_EQ(main()->_nowIndex, 2);
}

// --- Popups --------------------------------------------------------------------------------------

class TestPopup : public zk::BasePopup {
 public:
  TestPopup() : BasePopup("common/popup/frame.png") {}
  void onRender() override {
    BasePopup::onRender();
    loadButton();
  }
  std::string popupKind() const override { return "TestPopup"; }
  zk::Json popupState() const override { return {{"answer", 42}}; }
};

struct PopupCase {
  const char* name;
  bool open;
  std::string script, error;
  const char* phase;  // the popup's phase afterwards; null: none there
};

class Popups : public ScriptedTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(Popups, TargetsComeFromTheOpenPopup) {
  const PopupCase& c = GetParam();
  item(2, 91, {1000, 300}, 5001);
  openAt(2, 1000);
  if (c.open) {
    zk::BasePopup::create<TestPopup>()->enter();
    advance(zk::BasePopup::kOpenSeconds + 0.1);
  }
  EXPECT_EQ(play(c.script), c.error);
  const nlohmann::json popup = lavira::sceneDump()["popup"];
  if (!c.phase) {
    EXPECT_TRUE(popup.is_null()) << popup;
  } else {
    EXPECT_EQ(popup, (nlohmann::json{{"kind", "TestPopup"}, {"phase", c.phase}, {"state", {{"answer", 42}}}}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Popups,
    ::testing::Values(
        PopupCase{"noPopup", false, "tap popup:close\n", "s:1: popup:close: no popup is open", nullptr},
        PopupCase{"unknownTarget", true, "tap popup:piece\n",
                  "s:1: popup:piece: the open popup TestPopup has no target 'piece'", "open"},
        PopupCase{"houseUnderIt", true, "drag D_toy#91 @1100,300\n",
                  "s:1: D_toy#91: nothing of it can be touched (under the open popup TestPopup)", "open"},
        PopupCase{"tapClose", true, "tap popup:close\nwait 0.05\n", "", "closing"},
        PopupCase{"closed", true, "tap popup:close\nwait 0.5\n", "", nullptr},
        PopupCase{"pressAndRelease", true, "press popup:close\nwait 0.2\nrelease\nwait 0.05\n", "", "closing"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The dump's scene section ---------------------------------------------------------------------

TEST_F(ScriptedTest, SceneShowsADroppedAndAHeldItem) {
  item(2, 96, {3000, 300}, 5006);
  openAt(2, 3000);
  EXPECT_EQ(play("press D_toy#96\nmove @3100,330 0.2\ndump held\nrelease\nwait 0.5\ndump dropped\n"), "");
  const nlohmann::json held = itemOf(dumps["held"], 96), dropped = itemOf(dumps["dropped"], 96);
  EXPECT_EQ(held["parent"], "finger");
  // Uncovered, it is held by its middle.
  EXPECT_NEAR(held["box"][0].get<double>(), 3100 - 32, 2);
  EXPECT_NEAR(held["box"][1].get<double>(), 330 - 32, 2);
  EXPECT_EQ(dropped["parent"], "floor");
  EXPECT_EQ(dropped["kind"], "D_toy");
  ASSERT_EQ(dropped["box"].size(), 4u);
  EXPECT_NEAR(dropped["box"][0].get<double>(), 3100 - 32, 2);
  EXPECT_LE(dropped["box"][1].get<double>(), 330 - 32);  // down onto the walkable floor
  EXPECT_EQ(dropped["box"][2], 64);
  EXPECT_EQ(dumps["dropped"]["floor"], 2);
}

// A character on the ground floor's slide rides it seated; the stairs carry one climbing.
TEST_F(ScriptedTest, SceneShowsASeatedRiderAndTheStairsClimbing) {
  addRole(1, "child", "rider", {4500, 250});
  addRole(1, "adult", "climber", {2300, 250});
  openAt(1, 4500);
  auto objectOf = [](const nlohmann::json& scene, const char* kind, int tag) {
    for (auto& o : scene["objects"])
      if (o["kind"] == kind && o["tag"] == tag) return o;
    return nlohmann::json();
  };
  EXPECT_EQ(objectOf(lavira::sceneDump(), "S_slide", 1)["state"], (nlohmann::json{{"busy", false}}));
  // The character is held by its middle: its bottom lands 75 units below the finger.
  EXPECT_EQ(play("drag role:child @4800,375\nwait 0.3\ndump ride\n"
                 "drag role:adult @2480,331\nwait 0.3\ndump climb\n"),
            "");
  const nlohmann::json ride = dumps["ride"];
  ASSERT_EQ(ride["roles"].size(), 2u);
  EXPECT_EQ(ride["roles"][0]["kind"], "R_child");
  EXPECT_EQ(ride["roles"][0]["pose"], "sit");
  EXPECT_EQ(ride["roles"][0]["parent"], "S_slide#1");
  EXPECT_EQ(ride["roles"][1]["pose"], "stand");
  EXPECT_EQ(ride["roles"][1]["parent"], "floor");
  EXPECT_EQ(objectOf(ride, "S_slide", 1)["state"], (nlohmann::json{{"busy", true}}));
  EXPECT_EQ(objectOf(ride, "S_stairs", 1)["state"], (nlohmann::json{{"busy", false}}));

  const nlohmann::json climb = dumps["climb"];
  EXPECT_EQ(climb["roles"][1]["kind"], "R_adult");
  EXPECT_EQ(climb["roles"][1]["pose"], "walk");
  EXPECT_EQ(climb["roles"][1]["parent"], "S_stairs#1");
  EXPECT_EQ(objectOf(climb, "S_stairs", 1)["state"], (nlohmann::json{{"busy", true}}));
}

}  // namespace
