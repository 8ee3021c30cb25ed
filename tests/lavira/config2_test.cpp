// The upper floor's layout table: its shape, the entries other code relies on, and that it loads
// cleanly through the same parser the running lists use.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "zk/layout.h"

namespace {

using zk::Json;

using Path = std::vector<int>;  // 1-based positions, top level first

// Turns a path into dotted text for the failure traces, so {16, 5, 1} reads "16.5.1". The dot goes
// in only once there is text before it, and an empty path gives an empty string.
std::string pathText(const Path& p) {
  std::string s;
  for (int i : p) s += (s.empty() ? "" : ".") + std::to_string(i);
  return s;
}

// "A*2 B" -> {A: 2, B: 1}
std::map<std::string, int> kindCounts(const std::string& spec) {
  // The spec form keeps the expected child lists in the rows short. The result is a map, so the
  // order in which the words are written has no effect on a comparison.
  std::map<std::string, int> out;
  std::istringstream in(spec);
  std::string word;
  // Extraction splits on whitespace, so an empty spec leaves the map empty. That is how a row
  // states that an entry has no children.
  while (in >> word) {
    auto star = word.find('*');
    // Both branches add to the count, so a kind may appear in several words of one spec: "A*2 A"
    // gives A: 3. Text after the star must begin with a number, since std::stoi throws otherwise.
    if (star == std::string::npos) out[word] += 1;
    else out[word.substr(0, star)] += std::stoi(word.substr(star + 1));
  }
  return out;
}

// Counterpart of the spec parser for loaded entries, so the two maps can be compared directly. It
// counts the list it is given and does not descend into children. A kind that is absent has no key
// here, so writing "A*0" in a spec could not match any list.
std::map<std::string, int> kindCounts(const zk::EntryList& list) {
  std::map<std::string, int> out;
  for (auto& e : list) out[e->node] += 1;
  return out;
}

// Loads the table once and shares it between the tests, which read it and leave it unchanged. Keep
// it that way: at() hands out pointers into the shared list, and a test that edited the list would
// affect those run after it.
class Config2Table : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. It records what happened instead of asserting,
  // and SetUp turns a failed load into a failure of each test.
  static void SetUpTestSuite() {
    // The path is built by joining adjacent string literals, so LAVIRA_SOURCE_ROOT has to expand
    // to a quoted string, not to a variable or a bare path.
    std::ifstream in(LAVIRA_SOURCE_ROOT "/src/app/lavira/Config2.json");
    opened_ = in.good();
    // The final false turns parse exceptions off. A syntax error, or a stream that could not be
    // opened, leaves a discarded value that SetUp can test for.
    raw_ = Json::parse(in, nullptr, false);
    // The parser's complaints are kept beside the list, so a bad entry shows up as a test failure
    // with its message.
    list_ = zk::LayoutEntry::listFromJson(raw_, &errors_);
  }

  // A fatal failure here makes gtest skip the test body, so the tests can take a parsed file for
  // granted. The file check comes first because a missing file also yields a discarded value and
  // would otherwise be reported as invalid JSON.
  void SetUp() override {
    ASSERT_TRUE(opened_) << "Config2.json not found under " LAVIRA_SOURCE_ROOT;
    ASSERT_FALSE(raw_.is_discarded()) << "Config2.json is not valid JSON";
  }

  // Follows a path down the tree: {16, 5, 1} is the first child of the fifth child of the
  // sixteenth top-level entry. A position outside its list gives null, and so does an empty path.
  // The list keeps ownership of the entry returned.
  static const zk::LayoutEntry* at(const Path& path) {
    const zk::EntryList* list = &list_;
    const zk::LayoutEntry* e = nullptr;
    for (int i : path) {
      // Zero has to be caught before the subtraction below, because it would pass the size check
      // and then index one before the start. It is also what indexOf returns for an absent kind,
      // so at({indexOf(kind)}) gives null in that case.
      if (i < 1 || static_cast<size_t>(i) > list->size()) return nullptr;
      e = (*list)[i - 1].get();
      // The next position on the path counts within this entry's children.
      list = &e->child;
    }
    return e;
  }

