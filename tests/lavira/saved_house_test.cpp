// A damaged house.json at start: each problem is reported, the file is kept aside, what can be read
// is kept, and a floor that cannot be used is filled again from its layout table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "com/HouseLists.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "house_files.h"
#include "zk/datadir.h"
#include "zk/layout.h"
#include "zk/services.h"
#include "zk/store.h"

namespace fs = std::filesystem;
using zk::Json;

namespace {

class SavedHouse : public ::testing::Test {
 protected:
  void SetUp() override {
    houseshell::freshServicesWithHouseFiles();
    dir = fs::temp_directory_path() / ("lavira-saved-house-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    zk::setDataDir(dir.string());
    eng::engine().setErrorHook([this](std::string_view m) { errors.emplace_back(m); });
    zk::TOLVEN_NOW_UI_CONFIGS.clear();
    ASSERT_TRUE(lavira::fillFloorFromTable(1));
    ASSERT_TRUE(lavira::fillFloorFromTable(2));
    table1 = zk::LayoutEntry::listToJson(floor(1));
    table2 = zk::LayoutEntry::listToJson(floor(2));
    zk::TOLVEN_NOW_UI_CONFIGS.clear();
  }
  void TearDown() override {
    zk::resetServices();
    fs::remove_all(dir);
  }

  // An empty data folder and no errors, once the repaired house of the round before is written.
  void freshRound() {
    zk::finishWrites();
    fs::remove_all(dir);
    fs::create_directories(dir);
    errors.clear();
  }
  static zk::EntryList& floor(int f) { return zk::TOLVEN_NOW_UI_CONFIGS.list(lavira::kHouseScene, f); }
  static Json mine(const std::string& name) {
    return {{"node", "D_toy"}, {"params", {{"name", name}, {"position", {1200, 150}}}}};
  }
  // What the child made: a toy of their own on each floor, after the tables' entries.
  Json goodDocument() const {
    Json f1 = table1, f2 = table2;
    f1.push_back(mine("mine1"));
    f2.push_back(mine("mine2"));
    return {{"version", 1}, {"floor", 2}, {"lists", {{"11", {{"1", f1}, {"2", f2}}}}}};
  }
  // After the saves still on the worker, which would write over it.
  void writeHouse(const std::string& text) const {
    zk::finishWrites();
    std::ofstream(zk::runningListsPath()) << text;
  }
  int keptAside() const {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().starts_with("house.json.bad-");
    return n;
  }
  static bool holds(const zk::EntryList& list, const std::string& name) {
    for (auto& e : list)
      if (e->params.text("name") == name || holds(e->child, name)) return true;
    return false;
  }
  static zk::LayoutEntry* firstOf(const zk::EntryList& list, const std::string& kind) {
    for (auto& e : list)
      if (e->node == kind) return e.get();
    return nullptr;
  }

  fs::path dir;
  Json table1, table2;
  std::vector<std::string> errors;
};

// Index of the first top-level entry of a kind in a floor's JSON list.
size_t indexOf(const Json& list, const std::string& kind) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]["node"] == kind) return i;
  return list.size();
}

