// The ground floor's layout table: it loads, holds every object the house relies on with the
// nesting their code needs, and puts each object and item where its holder would put it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/lavira/layer/MainLayer.h"
#include "zk/layout.h"

namespace {

using eng::Rect;
using eng::Vec2;
using zk::Json;
using zk::LayoutEntry;
using Poly = std::vector<Vec2>;

constexpr float kFloorWidth = lavira::Main::kFloorWidth, kFloorHeight = lavira::Main::kFloorHeight;

// --- geometry ------------------------------------------------------------------------------

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.dot(ab);
  const float t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
  return p.distance(a + ab * t);
}

// 0 inside or on the outline, else the distance to it.
float distanceToPoly(const Poly& poly, Vec2 p) {
  bool inside = false;
  float best = INFINITY;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2 a = poly[j], b = poly[i];
    best = std::min(best, segmentDistance(p, a, b));
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside || best < 0.01f ? 0 : best;
}
bool insidePoly(const Poly& poly, Vec2 p) { return distanceToPoly(poly, p) == 0; }
bool between(float v, float lo, float hi) { return v >= lo - 1e-3f && v <= hi + 1e-3f; }
bool inRange(Vec2 p, float x0, float x1, float y0, float y1) { return between(p.x, x0, x1) && between(p.y, y0, y1); }
bool near(Vec2 a, Vec2 b, float tol) { return a.distance(b) <= tol + 1e-3f; }

// The ground floor's walkable area, front-left corner along the back edge to the front-right corner.
const Poly kWalkable = {{-51, 4},    {144, 249},  {220, 248},  {220, 175},  {518, 210},  {636, 206},  {723, 213},
                        {753, 198},  {1035, 198}, {1040, 243}, {1174, 243}, {1177, 269}, {1357, 269}, {1361, 245},
                        {1553, 245}, {1552, 268}, {2026, 268}, {2025, 339}, {2241, 341}, {2271, 204}, {2729, 204},
                        {2757, 262}, {3212, 251}, {3211, 343}, {3452, 343}, {3465, 260}, {3795, 256}, {3795, 350},
                        {4073, 352}, {4072, 72},  {4241, 72},  {4244, 349}, {4392, 312}, {4576, 312}, {4576, 118},
                        {4955, 118}, {5055, 4}};

// --- sizes -----------------------------------------------------------------------------------

// Object sizes: from each kind's own description where it has one, else the picture size this
// layout is drawn for (docs/layout-tables.md, "Config1").
std::optional<Vec2> sizeOf(const LayoutEntry& e) {
  const int tag = e.params.integer("tag", 1);
  if (e.node == "S_tv") {
    if (tag == 1) return Vec2{156, 117};
    if (tag == 2) return Vec2{163, 105};
    return Vec2{200, 143};
  }
  if (e.node == "S_place_grid") {
    static const std::map<int, Vec2> grid = {{1, {140, 175}}, {2, {126, 85}}, {3, {126, 90}}, {4, {262, 105}}, {5, {880, 110}}};
    return grid.count(tag) ? std::optional<Vec2>(grid.at(tag)) : std::nullopt;
  }
  if (e.node == "S_chair1") {
    if (tag == 1) return Vec2{145, 190};
    if (tag == 4) return Vec2{160, 230};
    return Vec2{140, 200};
  }
  if (e.node == "S_stairs") return tag == 2 ? Vec2{482, 634} : Vec2{208.5, 315};
  static const std::map<std::string, Vec2> sizes = {
      // given by the kinds themselves
      {"S_cabinet", {315, 334}},
      {"S_kitchen_sink", {151, 130}},
      {"S_safeBox", {105, 105}},
      {"S_kitchen_microwave", {228, 150}},
      {"S_kitchen_drawer", {140, 100}},
      {"S_kitchen_dishwasher", {185, 135}},
      {"S_kitchen_cabinet1", {150, 82}},
      {"S_kitchen_cabinet2", {150, 82}},
      {"S_desk2_cabinet", {75, 80}},
      {"S_chili_kebab", {60, 123}},
      {"S_lavira_shelf", {108.5, 110}},
      {"S_soil", {30, 70}},
      // pictures this layout assumes
      {"S_desk3", {690, 232}},
      {"S_desk3_up", {690, 300}},
      {"S_desk2", {160, 232}},
      {"S_kitchen_rack", {225, 75}},
      {"S_kitchen_oven", {101, 100}},
      {"S_cake_tray", {135, 60}},
      {"S_cake_book", {70, 90}},
      {"S_desk6", {565, 320}},
      {"S_desk7", {230, 160}},
      {"S_desk8", {368, 195}},
      {"S_puzzle", {203, 100}},
      {"S_plant_bed", {204, 88}},
      {"S_tvCabinet", {282, 100}},
      {"S_umbrella_bucket", {56, 80}},
      {"S_grocery_room", {220, 330}},
      {"S_drawBorad", {170, 300}},
      {"S_slide", {336, 637}},
  };
  auto it = sizes.find(e.node);
  if (it == sizes.end()) return std::nullopt;
  return it->second;
}