  // Gives the 1-based position of the first top-level entry of a kind, ready for use in a path, or
  // 0 when there is none. For kinds that occur more than once, such as D_plant_pot, later entries
  // are not reachable this way.
  static int indexOf(const std::string& kind) {
    for (size_t i = 0; i < list_.size(); ++i)
      if (list_[i]->node == kind) return static_cast<int>(i) + 1;
    return 0;
  }

  // Static because SetUpTestSuite runs without a fixture object, and gtest makes a new one for
  // each test. Being inline, these members need no definition outside the class.
  static inline bool opened_ = false;
  static inline Json raw_;
  static inline zk::EntryList list_;
  static inline std::vector<std::string> errors_;
};

TEST_F(Config2Table, LoadsWithoutErrorsAndLosesNothing) {
  // The streamed message is evaluated only when the check fails, which means the vector then has a
  // first element. The same holds for the messages built from other and noPosition in the next
  // test.
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  // Written back, the parsed list is the file again: no entry skipped, no key dropped.
  EXPECT_EQ(zk::LayoutEntry::listToJson(list_), raw_);
}

TEST_F(Config2Table, LevelsAndKinds) {
  // These gather results over the whole walk and are checked once at the end, so a failure reports
  // totals instead of stopping at the first odd entry.
  std::map<int, int> perLevel;
  std::set<std::string> fixed, items, other;
  std::vector<std::string> noPosition;
  // A lambda cannot call itself by name, so it receives itself as the first argument and passes it
  // on. The return type must be spelled out because the recursive call is met before a return type
  // could be deduced.
  auto walk = [&](auto&& self, const zk::EntryList& list, int level, const std::string& where) -> void {
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& e = *list[i];
      // Builds a readable trail with 1-based positions, such as "/16 S_cloth_cabinet/5 S_hanger".
      // The numbers are the same ones at() takes.
      const std::string here = where + "/" + std::to_string(i + 1) + " " + e.node;
      perLevel[level] += 1;
      // rfind with start position 0 can match only at the beginning, so this is a prefix test. A
      // kind with neither prefix lands in other, which must stay empty.
      if (e.node.rfind("S_", 0) == 0) fixed.insert(e.node);
      else if (e.node.rfind("D_", 0) == 0) items.insert(e.node);
      else other.insert(e.node);
      // Catches entries for which no position can be read, at every depth. The trail is stored so
      // the failure message can point to the first of them.
      if (!e.params.optPoint("position")) noPosition.push_back(here);
      self(self, e.child, level + 1, here);
    }
  };
  // Top-level entries count as level 1, matching the keys expected below.
  walk(walk, list_, 1, "");

  // The whole map is compared, so a fifth level would fail as well as a wrong count. The four
  // counts add up to the 200 expected from countEntries: 47 + 103 + 38 + 12. Adding or removing an
  // entry means updating both.
  EXPECT_EQ(perLevel, (std::map<int, int>{{1, 47}, {2, 103}, {3, 38}, {4, 12}}));
  EXPECT_EQ(zk::countEntries(list_), 200u);
  // The sets hold distinct kinds, not entries: 53 and 49 make 102 kinds for the 200 entries.
  // Another entry of a known kind leaves these two numbers alone.
  EXPECT_EQ(fixed.size(), 53u);
  EXPECT_EQ(items.size(), 49u);
  EXPECT_TRUE(other.empty()) << *other.begin();
  EXPECT_TRUE(noPosition.empty()) << "no position: " << noPosition.front();
}