TEST_F(SavedHouse, DamagedFloorsAndEntriesAreReportedKeptAsideAndRepaired) {
  struct Case {
    const char* name;
    std::function<void(Json& upper)> damage;  // on floor 2 of a good document
    const char* reported;
    bool refilled;        // floor 2 comes from its table again (the child's toy there is gone)
    size_t upperEntries;  // top-level entries of floor 2 after loading
  };
  const size_t t2 = table2.size();
  const Case cases[] = {
      {"floor is a table", [](Json& up) { up = Json{{"node", "D_toy"}}; }, "floor is not a list", true, t2},
      {"floor is a number", [](Json& up) { up = 7; }, "floor is not a list", true, t2},
      {"no entry has a kind", [](Json& up) { for (auto& e : up) e.erase("node"); }, "has no usable entry", true, t2},
      {"one entry without a kind",
       [](Json& up) { up.insert(up.begin() + 3, Json{{"params", {{"position", {10, 10}}}}}); },
       "entry has no kind", false, t2 + 1},
      {"a kind that is not a text", [](Json& up) { up.push_back(Json{{"node", 12}}); }, "entry has no kind", false,
       t2 + 1},
      {"an entry that is not a table", [](Json& up) { up.push_back("S_tv"); }, "entry is not a table", false, t2 + 1},
      {"a child entry without a kind",
       [](Json& up) { up[indexOf(up, "S_toy_box")]["child"].push_back(Json{{"params", Json::object()}}); },
       "entry has no kind", false, t2 + 1},
      {"a child list that is not a list",
       [](Json& up) { up[indexOf(up, "S_toy_box")]["child"] = Json{{"node", "D_toy"}}; }, "child is not a list",
       false, t2 + 1},
      // The entry stays, the value an int cannot hold does not.
      {"a number beyond an integer",
       [](Json& up) { up.push_back(Json{{"node", "D_toy"}, {"params", {{"z", -9e34}, {"position", {5, 1e300}}}}}); },
       "params.position holds a number out of range", false, t2 + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRound();
    Json doc = goodDocument();
    c.damage(doc["lists"]["11"]["2"]);
    const std::string original = doc.dump();
    writeHouse(original);

    EXPECT_TRUE(lavira::loadHouseLists(false)) << "the saved house is used";
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.reported), std::string::npos) << errors.front();
    ASSERT_EQ(keptAside(), 1);
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with("house.json.bad-")) {
        std::ifstream in(e.path());
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original) << "kept aside as it was";
      }

    EXPECT_TRUE(holds(floor(1), "mine1")) << "the other floor is untouched";
    EXPECT_EQ(floor(1).size(), table1.size() + 1);
    EXPECT_EQ(holds(floor(2), "mine2"), !c.refilled);
    EXPECT_EQ(floor(2).size(), c.upperEntries);
    EXPECT_NE(firstOf(floor(2), "S_stairs"), nullptr);
    EXPECT_NE(firstOf(floor(2), "S_toy_box"), nullptr);
    EXPECT_EQ(zk::savedFloor, 2);

    // The repaired house is on disk at once, and reads back without a problem.
    errors.clear();
    zk::TOLVEN_NOW_UI_CONFIGS.clear();
    ASSERT_TRUE(zk::loadRunningLists());
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(floor(2).size(), c.upperEntries);
    EXPECT_EQ(holds(floor(2), "mine2"), !c.refilled);
  }
}

// The toy box's good children stay when one of them is bad; when its child list is not a list the
// box stays, empty, and its children are in the copy kept aside.
TEST_F(SavedHouse, ABadChildCostsOnlyItself) {
  Json doc = goodDocument();
  Json& box = doc["lists"]["11"]["2"][indexOf(doc["lists"]["11"]["2"], "S_toy_box")];
  const size_t children = box["child"].size();
  ASSERT_GT(children, 1u);
  box["child"].insert(box["child"].begin() + 1, Json{{"node", ""}});
  writeHouse(doc.dump());
  ASSERT_TRUE(lavira::loadHouseLists(false));
  zk::LayoutEntry* loaded = firstOf(floor(2), "S_toy_box");
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->child.size(), children);
  for (size_t i = 0; i < children; ++i) EXPECT_EQ(loaded->child[i]->toJson(), box["child"][i < 1 ? i : i + 1]);
  ASSERT_EQ(errors.size(), 2u) << "the entry, then the copy kept aside";
  EXPECT_NE(errors[1].find("kept aside"), std::string::npos);
}

TEST_F(SavedHouse, UnreadableFilesFallBackToTheTablesAndAreKeptAside) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string whole = goodDocument().dump();
  const Case cases[] = {
      {"truncated", whole.substr(0, whole.size() / 2)},
      {"not a table", "[1, 2]"},
      {"lists not a table", R"({"version": 1, "lists": []})"},
      {"nested 100000 deep", std::string(100000, '[') + std::string(100000, ']')},
      {"deep inside an entry's params",
       R"({"version": 1, "lists": {"11": {"1": [{"node": "D_toy", "params": {"a": )" + std::string(70, '[') +
           std::string(70, ']') + "}}]}}}"},
      {"more entries than a house holds", [] {
         Json many = Json::array();
         for (int i = 0; i < 6000; ++i) many.push_back({{"node", "D_toy"}});
         return Json{{"version", 1}, {"lists", {{"11", {{"1", many}}}}}}.dump();
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshRound();
    writeHouse(c.text);
    EXPECT_FALSE(lavira::loadHouseLists(false));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(zk::runningListsPath()), std::string::npos) << errors[0];
    EXPECT_EQ(keptAside(), 1);
    EXPECT_FALSE(fs::exists(zk::runningListsPath())) << "nothing written over it until the next save";
    EXPECT_EQ(floor(1).size(), table1.size());
    EXPECT_EQ(floor(2).size(), table2.size());
  }
}