Vec2 anchorOf(const LayoutEntry& e) { return e.params.point("anchor", {0.5f, 0.5f}); }

std::optional<Rect> boxOf(const LayoutEntry& e) {
  auto size = sizeOf(e);
  auto pos = e.params.optPoint("position");
  if (!size || !pos) return std::nullopt;
  const Vec2 a = anchorOf(e);
  return Rect(pos->x - a.x * size->x, pos->y - a.y * size->y, size->x, size->y);
}

bool isItem(const LayoutEntry& e) { return e.node.rfind("D_", 0) == 0; }
bool isFixed(const LayoutEntry& e) { return e.node.rfind("S_", 0) == 0; }
bool bottomAnchored(const LayoutEntry& e) { return anchorOf(e) == Vec2{0.5f, 0}; }

// --- the table -------------------------------------------------------------------------------

struct Placed {
  const LayoutEntry* e;
  const LayoutEntry* parent;  // null at the top level
  const LayoutEntry* grand;
  std::string path;
};

zk::EntryList loadTable(const char* file, bool* opened, Json* raw, std::vector<std::string>* errors) {
  std::ifstream in(file);
  *opened = in.good();
  *raw = Json::parse(in, nullptr, false);
  return zk::LayoutEntry::listFromJson(*raw, errors);
}

class Config1Table : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    list_ = loadTable(LAVIRA_SOURCE_ROOT "/src/app/lavira/Config1.json", &opened_, &raw_, &errors_);
    std::function<void(const zk::EntryList&, const LayoutEntry*, const LayoutEntry*, const std::string&)> walk =
        [&](const zk::EntryList& list, const LayoutEntry* parent, const LayoutEntry* grand, const std::string& where) {
          for (size_t i = 0; i < list.size(); ++i) {
            const std::string here = where + "/" + std::to_string(i + 1) + " " + list[i]->node;
            all_.push_back({list[i].get(), parent, grand, here});
            walk(list[i]->child, list[i].get(), parent, here);
          }
        };
    walk(list_, nullptr, nullptr, "");
  }

  void SetUp() override {
    ASSERT_TRUE(opened_) << "Config1.json not found under " LAVIRA_SOURCE_ROOT;
    ASSERT_FALSE(raw_.is_discarded()) << "Config1.json is not valid JSON";
    ASSERT_FALSE(list_.empty());
  }

  static std::vector<const Placed*> ofKind(const std::string& kind, int tag = 0) {
    std::vector<const Placed*> out;
    for (auto& p : all_)
      if (p.e->node == kind && (tag == 0 || p.e->params.integer("tag", 1) == tag)) out.push_back(&p);
    return out;
  }
  static const Placed* placedOf(const LayoutEntry* e) {
    for (auto& p : all_)
      if (p.e == e) return &p;
    return nullptr;
  }

  static inline bool opened_ = false;
  static inline Json raw_;
  static inline zk::EntryList list_;
  static inline std::vector<std::string> errors_;
  static inline std::vector<Placed> all_;
};

TEST_F(Config1Table, LoadsWithoutErrorsAndLosesNothing) {
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  EXPECT_EQ(zk::LayoutEntry::listToJson(list_), raw_);
  for (auto& p : all_) EXPECT_TRUE(p.e->params.optPoint("position")) << p.path << ": no position";
}