// Every top-level entry: kind, all of its params (position and z included) and its children's kinds.
TEST_F(Config2Table, TopLevelEntries) {
  // Here an empty children string is a real expectation: the entry must have no children.
  struct Row {
    const char* kind;
    const char* params;
    const char* children;
  };
  // Rows stand in file order, so the n-th row describes the entry at path {n}. The nested test's
  // paths start from these same positions, for example 16 for S_cloth_cabinet and 41 for
  // S_kid_bed.
  const std::vector<Row> rows = {
      {"D_note", R"({"position": [4446, 54]})", ""},
      {"D_plant_pot3",
       R"({"position": [104.1, 65.7], "tag": 25, "seedType": 3, "status": 5, "seedNum": 5, "bambooTag": true,
           "bambooSum": 5})",
       "D_bamboo*5"},
      {"D_plant_pot", R"({"position": [205.3, 163.3], "tag": 26, "specifiedType": 25, "seedType": 1, "status": 5})",
       "D_plant_soil"},
      {"S_normal", R"({"position": [250, 150], "z": 499, "contentSize": [100, 700], "tag": 2})", ""},
      {"S_desk4", R"({"position": [378.4, -25], "z": 999, "anchor": [0.5, -1.5]})",
       "D_scissiors D_shovel D_pout*2 D_pet_bowl D_seed_bag*2"},
      {"S_cloth_basket", R"({"position": [444.1, 169.7], "z": -9000})", "D_clothes*5"},
      {"S_bird_cage", R"({"position": [225.7, 667.5], "anchor": [0.5, 1]})", "D_tree_bird S_cage_door"},
      {"S_washer", R"({"position": [660.7, 165.3], "z": -9998, "anchor": [0.5, 0]})",
       "S_washer_button S_washer_door D_clothes*2"},
      {"S_dryer", R"({"position": [660.7, 388.5], "z": -9998, "anchor": [0.5, 0]})",
       "S_dryer_button S_dryer_door D_clothes*2"},
      {"S_hanging_machine", R"({"position": [871, 115.3], "anchor": [0.5, 0]})", "D_clothes"},
      {"S_desk5", R"({"position": [1027.8, 271.8], "z": -9000, "anchor": [0.5, 0]})",
       "S_mirror2 D_storage_box D_makeup*5"},
      {"S_chair", R"({"position": [1029.3, 199.2], "anchor": [0.5, 0]})", ""},
      {"S_parent_bed", R"({"position": [1387.5, 76.5], "z": -9000, "anchor": [0.5, 0]})", "D_pillow*3"},
      {"S_window", R"({"position": [1388.1, 459.3], "z": -9002})", "D_aromatherapy D_photo S_sound"},
      {"S_desk_lamp", R"({"position": [1647.6, 261.9], "z": -9001, "tag": 2, "imgPath": "floor2/static/lamp/1/"})", ""},
      {"S_cloth_cabinet", R"({"position": [1946.7, 264.9], "z": -9000, "status": [2, 1]})",
       "S_sliding_door*2 S_tv D_tvController S_hanger*4 D_handbag D_scarf*2 D_glasses*3"},
      {"S_normal", R"({"position": [2204, 125], "z": 499, "contentSize": [120, 700], "tag": 3})", ""},
      {"S_carpet",
       R"({"position": [1957.4, 167.8], "z": -9000, "tag": 1, "amplitude": 0.1, "ignoreTouch": true,
           "imgName": "floor2/static/carpet/1.png"})",
       ""},
      {"D_cusion", R"({"position": [1791.6, 167.2], "tag": 1, "tblIndex": 41})", ""},
      {"D_cusion", R"({"position": [1930.6, 100.6], "tag": 2, "tblIndex": 42})", ""},
      {"D_coin", R"({"position": [1930.6, 140.6], "imgName": "common/money/banknote_10.png", "tag": 3, "angle": 28})",
       ""},
      {"D_handle", R"({"position": [2033.1, 185.7], "tag": 1})", ""},
      {"D_handle", R"({"position": [1948, 189.2], "tag": 2})", ""},
      {"D_fan", R"({"position": [2102.2, 206.2], "status": 2})", ""},
      {"S_wash_basin", R"({"position": [2812.4, 252.3], "z": -9001})",
       "S_tap D_toothbrush D_brush_glass*3 D_toothpaste D_towel*3"},
      {"S_mirror", R"({"position": [2801.3, 445], "z": -9002})", ""},
      {"S_carpet",
       R"({"position": [2840.6, 213.7], "z": -9000, "tag": 2, "amplitude": 0.1,
           "imgName": "floor2/static/carpet/2.png"})",
       ""},
      {"S_rack", R"({"position": [2964, 520], "z": -9003, "imgName": "floor2/static/rack/back.png"})", "D_towel"},
      {"S_tissue_box", R"({"position": [2973.6, 372.8], "z": -9997, "imgName": "floor2/static/tissuebox/1.png"})",
       "D_paper"},
      {"S_dustbin", R"({"position": [2974.8, 245.4]})", ""},
      {"S_closestool", R"({"position": [3088.5, 240.1], "imgPath": "floor2/static/closestool/"})", ""},
      {"S_bathtub", R"({"position": [3302.1, 200], "z": -9997})", "S_bath_button S_soap_box"},
      {"S_shower", R"({"position": [3316.4, 405.7], "z": -9998, "anchor": [0.87, 0.07]})", ""},
      {"S_curtain1", R"({"position": [3445.4, 567.3], "z": -1111, "tag": 2})", ""},
      {"S_curtain2", R"({"position": [3146, 640.2], "z": -1111, "tag": 2})", ""},
      {"S_wardrobe", R"({"position": [3692.6, 248.4], "z": -9000, "anchor": [0.5, 0]})", "S_drawer S_hanger*4"},
      {"S_toy_box",
       R"({"position": [3869.3, 254.6], "z": -9001, "anchor": [0.5, 0], "imgPath": "floor2/static/toybox/",
           "tag": 2})",
       "D_toy*4 D_mask"},
      {"S_desk_lamp", R"({"position": [3853.9, 495.1], "z": -9002, "tag": 3, "imgPath": "floor2/static/lamp/2/"})", ""},
      {"D_plant_pot", R"({"position": [3927.3, 204.6], "tag": 29, "specifiedType": 28, "seedType": 1, "status": 5})",
       "D_plant_soil"},
      {"S_monopoly", R"({"position": [3986.5, 2.6], "z": -9000})", ""},
      {"S_kid_bed", R"({"position": [4398.3, 210.2], "z": -9002, "anchor": [0.5, 0]})",
       "S_bedclothes*6 D_pillow S_drawer*2 S_bed_cabinet*3 D_globe S_newton_pendulum D_clock D_pen_container "
       "D_normal S_cut_paper D_origami S_nail D_toy S_ladder*2"},
      {"S_office_chair", R"({"position": [4224, 154.8]})", ""},
      {"S_office_chair", R"({"position": [4647.1, 131], "tag": 2})", ""},
      {"S_bathroom_screen", R"({"position": [3540, 110], "z": -9000, "anchor": [1, 0], "status": 1})", ""},
      {"S_stairs", R"({"position": [2478.4, 119.9], "z": -9999, "tag": 2})", ""},
      {"S_slide", R"({"position": [4898.2, 9.2], "tag": 2})", ""},
      {"S_slide", R"({"position": [4838.2, 0], "z": -10000, "anchor": [0.5, 1], "tag": 1})", ""},
  };
  // Must be fatal, because the loop indexes the list by row number and would run past the end of a
  // shorter one.
  ASSERT_EQ(list_.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("entry " + std::to_string(i + 1) + " " + rows[i].kind);
    const auto& e = *list_[i];
    EXPECT_EQ(e.node, rows[i].kind);
    // Compares the complete params, so an extra key in the file fails just as a missing or changed
    // one does.
    EXPECT_EQ(e.params.raw(), Json::parse(rows[i].params));
    // Checks which kinds are present and how many, not their order. The order of children is
    // covered by the paths of the nested test where it matters.
    EXPECT_EQ(kindCounts(e.child), kindCounts(rows[i].children));
  }
}

