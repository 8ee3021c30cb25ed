/*
 * Checks the layout data without running a scene: reading typed values from params, parsing entry
 * lists, finding and detaching entries, and writing the running lists as text or JSON. Bad input
 * is expected to fall back to defaults or be skipped with a report, while the good parts around it
 * survive. Most tests use local entries and lists; the one on saved text fills the shared
 * TOLVEN_NOW_UI_CONFIGS and clears it again.
 */
#include <gtest/gtest.h>

#include "zk/layout.h"
#include "zk/scene_object.h"

using namespace zk;

TEST(Layout, ParamsGiveDefaultsForMissingAndIllTyped) {
  Params p(Json::parse(R"({"position": [1.5, 2], "z": "high", "status": 2, "isOpen": true,
                           "anchor": {"x": 0.5, "y": 1}, "pair": [2, 1], "bad": [1, "x"]})"));
  // A point may be written as an array or as an object with x and y.
  EXPECT_EQ(p.point("position"), eng::Vec2(1.5f, 2));
  EXPECT_EQ(p.point("anchor"), eng::Vec2(0.5f, 1));
  EXPECT_EQ(p.number("z", 7), 7);  // ill-typed
  EXPECT_EQ(p.integer("status", 1), 2);
  EXPECT_EQ(p.integer("missing", 1), 1);
  EXPECT_TRUE(p.flag("isOpen"));
  EXPECT_EQ(p.numbers("pair"), (std::vector<double>{2, 1}));
  // One bad element empties the whole result; the good 1 is not returned alone.
  EXPECT_TRUE(p.numbers("bad").empty());
  EXPECT_FALSE(p.optPoint("status"));
}

// An object takes its fields from its entry; a missing or ill-typed one keeps the default.
TEST(Layout, AnObjectReadsItsFieldsFromItsEntry) {
  struct Case {
    const char* params;
    eng::Vec2 position, anchor;
    int z, tag, status;
    float size;
    const char* imgName;
    const char* name;
    bool ignoreTouch;
  };
  // The rows are an empty entry, a fully valid one, one with ill-typed values, and one with near
  // misses. 1e12 is too large for an int and 1e300 for a float, so both give the default, and for
  // the point that includes the valid 2. ignoreTouch takes the number 1 as true but not the text
  // "yes". Keys are case-sensitive: "Z" does not set z.
  const Case cases[] = {
      {R"({})", {0, 0}, {0.5f, 0.5f}, 0, 1, 1, 1, "", "", false},
      {R"({"position": [3, 4], "anchor": {"x": 0, "y": 1}, "z": 7, "tag": 2, "status": 3, "size": 0.5,
           "imgName": "a.png", "name": "lamp", "ignoreTouch": true, "other": 9})",
       {3, 4}, {0, 1}, 7, 2, 3, 0.5f, "a.png", "lamp", true},
      {R"({"position": "here", "anchor": [1], "z": 1e12, "tag": "2", "status": null, "size": [1],
           "imgName": 5, "name": false, "ignoreTouch": 1})",
       {0, 0}, {0.5f, 0.5f}, 0, 1, 1, 1, "", "", true},
      {R"({"ignoreTouch": "yes", "Z": 4, "names": "x", "position": [1e300, 2]})", {0, 0}, {0.5f, 0.5f}, 0, 1, 1, 1, "", "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    SceneObject o(LayoutEntry::make("D_toy", Json::parse(c.params)));
    EXPECT_EQ(o._position, c.position);
    EXPECT_EQ(o._anchor, c.anchor);
    EXPECT_EQ(o._z, c.z);
    EXPECT_EQ(o._tag, c.tag);
    EXPECT_EQ(o._status, c.status);
    EXPECT_EQ(o._size, c.size);
    EXPECT_EQ(o._imgName, c.imgName);
    EXPECT_EQ(o._name, c.name);
    EXPECT_EQ(o._ignoreTouch, c.ignoreTouch);
  }
}