// Which kinds must stand inside which: a child kind (optionally of one tag), the kinds its code
// expects as its parent, and whether each such parent must hold one.
TEST_F(Config1Table, KindsAndTheNestingTheirCodeNeeds) {
  const std::set<std::string> counters = {"S_desk1", "S_desk2", "S_desk3", "S_desk3_up"};
  const std::set<std::string> desks = {"S_desk6", "S_desk7", "S_desk8"};
  struct Row {
    const char* child;
    int tag;  // 0: any
    std::set<std::string> parents;
    bool parentHoldsOne;
  };
  const std::vector<Row> rows = {
      {"S_place_grid", 0, {"S_cabinet"}, true},
      {"S_kitchen_tap", 0, {"S_kitchen_sink"}, true},
      {"S_kitchen_oven_door", 0, {"S_kitchen_oven"}, true},
      {"S_tvCabinet_drawer", 0, {"S_tvCabinet"}, true},
      {"S_safeBox_door", 0, {"S_safeBox"}, true},
      {"S_desk2_cabinet", 0, {"S_desk2"}, true},
      {"S_soil", 0, {"S_plant_bed"}, true},
      {"S_drawPaper", 0, {"S_drawBorad"}, true},
      {"S_kitchen_cabinet1", 0, counters, false},
      {"S_kitchen_cabinet2", 0, counters, false},
      {"S_kitchen_drawer", 0, counters, false},
      {"S_kitchen_dishwasher", 0, counters, false},
      {"S_kitchen_rack", 0, counters, false},
      {"S_kitchen_sink", 0, counters, false},
      {"S_tv", 1, {"S_tvCabinet"}, true},  // drops on the screen go to the cabinet under it
      {"S_tv", 3, desks, false},           // the computer puts items down on its desk
      {"S_chair1", 1, {"S_desk6"}, false}, // a front-view chair draws its picture on its parent
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.child) + (r.tag ? "#" + std::to_string(r.tag) : ""));
    const auto found = ofKind(r.child, r.tag);
    EXPECT_FALSE(found.empty()) << "missing";
    for (const Placed* p : found) {
      ASSERT_NE(p->parent, nullptr) << p->path << " must not stand at the top level";
      EXPECT_TRUE(r.parents.count(p->parent->node)) << p->path;
    }
    if (!r.parentHoldsOne) continue;
    for (const std::string& parentKind : r.parents)
      for (const Placed* parent : ofKind(parentKind)) {
        int held = 0;
        for (auto& c : parent->e->child)
          if (c->node == r.child && (r.tag == 0 || c->params.integer("tag", 1) == r.tag)) ++held;
        EXPECT_GT(held, 0) << parent->path << " holds none";
      }
  }

  // Kinds that may stand anywhere but must be there.
  for (const char* kind : {"S_cabinet", "S_chair1", "S_chili_kebab", "S_desk6", "S_desk7", "S_desk8", "S_puzzle",
                           "S_lavira_shelf", "S_umbrella_bucket", "S_safeBox", "S_tvCabinet", "S_kitchen_microwave",
                           "S_kitchen_oven", "S_desk2", "S_plant_bed", "S_cake_tray", "S_cake_book", "S_drawBorad"})
    EXPECT_FALSE(ofKind(kind).empty()) << kind << " missing";

  // Every registered compartment tag, and the dining chairs of every type.
  for (int tag : {1, 2, 3, 4}) EXPECT_FALSE(ofKind("S_place_grid", tag).empty()) << "compartment " << tag;
  for (int tag : {1, 2, 3, 4}) EXPECT_FALSE(ofKind("S_chair1", tag).empty()) << "chair type " << tag;
}