// Nested entries that other objects' code relies on: kind, the params given (a subset of the entry's)
// and, where it matters, what the entry holds.
TEST_F(Config2Table, TellingNestedEntries) {
  struct Row {
    Path path;
    const char* kind;
    const char* params;
    // Defaults to null so that rows can leave it out. An empty string is different: it demands
    // that the entry hold nothing, as for the fourth hanger at {16, 8}.
    const char* children = nullptr;  // null: not checked
  };
  // Each path depends on the order of siblings at every level, so inserting or removing an entry
  // shifts the paths of those after it. Params of "{}" check no values, leaving the kind and the
  // children to be compared.
  const std::vector<Row> rows = {
      {{6, 1}, "D_clothes", R"({"tag": 1, "status": 2, "basketIndex": 1, "z": -25})"},
      {{6, 2}, "D_clothes", R"({"tag": 2, "status": 2, "basketIndex": 2, "z": -24})"},
      {{6, 3}, "D_clothes", R"({"tag": 3, "status": 2, "basketIndex": 3, "z": -23})"},
      {{6, 4}, "D_clothes", R"({"tag": 4, "status": 2, "basketIndex": 4, "z": -22})"},
      {{6, 5}, "D_clothes", R"({"tag": 5, "status": 2, "basketIndex": 5, "z": -21})"},
      {{7, 1}, "D_tree_bird", R"({"z": -1})"},
      {{7, 2}, "S_cage_door", R"({"prePath": "floor2/static/cage", "dir": "left", "z": 9999})"},
      {{8, 1}, "S_washer_button", R"({"position": [172.2, 197.6], "anchor": [0.5, 0.5], "z": 1001})"},
      {{8, 2}, "S_washer_door", R"({"position": [32.3, 101.9], "anchor": [0, 0.5], "z": 1001})"},
      {{8, 3}, "D_clothes", R"({"tag": 6, "status": 2, "washerIndex": 1, "z": 989})"},
      {{8, 4}, "D_clothes", R"({"tag": 7, "status": 2, "washerIndex": 2, "z": 990})"},
      {{9, 1}, "S_dryer_button", R"({"position": [164.5, 182.4], "anchor": [0.5, 0.5], "z": 1001})"},
      {{9, 2}, "S_dryer_door", R"({"position": [29.6, 86.4], "anchor": [0, 0.5], "z": 1001})"},
      {{9, 3}, "D_clothes", R"({"tag": 8, "status": 2, "dryerIndex": 1, "z": 989})"},
      {{9, 4}, "D_clothes", R"({"tag": 9, "status": 2, "dryerIndex": 2, "z": 990})"},
      {{10, 1}, "D_clothes", R"({"tag": 52, "position": [52, 255.7]})"},
      {{11, 1}, "S_mirror2", R"({"position": [104.2, 150.7], "z": 1})"},
      {{11, 2}, "D_storage_box", "{}", "D_hairpin D_necklace"},
      {{13, 1}, "D_pillow", R"({"sceneName": "lavira", "imgPath": "floor2/dynamic/pillow/", "needChange": false})"},
      {{13, 2}, "D_pillow", R"({"sceneName": "lavira", "imgPath": "floor2/dynamic/pillow/", "needChange": false})"},
      {{13, 3}, "D_pillow", R"({"sceneName": "lavira", "imgPath": "floor2/dynamic/pillow/", "needChange": false})"},
      {{14, 3}, "S_sound", R"({"position": [281.9, 28.8], "tag": 1, "status": 2})"},
      {{16, 1}, "S_sliding_door", R"({"position": [118.1, 45.6], "z": 999, "dir": "left", "status": 2})"},
      {{16, 2}, "S_sliding_door", R"({"position": [310.9, 45.6], "z": 999, "dir": "right", "status": 1})"},
      {{16, 3}, "S_tv", R"({"position": [316.4, 198.7], "tag": 2, "notJump": true, "isOpen": false, "status": 4})"},
      {{16, 5}, "S_hanger", R"({"position": [147.2, 291]})", "D_clothes"},
      {{16, 5, 1}, "D_clothes", R"({"tag": 53})"},
      {{16, 6}, "S_hanger", R"({"position": [131.2, 291]})", "D_clothes"},
      {{16, 6, 1}, "D_clothes", R"({"tag": 51})"},
      {{16, 7}, "S_hanger", R"({"position": [115.2, 291]})", "D_clothes"},
      {{16, 7, 1}, "D_clothes", R"({"tag": 50})"},
      {{16, 8}, "S_hanger", R"({"position": [99.2, 291]})", ""},
      {{16, 9}, "D_handbag", R"({"canHang": true})"},
      {{25, 1}, "S_tap", R"({"position": [163.8, 137.3], "z": -1})"},
      {{28, 1}, "D_towel", R"({"position": [48.8, 14.3], "z": 99, "tag": 2, "anchor": [0.5, 1]})"},
      {{29, 1}, "D_paper", R"({"position": [32.7, -23.5], "z": -1, "tag": 3})"},
      {{32, 1}, "S_bath_button", R"({"position": [174, 132.9], "status": 2})"},
      {{32, 2}, "S_soap_box", R"({"position": [72.5, 179.1], "z": 1, "tag": 2})", "D_soap"},
      {{36, 1}, "S_drawer", R"({"position": [137.3, 7.7], "z": 50, "tag": 1})"},
      {{36, 2}, "S_hanger", R"({"position": [172.2, 292]})", "D_clothes"},
      {{36, 2, 1}, "D_clothes", R"({"tag": 57})"},
      {{36, 3}, "S_hanger", R"({"position": [136, 292]})", "D_clothes"},
      {{36, 3, 1}, "D_clothes", R"({"tag": 56})"},
      {{36, 4}, "S_hanger", R"({"position": [99.6, 292]})", "D_clothes"},
      {{36, 4, 1}, "D_clothes", R"({"tag": 55})"},
      {{36, 5}, "S_hanger", R"({"position": [62.5, 292]})", "D_clothes"},
      {{36, 5, 1}, "D_clothes", R"({"tag": 54})"},
      {{41, 1}, "S_bedclothes", R"({"tag": 8})"},
      {{41, 2}, "S_bedclothes", R"({"tag": 9})"},
      {{41, 3}, "S_bedclothes", R"({"tag": 3})"},
      {{41, 4}, "S_bedclothes", R"({"tag": 4})"},
      {{41, 5}, "S_bedclothes", R"({"tag": 5})"},
      {{41, 6}, "S_bedclothes", R"({"tag": 6})"},
      {{41, 8}, "S_drawer", R"({"position": [132.2, -4.2], "tag": 2, "index": 2})", "D_card*3 D_book D_magnifier"},
      {{41, 9}, "S_drawer", R"({"position": [623.9, -3.8], "tag": 2, "index": 3})", "D_origami*2"},
      {{41, 10}, "S_bed_cabinet", R"({"position": [511.5, 207.4], "z": 1})"},
      {{41, 10, 1}, "S_cabinet_door", R"({"tag": 1, "anchor": [1, 0], "z": 999})"},
      {{41, 11}, "S_bed_cabinet", R"({"position": [509.3, 112.1], "z": 1})"},
      {{41, 11, 1}, "S_cabinet_door", R"({"tag": 2, "anchor": [1, 0], "z": 999})"},
      {{41, 12}, "S_bed_cabinet", R"({"position": [509.6, 19.7], "z": 1})"},
      {{41, 12, 1}, "S_cabinet_door", R"({"tag": 3, "anchor": [1, 0], "z": 999})"},
      {{41, 14}, "S_newton_pendulum", R"({"position": [201.7, 108.3]})"},
      {{41, 16}, "D_pen_container", "{}", "D_pen D_pencil D_ruler"},
      {{41, 17}, "D_normal", R"({"name": "specimen"})"},
      {{41, 18}, "S_cut_paper", R"({"position": [679.1, 79.6], "rotateNum": 45})"},
      {{41, 20}, "S_nail", R"({"position": [783.8, 191.5]})", "D_toy"},
      {{41, 20, 1}, "D_toy", R"({"tag": 32, "anchor": [0.5, 1]})"},
      {{41, 21}, "D_toy", R"({"tag": 31})"},
      {{41, 22}, "S_ladder", R"({"position": [376.7, 266.7], "z": 9999})"},
      {{41, 23}, "S_ladder", R"({"position": [869.2, 268.2], "z": 9999})"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(pathText(r.path) + " " + r.kind);
    const zk::LayoutEntry* e = at(r.path);
    // Fatal because the entry is dereferenced next. It ends the whole test, so rows after an
    // unreachable path go unchecked in that run.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->node, r.kind);
    // Kept in a named variable because items() refers to the object it is called on. Parsing
    // inside the loop header could leave it referring to a destroyed temporary.
    const Json expected = Json::parse(r.params);
    // Walks the keys of the row, not those of the entry, so params the row does not mention may
    // change freely.
    for (auto& [key, value] : expected.items()) EXPECT_EQ(e->params.at(key), value) << key;
    if (r.children) {
      EXPECT_EQ(kindCounts(e->child), kindCounts(r.children));
    }
  }
}

TEST_F(Config2Table, EachCubbyHoldsItsDoorAndContents) {
  // The bed is looked up by kind, so this test survives a shift of the top-level entries. The
  // cubbies are still taken by their fixed positions among the bed's children.
  const int bed = indexOf("S_kid_bed");
  ASSERT_GT(bed, 0);
  for (int cubby : {10, 11, 12}) {
    SCOPED_TRACE("cubby " + std::to_string(cubby));
    const zk::LayoutEntry* c = at({bed, cubby});
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->node, "S_bed_cabinet");
    // Direct children alone are counted, and a child that is neither a door nor a D_ kind is
    // ignored.
    int doors = 0, items = 0;
    for (auto& child : c->child) {
      if (child->node == "S_cabinet_door") ++doors;
      else if (child->node.rfind("D_", 0) == 0) ++items;
    }
    EXPECT_EQ(doors, 1);  // the cubby is gated by its door
    EXPECT_GT(items, 0);
  }
}