// The saved text keeps each entry's part while the entry is unchanged: after any change it must
// read exactly as a text made afresh.
TEST(Layout, TheSavedTextFollowsEveryChangeOfAnEntry) {
  using Change = void (*)(LayoutEntry&);
  // Some changes are chosen because the values compare equal while their text differs: 1 against
  // 1.0, and 0 against -0. A check by value alone would keep the old text for them.
  const std::pair<const char*, Change> changes[] = {
      {"a new value", [](LayoutEntry& e) { e.params.set("z", 5); }},
      {"an integer written as a float", [](LayoutEntry& e) { e.params.set("z", 1.0); }},
      {"0 written as -0", [](LayoutEntry& e) { e.params.setPoint("position", {-0.0f, 2}); }},
      {"the same values again", [](LayoutEntry& e) { e.params.set("z", 1), e.params.setPoint("position", {0, 2}); }},
      {"a key erased", [](LayoutEntry& e) { e.params.erase("z"); }},
      {"written through raw()", [](LayoutEntry& e) { e.params.raw()["extra"] = "x"; }},
      {"another kind", [](LayoutEntry& e) { e.node = "D_cup"; }},
      {"params replaced", [](LayoutEntry& e) { e.params = Params(Json{{"tag", 4}}); }},
      {"a child's value", [](LayoutEntry& e) { e.child[0]->params.set("status", 2); }},
  };
  for (auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    TOLVEN_NOW_UI_CONFIGS.clear();
    // Made anew for each case, so one change cannot affect the next.
    auto e = LayoutEntry::make("D_toy", {{"z", 1}, {"position", {0.0, 2.0}}}, {LayoutEntry::make("D_ball", {{"status", 1}})});
    TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {e, LayoutEntry::make("S_desk4", {{"tag", 2}})};
    // This first call also makes the kept texts that the change must then outdate.
    const std::string before = runningListsText();
    change(*e);
    const std::string after = runningListsText();
    // Setting savedVersion to 0 on all three entries forces their parts to be written afresh,
    // which gives the text to compare with.
    for (auto* x : {e.get(), e->child[0].get(), TOLVEN_NOW_UI_CONFIGS.list(11, 1)[1].get()}) x->savedVersion = 0;
    EXPECT_EQ(after, runningListsText()) << "kept text out of date";
    // Only writing the same values again may leave the text as it was; this also shows that each
    // other change really reached it.
    EXPECT_EQ(after == before, std::string(what) == "the same values again");
  }
  TOLVEN_NOW_UI_CONFIGS.clear();
}

TEST(Layout, MalformedEntriesAreReportedAndSkipped) {
  std::vector<std::string> errors;
  auto list = LayoutEntry::listFromJson(Json::parse(R"([
      {"node": "S_desk4", "params": {"position": [1, 2]}, "child": [
          {"node": "D_pout"}, 17, {"params": {}}]},
      {"node": "S_window", "child": "not a list"},
      "nonsense",
      {"node": "D_note", "params": 5}])"),
                                        &errors);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->child.size(), 1u);
  EXPECT_EQ(list[1]->node, "S_window");
  EXPECT_TRUE(list[1]->child.empty());
  // The five are the child 17, the child without a node, the child value that is not a list, the
  // bare text, and the params that are a number. The last costs only the params, so D_note stays
  // as the third entry.
  EXPECT_EQ(errors.size(), 5u);
  // Round trip keeps what was good.
  auto again = LayoutEntry::listFromJson(LayoutEntry::listToJson(list), nullptr);
  EXPECT_EQ(LayoutEntry::listToJson(again), LayoutEntry::listToJson(list));
}

TEST(Layout, DetachFindsEntriesAtAnyDepth) {
  auto leaf = LayoutEntry::make("D_toy");
  auto mid = LayoutEntry::make("S_drawer", Json::object(), {leaf});
  auto top = LayoutEntry::make("S_kid_bed", Json::object(), {mid});
  EntryList floor{top, LayoutEntry::make("D_note")};
  EntrySlot s = findEntry(floor, leaf.get());
  // The owner is the entry whose child list holds the leaf, not the top one.
  EXPECT_EQ(s.owner, mid.get());
  EXPECT_EQ(countEntries(floor), 4u);
  EXPECT_TRUE(detachEntry(floor, leaf.get()));
  // The second try finds nothing, as the entry has already left the tree.
  EXPECT_FALSE(detachEntry(floor, leaf.get()));
  // Of the four entries only the leaf is gone; the drawer that held it stays.
  EXPECT_EQ(countEntries(floor), 3u);
}

TEST(Layout, RunningListsRoundTrip) {
  RunningLists lists;
  lists.list(11, 1).push_back(LayoutEntry::make("S_stairs", {{"tag", 1}}));
  lists.list(11, 2).push_back(LayoutEntry::make("S_slide", {{"tag", 2}}));
  RunningLists back;
  std::vector<std::string> errors;
  ASSERT_TRUE(back.fromJson(lists.toJson(), &errors));
  EXPECT_TRUE(errors.empty());
  // Comparing the JSON covers both floors at once, without walking the entries.
  EXPECT_EQ(back.toJson(), lists.toJson());
  EXPECT_EQ(back.list(11, 2)[0]->params.integer("tag"), 2);
}