// The fullest house play can make (makers stop at kFullHouse), with a floor then filled again from
// its layout table, is saved and read back whole.
TEST_F(SavedHouse, TheFullestHousePlayMakesReadsBack) {
  ASSERT_LE(zk::kFullHouse + table1.size() + table2.size(), zk::kMaxEntries);
  zk::TOLVEN_NOW_UI_CONFIGS.clear();
  floor(2) = zk::LayoutEntry::listFromJson(table2, nullptr, "");
  while (zk::TOLVEN_NOW_UI_CONFIGS.entryCount() < zk::kFullHouse)
    floor(1).push_back(zk::LayoutEntry::make("D_toy", {{"name", "mine"}}));
  const zk::EntryList again = zk::LayoutEntry::listFromJson(table1, nullptr, "");  // floor 1 filled anew
  floor(1).insert(floor(1).end(), again.begin(), again.end());
  const size_t n = zk::TOLVEN_NOW_UI_CONFIGS.entryCount();
  std::string why;
  ASSERT_TRUE(zk::saveRunningLists(&why)) << why;
  zk::TOLVEN_NOW_UI_CONFIGS.clear();
  EXPECT_TRUE(lavira::loadHouseLists(false));
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_EQ(zk::TOLVEN_NOW_UI_CONFIGS.entryCount(), n);
  EXPECT_EQ(keptAside(), 0);
}

// A floor shown last that is no floor's number, or a scene that is not a table: the start goes on,
// reported, kept aside.
TEST_F(SavedHouse, ABadFloorShownOrSceneNeverStopsAStart) {
  const std::vector<Json> floors = {"2", nullptr, Json::array({2}), Json::object(), -3, 1e12, 2.5};
  for (const Json& f : floors) {
    SCOPED_TRACE(f.dump());
    freshRound();
    Json doc = goodDocument();
    doc["floor"] = f;
    writeHouse(doc.dump());
    ASSERT_TRUE(lavira::loadHouseLists(false));
    EXPECT_EQ(zk::savedFloor, 0);
    ASSERT_EQ(errors.size(), 2u) << "the floor and the copy kept aside";
    EXPECT_NE(errors[0].find("floor shown last"), std::string::npos) << errors[0];
    EXPECT_EQ(keptAside(), 1);
    EXPECT_TRUE(holds(floor(2), "mine2"));
  }
  for (const Json& scene : {Json(5), Json::array({1}), Json("house")}) {
    SCOPED_TRACE(scene.dump());
    zk::finishWrites();
    fs::remove_all(dir);
    fs::create_directories(dir);
    errors.clear();
    Json doc = goodDocument();
    doc["lists"]["11"] = scene;
    writeHouse(doc.dump());
    ASSERT_TRUE(lavira::loadHouseLists(false));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("[11] is not a scene's table"), std::string::npos) << errors[0];
    EXPECT_EQ(keptAside(), 1);
    EXPECT_EQ(floor(1).size(), table1.size()) << "both floors from their tables";
    EXPECT_EQ(floor(2).size(), table2.size());
  }
}

// A save killed before its rename leaves "<file>.tmp": the next start removes it, and only it.
TEST_F(SavedHouse, InterruptedSavesLeaveNoTemporaryAfterTheNextStart) {
  writeHouse(goodDocument().dump());
  std::ofstream(zk::runningListsPath() + ".tmp") << "{\"version\": 1, \"li";
  std::ofstream(zk::dataPath("store.json.tmp")) << "{";
  std::ofstream(zk::dataPath("notes.tmp")) << "the child's own";
  ASSERT_TRUE(lavira::loadHouseLists(false));
  zk::ST.open();
  EXPECT_FALSE(fs::exists(zk::runningListsPath() + ".tmp"));
  EXPECT_FALSE(fs::exists(zk::dataPath("store.json.tmp")));
  EXPECT_TRUE(fs::exists(zk::dataPath("notes.tmp"))) << "not ours";
  EXPECT_TRUE(holds(floor(2), "mine2"));
  EXPECT_TRUE(errors.empty()) << errors.front();
  // A good save leaves only its file.
  ASSERT_TRUE(zk::saveRunningLists());
  zk::ST.setNumber("n", 1);
  zk::finishWrites();
  for (auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().filename(), "house.json.tmp");
  EXPECT_FALSE(fs::exists(zk::dataPath("store.json.tmp")));
  // Also with --reset, which does not read the house.
  std::ofstream(zk::runningListsPath() + ".tmp") << "{";
  EXPECT_FALSE(lavira::loadHouseLists(true));
  EXPECT_FALSE(fs::exists(zk::runningListsPath() + ".tmp"));
}