TEST_F(Config2Table, BathTapStartsStopped) {
  // A missing tub gives 0 and stops here, which also makes the dereference of at({tub}) below
  // valid. A missing shower gives 0 too, so the order check at the end fails for it as well.
  const int tub = indexOf("S_bathtub");
  ASSERT_GT(tub, 0);
  const zk::LayoutEntry* tap = nullptr;
  for (auto& c : at({tub})->child)
    if (c->node == "S_bath_button") tap = c.get();
  ASSERT_NE(tap, nullptr) << "the bath tap must be a child of the bathtub";
  // The fallback of 1 differs from the expected 2 on purpose of the check: an entry without a
  // status fails instead of passing by default.
  EXPECT_EQ(tap->params.integer("status", 1), 2);
  // The shower reaches the tub through the registry, so the tub is built first.
  EXPECT_LT(tub, indexOf("S_shower"));
}

TEST_F(Config2Table, SlidingDoorsAgreeWithTheWardrobePair) {
  // No separate check of the index is needed, since an absent cabinet gives position 0 and at()
  // answers that with null.
  const zk::LayoutEntry* cabinet = at({indexOf("S_cloth_cabinet")});
  ASSERT_NE(cabinet, nullptr);
  // The compartment each door covers: a closed door its own side, an open one the other side.
  std::vector<double> pair = {1, 1};
  // Keyed by side, so the later comparison fails if a door is missing or if both doors claim the
  // same side.
  std::map<std::string, int> statusBySide;
  for (auto& c : cabinet->child) {
    if (c->node != "S_sliding_door") continue;
    // The fallbacks read a door without params as a closed left one.
    const std::string dir = c->params.text("dir", "left");
    const int status = c->params.integer("status", 2);
    statusBySide[dir] = status;
    const bool left = dir == "left";
    // Index 0 is the left compartment and status 2 means closed. The left door has status 2, so
    // true == true picks index 0. The right door has status 1, so false == false picks index 0
    // again. Both doors cover the left side, giving {2, 1}; a closed right door would pick index 1
    // instead.
    pair[(left == (status == 2)) ? 0 : 1] = 2;
  }
  EXPECT_EQ(statusBySide, (std::map<std::string, int>{{"left", 2}, {"right", 1}}));
  EXPECT_EQ(pair, (std::vector<double>{2, 1}));
  // The cabinet stores this pair in its own status param, so changing a door's status in the table
  // means changing the cabinet's status with it.
  EXPECT_EQ(cabinet->params.numbers("status"), pair);
}