// Objects that register themselves in the main layer, or are a floor's one character holder.
TEST_F(Config1Table, RegisteredObjectsStandOnceEach) {
  struct Row {
    const char* kind;
    int tag;  // 0: any
    size_t count;
  };
  const std::vector<Row> rows = {
      {"S_tv", 1, 1},  {"S_tv", 3, 1},          {"S_tv", 2, 0},          {"S_tvCabinet_drawer", 0, 1},
      {"S_kitchen_sink", 0, 1}, {"S_kitchen_tap", 0, 1}, {"S_safeBox", 0, 1}, {"S_safeBox_door", 0, 1},
      {"S_cake_tray", 0, 1},    {"S_stairs", 1, 1},      {"S_stairs", 2, 0},  {"S_slide", 1, 1},
      {"S_slide", 2, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(ofKind(r.kind, r.tag).size(), r.count) << r.kind << "#" << r.tag;
  // One storage room at most; when it is there, a front-view chair right of x 360 leads to it.
  const auto rooms = ofKind("S_grocery_room");
  EXPECT_LE(rooms.size(), 1u);
  if (!rooms.empty()) {
    bool handOff = false;
    for (const Placed* c : ofKind("S_chair1", 1)) handOff |= c->e->params.point("position").x > 360;
    EXPECT_TRUE(handOff);
  }
}

// Every key is one the house or the framework reads, with a value of the right type.
TEST_F(Config1Table, ParamKeysAndTypes) {
  enum class T { Point, Number, Integer, Flag, Text, Folder, Side, Status, CdId, Any };
  auto integral = [](const Json& v) { return v.is_number() && std::floor(v.get<double>()) == v.get<double>(); };
  auto ok = [&](T t, const Json& v) {
    switch (t) {
      case T::Point: return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number();
      case T::Number: return v.is_number();
      case T::Integer: return integral(v);
      case T::Flag: return v.is_boolean();
      case T::Text: return v.is_string() && !v.get<std::string>().empty();
      case T::Folder: return v.is_string() && v.get<std::string>().ends_with("/");
      case T::Side: return v == "left" || v == "right";
      case T::Status: return integral(v) || (v.is_array() && v.size() == 2 && integral(v[0]) && integral(v[1]));
      case T::CdId: return v == false || integral(v);
      case T::Any: return true;
    }
    return false;
  };
  const std::map<std::string, T> fixedKeys = {
      {"position", T::Point},   {"z", T::Number},           {"anchor", T::Point},     {"imgName", T::Text},
      {"imgPath", T::Folder},   {"prePath", T::Text},       {"tag", T::Integer},      {"status", T::Status},
      {"isOpen", T::Flag},      {"insideSize", T::Number},  {"index", T::Integer},    {"dir", T::Side},
      {"flipX", T::Flag},       {"canPlaceDy", T::Flag},    {"rotateNum", T::Number}, {"doorStatus", T::Integer},
      {"washStatus", T::Integer}, {"dryStatus", T::Integer}, {"isPlace", T::Integer}, {"scaleNum", T::Point},
      {"isPlaceRole", T::Any},  {"seedType", T::Integer},   {"haveCdID", T::CdId},    {"keyImagName", T::Text},
      {"contentSize", T::Point}, {"notJump", T::Flag},
  };
  const std::map<std::string, T> itemKeys = {
      {"status", T::Integer},     {"tag", T::Integer},         {"imgName", T::Text},        {"imgName2", T::Text},
      {"imgPath", T::Folder},     {"imgIndex", T::Integer},    {"size", T::Number},         {"angle", T::Number},
      {"rotateNum", T::Number},   {"flipX", T::Flag},          {"name", T::Text},           {"color", T::Any},
      {"colorType", T::Integer},  {"typeId", T::Integer},      {"loc", T::Any},             {"seasionTag", T::Any},
      {"seedType", T::Integer},   {"seedNum", T::Integer},     {"specifiedType", T::Integer}, {"plantTag", T::Any},
      {"fruitTag", T::Any},       {"fruitNum", T::Integer},    {"existTag", T::Any},        {"bambooTag", T::Flag},
      {"bambooSum", T::Integer},  {"basketIndex", T::Integer}, {"washerIndex", T::Integer}, {"dryerIndex", T::Integer},
      {"sceneName", T::Text},     {"needChange", T::Flag},     {"canHang", T::Flag},        {"otherPos", T::Point},
      {"offsetAngle", T::Number}, {"offsetMoveX", T::Number},  {"offsetMoveY", T::Number},  {"maskOffsetY", T::Number},
      {"maskSize", T::Any},       {"amplitude", T::Number},    {"ignoreTouch", T::Flag},    {"tblIndex", T::Integer},
      {"_isInside", T::Integer},  {"isNew", T::Flag},          {"cakeType", T::Integer},    {"cakeColorId", T::Integer},
      {"cakeCreamInfoTb", T::Any}, {"cakeDecInfoTb", T::Any},  {"cakeIndex", T::Integer},   {"anchor", T::Point},
      {"position", T::Point},     {"z", T::Number},
  };
  for (auto& p : all_) {
    ASSERT_TRUE(isFixed(*p.e) || isItem(*p.e)) << p.path << ": neither a fixed object nor an item";
    const auto& keys = isFixed(*p.e) ? fixedKeys : itemKeys;
    for (auto& [key, value] : p.e->params.raw().items()) {
      auto k = keys.find(key);
      if (k == keys.end()) {
        ADD_FAILURE() << p.path << ": unknown key " << key;
        continue;
      }
      EXPECT_TRUE(ok(k->second, value)) << p.path << ": " << key << " = " << value.dump();
    }
  }
}

TEST_F(Config1Table, TopLevelStandsOnTheFloorInDepthOrder) {
  struct Standing {
    const LayoutEntry* e;
    Rect box;
  };
  std::vector<Standing> standing;
  for (auto& e : list_) {
    SCOPED_TRACE(e->node);
    const Vec2 p = e->params.point("position");
    const bool slideBody = e->node == "S_slide" && e->params.integer("tag", 1) == 1;
    EXPECT_TRUE(between(p.x, 0, kFloorWidth)) << p.x;
    EXPECT_TRUE(between(p.y, slideBody ? -kFloorHeight : 0, kFloorHeight)) << p.y;
    if (isItem(*e)) {
      // loose items lie on the walkable floor
      EXPECT_TRUE(bottomAnchored(*e));
      EXPECT_TRUE(insidePoly(kWalkable, p)) << "(" << p.x << ", " << p.y << ")";
      continue;
    }
    ASSERT_TRUE(e->params.optNumber("z")) << "no z";
    EXPECT_TRUE(between(static_cast<float>(e->params.number("z")), -10000, -9000)) << e->params.number("z");
    if (!bottomAnchored(*e)) continue;  // hung from the wall or the ceiling
    // Standing objects have their foot on the floor: inside the walkable area or at its back edge.
    EXPECT_LE(distanceToPoly(kWalkable, p), 20) << "(" << p.x << ", " << p.y << ")";
    auto box = boxOf(*e);
    ASSERT_TRUE(box) << "no size known";
    standing.push_back({e.get(), *box});
  }
  // Of two standing objects that overlap along x, the one further back is drawn further back.
  for (const Standing& a : standing)
    for (const Standing& b : standing) {
      if (a.e == b.e || a.box.maxX() <= b.box.minX() || b.box.maxX() <= a.box.minX()) continue;
      if (a.box.minY() > b.box.minY() + 1) {
        EXPECT_LT(a.e->params.number("z"), b.e->params.number("z")) << a.e->node << " behind " << b.e->node;
      }
    }
}

// The stairs and the slide must meet the upper floor's ends of them.
TEST_F(Config1Table, StairsAndSlideMeetTheUpperFloor) {
  bool opened2 = false;
  Json raw2;
  std::vector<std::string> errors2;
  const zk::EntryList upper = loadTable(LAVIRA_SOURCE_ROOT "/src/app/lavira/Config2.json", &opened2, &raw2, &errors2);
  ASSERT_TRUE(opened2);
  auto find = [](const zk::EntryList& list, const char* kind, int tag) -> const LayoutEntry* {
    for (auto& e : list)
      if (e->node == kind && e->params.integer("tag", 1) == tag) return e.get();
    return nullptr;
  };

  // A character climbs the flight from its foot to (-55.2, 261) and arrives on the upper floor at
  // (120, 20) of the landing; the floor change does not move it along x.
  const LayoutEntry* flight = find(list_, "S_stairs", 1);
  const LayoutEntry* landing = find(upper, "S_stairs", 2);
  ASSERT_NE(flight, nullptr);
  ASSERT_NE(landing, nullptr);
  const float topOfFlight = boxOf(*flight)->minX() - 55.2f;
  const float arrival = boxOf(*landing)->minX() + 120;
  EXPECT_NEAR(topOfFlight, arrival, 1);

  // The upper floor hangs a hidden copy of this floor's slide body below its bottom edge, one
  // floor height above this one: both must coincide.
  const LayoutEntry* body = find(list_, "S_slide", 1);
  const LayoutEntry* hidden = find(upper, "S_slide", 1);
  ASSERT_NE(body, nullptr);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(list_.back().get(), body) << "the slide body is built last";
  EXPECT_EQ(anchorOf(*body), anchorOf(*hidden));
  EXPECT_NEAR(body->params.point("position").x, hidden->params.point("position").x, 1e-3);
  EXPECT_NEAR(body->params.point("position").y, hidden->params.point("position").y + kFloorHeight, 1e-3);
  // What comes down the chute is put at (4640, 130), near the foot of the ride (-30.25, 23).
  const Rect slide = *boxOf(*body);
  EXPECT_LT(Vec2(slide.minX() - 30.25f, slide.minY() + 23).distance({4640, 130}), 15);
}

// Where each holder's code would put what it holds. Items in holders stand on their bottom
// centre (anchor (0.5, 0)), so their position is the point the holder's rule gives.
TEST_F(Config1Table, ChildrenStandWhereTheirHolderPutsThem) {
  using Rule = std::function<bool(const LayoutEntry& holder, const LayoutEntry& item, Vec2 p)>;
  auto range = [](float x0, float x1, float y0, float y1) -> Rule {
    return [=](const LayoutEntry&, const LayoutEntry&, Vec2 p) { return inRange(p, x0, x1, y0, y1); };
  };
  auto surface = [](Poly poly, float minY) -> Rule {
    return [=](const LayoutEntry&, const LayoutEntry&, Vec2 p) { return p.y >= minY - 1e-3f && insidePoly(poly, p); };
  };
  auto slots = [](std::vector<Vec2> points, float tol) -> Rule {
    return [=](const LayoutEntry&, const LayoutEntry&, Vec2 p) {
      for (Vec2 s : points)
        if (near(p, s, tol)) return true;
      return false;
    };
  };
  const std::map<int, Poly> gridCorners = {{1, {{18, 5}, {127, 5}, {103, 21}, {3, 21}}},
                                           {2, {{12, 5}, {125, 5}, {106, 20}, {4, 20}}},
                                           {3, {{13, 4}, {125, 4}, {102, 22}, {3, 21}}},
                                           {4, {{20, 6}, {256, 6}, {234, 31}, {4, 31}}}};
  const std::map<int, std::pair<Poly, Rect>> seats = {
      {2, {{{70, 64}, {107, 86}, {68, 107}, {31, 83}}, Rect(31, 65, 76, 35)}},
      {3, {{{46, 64}, {82, 82}, {45, 106}, {8, 84}}, Rect(8, 65, 74, 35)}},
      {4, {{{86, 73}, {154, 104}, {72, 139}, {5, 118}}, Rect(2, 80, 148, 34)}},
  };
  const std::map<std::string, Rule> itemRules = {
      {"S_place_grid",
       [&](const LayoutEntry& h, const LayoutEntry&, Vec2 p) {
         const Poly& c = gridCorners.at(h.params.integer("tag", 1));
         return between(p.y, c[0].y, c[3].y - 10) && insidePoly(c, p);
       }},
      {"S_kitchen_cabinet1", range(5, 140, 5, 25)},
      {"S_kitchen_cabinet2", range(5, 140, 5, 15)},
      {"S_desk2_cabinet", range(5, 70, 2, 40)},
      {"S_kitchen_drawer", range(10, 128, 40, 60)},
      {"S_kitchen_dishwasher", range(5, 176, 10, 40)},
      {"S_kitchen_rack",
       [](const LayoutEntry&, const LayoutEntry&, Vec2 p) {
         return inRange(p, 5, 115, 47, 52) || inRange(p, 116, 220, 11, 16);
       }},
      {"S_kitchen_sink",
       [](const LayoutEntry&, const LayoutEntry& item, Vec2 p) {
         if (item.node == "D_clean_tool" && item.params.integer("tag", 1) == 6) return near(p, {70, 20}, 0);
         const bool rim = between(p.y, 55, 55) && (between(p.x, 0, 56) || between(p.x, 110, 143));
         return rim || inRange(p, 16, 132, -11, 0);
       }},
      {"S_kitchen_microwave",
       [](const LayoutEntry&, const LayoutEntry& item, Vec2 p) {
         if (item.node == "D_pot") return near(p, {60, 0}, 0) || near(p, {170, 0}, 0);
         return inRange(p, 3, 206, 3, 48);
       }},
      {"S_kitchen_oven", range(8, 90, 30, 37)},
      {"S_desk3_up", range(10, 680, 10, 40)},  // the worktop's own surface
      {"S_safeBox", range(7.5, 82, 12, 40)},
      {"S_tvCabinet_drawer",
       [](const LayoutEntry&, const LayoutEntry& item, Vec2 p) { return item.node == "D_cd" && near(p, {102.6f, 38}, 0); }},
      {"S_desk6", surface({{398, 142}, {460, 183}, {464, 237}, {399, 282}, {282, 301}, {184, 285}, {114, 247},
                           {101, 195}, {176, 141}, {283, 122}},
                          140)},
      {"S_desk7", surface({{177, 55}, {219, 75}, {224, 111}, {180, 138}, {113, 148}, {47, 137}, {8, 115}, {6, 80},
                           {58, 54}, {115, 47}},
                          -INFINITY)},
      {"S_desk8", surface({{57, 106}, {358, 106}, {314, 184}, {10, 184}}, 107)},
      {"S_puzzle",
       [](const LayoutEntry&, const LayoutEntry&, Vec2 p) {
         return between(p.y, 32.5, 84) && insidePoly({{50, 32}, {173, 32}, {140, 87}, {22, 87}}, p);
       }},
      {"S_chair1",
       [&](const LayoutEntry& h, const LayoutEntry&, Vec2 p) {
         auto s = seats.find(h.params.integer("tag", 1));  // a front-view chair takes no items
         return s != seats.end() && h.params.flag("canPlaceDy", true) && s->second.second.contains(p) &&
                insidePoly(s->second.first, p);
       }},
      {"S_stairs",
       [](const LayoutEntry&, const LayoutEntry&, Vec2 p) {
         // the four steps of the flight: right edge and y range
         return inRange(p, 6, 121, 140, 145) || inRange(p, 6, 137, 110, 115) || inRange(p, 6, 153, 71, 76) ||
                inRange(p, 6, 170, 27, 32);
       }},
      {"S_soil",
       [](const LayoutEntry&, const LayoutEntry& item, Vec2 p) {
         // grown on the plot (5 above the growing point), or a flower planted into it
         if (item.node == "D_flower") return near(p, {15, 5}, 0) || near(p, {20, 15}, 0);
         return near(p, {15, 7}, 0);
       }},
  };
  // Hooks and stands hang what they hold by its own anchor on a slot point.
  const std::map<std::string, Rule> slotRules = {
      {"S_chili_kebab", slots({{29.6f, 92.2f}, {26.8f, 74.6f}, {25.8f, 54.4f}, {25.4f, 32.9f}, {23, 10.5f}}, 1)},
      {"S_lavira_shelf", slots({{14, 53}, {46.8f, 53}, {82.1f, 53}}, 5)},
      {"S_umbrella_bucket", slots({{27, 36.1f}, {20, 36.1f}, {37, 36.1f}}, 5)},
  };

  for (auto& placed : all_) {
    if (!placed.parent || !isFixed(*placed.parent)) continue;
    SCOPED_TRACE(placed.path);
    const LayoutEntry& holder = *placed.parent;
    const LayoutEntry& child = *placed.e;
    const Vec2 p = child.params.point("position");
    if (isItem(child)) {
      if (auto s = slotRules.find(holder.node); s != slotRules.end()) {
        EXPECT_TRUE(s->second(holder, child, p)) << "not on a slot";
        continue;
      }
      auto r = itemRules.find(holder.node);
      ASSERT_NE(r, itemRules.end()) << holder.node << " is not known to hold items";
      EXPECT_TRUE(bottomAnchored(child)) << "items in holders stand on their bottom centre";
      EXPECT_TRUE(r->second(holder, child, p)) << "(" << p.x << ", " << p.y << ") is outside the holder's zone";
      continue;
    }
    // A fixed object inside another: its anchor point lies on its holder.
    auto size = sizeOf(holder);
    ASSERT_TRUE(size) << holder.node << ": no size known";
    EXPECT_TRUE(inRange(p, 0, size->x, 0, size->y)) << "(" << p.x << ", " << p.y << ") off " << holder.node;
    if (child.node == "S_place_grid") {  // compartments lie wholly inside the cabinet
      const Rect b = *boxOf(child);
      EXPECT_TRUE(Rect(0, 0, size->x, size->y).contains(b.origin) &&
                  Rect(0, 0, size->x, size->y).contains({b.maxX(), b.maxY()}));
    }
  }

  // No two items on one slot.
  for (auto& [kind, rule] : slotRules)
    for (const Placed* rack : ofKind(kind)) {
      const auto& kids = rack->e->child;
      for (size_t i = 0; i < kids.size(); ++i)
        for (size_t j = i + 1; j < kids.size(); ++j)
          EXPECT_GT(kids[i]->params.point("position").distance(kids[j]->params.point("position")), 5) << rack->path;
    }

  // The TV-cabinet drawer stands at the place of its state.
  for (const Placed* d : ofKind("S_tvCabinet_drawer")) {
    const Vec2 want = d->e->params.flag("isOpen", false) ? Vec2{83.1f, 2.9f} : Vec2{141.2f, 31.3f};
    EXPECT_TRUE(near(d->e->params.point("position"), want, 0)) << d->path;
  }
}

// Drawer and dishwasher pieces are put at fixed points of the counter, and the sink draws its
// drain pipe at a fixed point of its counter's parent: the bodies must be where those land.
TEST_F(Config1Table, KitchenPiecesLandOnTheirBodies) {
  struct Row {
    const char* kind;
    std::vector<Vec2> pieces;  // in the counter's space; the door front's x follows the body
    float doorY;
  };
  for (const Row& r : {Row{"S_kitchen_drawer", {{207.2f, 179.6f}, {207.2f, 179}}, NAN},
                       Row{"S_kitchen_dishwasher", {{567.5f, 191}, {567.5f, 191.6f}}, 113}}) {
    for (const Placed* d : ofKind(r.kind)) {
      SCOPED_TRACE(d->path);
      const Rect body = *boxOf(*d->e);
      for (Vec2 piece : r.pieces) EXPECT_TRUE(body.contains(piece)) << "cover (" << piece.x << ", " << piece.y << ")";
      const Vec2 door = std::isnan(r.doorY) ? d->e->params.point("position")
                                            : Vec2{d->e->params.point("position").x, r.doorY};
      EXPECT_TRUE(body.contains(door)) << "door front";
    }
  }

  const auto sinks = ofKind("S_kitchen_sink");
  ASSERT_EQ(sinks.size(), 1u);
  const Placed& sink = *sinks.front();
  ASSERT_NE(sink.grand, nullptr) << "the sink's counter must itself stand in an object";
  const Placed* counter = placedOf(sink.parent);
  ASSERT_NE(counter, nullptr);
  // The sink's box in the grandparent's space.
  const Rect inCounter = *boxOf(*sink.e);
  const Rect counterBox = *boxOf(*counter->e);
  const Rect sinkBox(inCounter.minX() + counterBox.minX(), inCounter.minY() + counterBox.minY(), inCounter.size.width,
                     inCounter.size.height);
  const Vec2 pipe{371, 144.7f};
  const Rect grand(0, 0, sizeOf(*sink.grand)->x, sizeOf(*sink.grand)->y);
  EXPECT_TRUE(grand.contains(pipe)) << "the pipe lands off " << sink.grand->node;
  EXPECT_TRUE(between(pipe.x, sinkBox.minX(), sinkBox.maxX())) << "the pipe is not under the sink";
  EXPECT_LT(pipe.y, sinkBox.minY());
}

// A plot's seed and stage must agree with what stands on it.
TEST_F(Config1Table, SoilPlotsAgreeWithWhatTheyHold) {
  for (const Placed* plot : ofKind("S_soil")) {
    SCOPED_TRACE(plot->path);
    const zk::Params& params = plot->e->params;
    const int stage = params.integer("status", 1);
    EXPECT_TRUE(between(stage, 1, 5));
    int grown = 0;
    for (auto& c : plot->e->child) grown += isItem(*c);
    if (!params.has("seedType")) {
      EXPECT_EQ(stage, 1) << "an empty plot has no stage";
      EXPECT_EQ(grown, 0);
      continue;
    }
    EXPECT_EQ(grown, stage == 5 ? 1 : 0) << "only a ripe plot holds its grown item";
    for (auto& c : plot->e->child)
      EXPECT_TRUE(c->node != "D_flower" || params.integer("seedType") == 2) << "a flower grows from a flower seed";
  }
}

}  // namespace