// Damaged copies of one file: the newest few stay, so a file damaged at every start cannot fill
// the folder; another file's copies are its own.
TEST_F(SavedHouse, DamagedCopiesAreLimitedPerFile) {
  std::ofstream(zk::dataPath("store.json.bad-20200101-000000")) << "old store";
  const std::vector<std::string> old = {"house.json.bad-20200101-000000", "house.json.bad-20200101-000000-2",
                                        "house.json.bad-20200101-000000-10"};
  for (auto& n : old) std::ofstream(zk::dataPath(n)) << n;
  for (int i = 0; i < 5; ++i) {
    writeHouse("damaged " + std::to_string(i));
    EXPECT_FALSE(lavira::loadHouseLists(false));
  }
  EXPECT_EQ(keptAside(), int(zk::kMaxDamagedCopies));
  for (auto& n : old) EXPECT_FALSE(fs::exists(zk::dataPath(n))) << n;
  EXPECT_TRUE(fs::exists(zk::dataPath("store.json.bad-20200101-000000")));
  // The last one set aside is among those kept.
  bool newest = false;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with("house.json.bad-")) {
      std::ifstream in(e.path());
      newest |= std::string(std::istreambuf_iterator<char>(in), {}) == "damaged 4";
    }
  EXPECT_TRUE(newest);
  EXPECT_NE(errors.back().find("oldest damaged copies removed"), std::string::npos) << errors.back();
}

// Numbers of params from outside: beyond an int or a float, the default rather than a conversion.
TEST(ParamsBounds, OutOfRangeNumbersGiveTheDefault) {
  zk::Params p(Json{{"z", -9e34}, {"big", 3e9}, {"ok", -7.9}, {"pos", {1e39, 2}}, {"good", {3, 4}}});
  EXPECT_EQ(p.integer("z", 5), 5);
  EXPECT_EQ(p.integer("big", 5), 5);
  EXPECT_EQ(p.integer("ok", 5), -7);
  EXPECT_EQ(p.point("pos", {1, 1}), eng::Vec2(1, 1));
  EXPECT_EQ(p.point("good"), eng::Vec2(3, 4));
}

// Ill-typed values around the lists are reported rather than thrown.
TEST_F(SavedHouse, IllTypedFloorNumberAndKeysAreReported) {
  Json doc = goodDocument();
  doc["floor"] = "two";
  doc["lists"]["x"] = {{"1", Json::array()}};
  doc["lists"]["11"]["upper"] = Json::array();
  writeHouse(doc.dump());
  ASSERT_TRUE(lavira::loadHouseLists(false));
  EXPECT_EQ(zk::savedFloor, 0);
  EXPECT_EQ(errors.size(), 4u) << "three problems and the copy kept aside";
  EXPECT_EQ(keptAside(), 1);
  EXPECT_TRUE(holds(floor(1), "mine1"));
  EXPECT_TRUE(holds(floor(2), "mine2"));
}

// Both floors from their layout tables, written and read back: the same lists.
TEST_F(SavedHouse, TheTablesSurviveASaveAndALoad) {
  lavira::loadHouseLists(true);
  zk::savedFloor = 2;
  ASSERT_TRUE(zk::saveRunningLists());
  zk::TOLVEN_NOW_UI_CONFIGS.clear();
  ASSERT_TRUE(lavira::loadHouseLists(false));
  EXPECT_EQ(zk::LayoutEntry::listToJson(floor(1)), table1);
  EXPECT_EQ(zk::LayoutEntry::listToJson(floor(2)), table2);
  EXPECT_EQ(zk::savedFloor, 2);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