// The two slide entries are told apart by tag: 2 is the entrance and 1 the body. In the closing
// loop an entry without z counts as 0, so it passes.
TEST_F(Config2Table, SlideBodyIsTheLastEntry) {
  // Fatal because back() on an empty list is undefined.
  ASSERT_FALSE(list_.empty());
  const zk::LayoutEntry& body = *list_.back();
  const zk::LayoutEntry* entrance = nullptr;
  int slides = 0;
  for (auto& e : list_)
    if (e->node == "S_slide") {
      ++slides;
      // The fallback of 1 keeps an untagged slide from being taken for the entrance.
      if (e->params.integer("tag", 1) == 2) entrance = e.get();
    }
  EXPECT_EQ(slides, 2);
  ASSERT_NE(entrance, nullptr);
  EXPECT_EQ(body.node, "S_slide");
  // Here the fallback is 0, so the body has to state its tag explicitly.
  EXPECT_EQ(body.params.integer("tag", 0), 1);
  EXPECT_EQ(body.params.number("z"), -10000);
  const eng::Vec2 anchor = body.params.point("anchor");
  EXPECT_FLOAT_EQ(anchor.x, 0.5f);
  EXPECT_FLOAT_EQ(anchor.y, 1.0f);
  // NaN as the fallback makes a missing position fail both checks below, because comparisons with
  // NaN are false. A fallback of zero would let the y check pass unnoticed.
  const eng::Vec2 p = body.params.point("position", {NAN, NAN});
  // The body sits 60 left of the entrance: 4898.2 - 60 = 4838.2. The tolerance absorbs rounding,
  // as neither decimal is exact in binary.
  EXPECT_NEAR(p.x, entrance->params.point("position").x - 60, 1e-3);
  EXPECT_FLOAT_EQ(p.y, 0.0f);
  // Nothing else is drawn behind the slide's body.
  for (size_t i = 0; i + 1 < list_.size(); ++i)
    EXPECT_GT(list_[i]->params.number("z", 0), -10000) << list_[i]->node;
}

TEST_F(Config2Table, DryerStandsOnTheWasher) {
  // An absent machine gives null here and stops at the assertions below, before its params are
  // read.
  const zk::LayoutEntry* washer = at({indexOf("S_washer")});
  const zk::LayoutEntry* dryer = at({indexOf("S_dryer")});
  ASSERT_NE(washer, nullptr);
  ASSERT_NE(dryer, nullptr);
  // Exact equality works because both entries give the same literal, 660.7, with no arithmetic in
  // between.
  EXPECT_EQ(washer->params.point("position").x, dryer->params.point("position").x);
  // A larger y counts as higher up: 388.5 for the dryer against 165.3 for the washer. Both use the
  // anchor [0.5, 0], so the two positions refer to the same point of each machine.
  EXPECT_GT(dryer->params.point("position").y, washer->params.point("position").y);
}

}  // namespace
