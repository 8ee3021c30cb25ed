// The children's bed, the parents' bed and the ladders, through real drops on the upper floor
// from Config2: where characters lie and items stand, what the beds write into their entries,
// and what the ladder does under a character.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/lavira/node/S_chair.h"
#include "app/lavira/node/S_kid_bed.h"
#include "app/lavira/node/S_ladder.h"
#include "app/lavira/node/S_parent_bed.h"
#include "furniture_fixture.h"

namespace {

using eng::Vec2;
using lavira::S_kid_bed;
using lavira::S_ladder;
using lavira::S_parent_bed;

// Spawns characters and opens the upper floor at the holder under test. Results are checked twice,
// on the live nodes and in the entries they are saved to, because a rebuilt floor has nothing but
// the entries to go by.
class BedsTest : public furniture::FurnitureTest {
 protected:
  // Gives null unless the floor holds exactly one such bed, so a test stops at its ASSERT_NE
  // instead of measuring an arbitrary one.
  S_kid_bed* openKidBed() {
    openFresh(2, 4398);
    auto beds = all<S_kid_bed>();
    return beds.size() == 1 ? beds[0] : nullptr;
  }
  // The scale stretches the view's height. The view is set before the floor is refilled and
  // opened, so both steps run at the new scale, and refilling keeps the result of an earlier scale
  // out of the next.
  S_parent_bed* openParentBed(float scale = 1) {
    zk::V.set({1024, lavira::Main::kFloorHeight * scale});
    lavira::fillFloorFromTable(2);
    openAt(2, 1387);
    auto beds = all<S_parent_bed>();
    return beds.size() == 1 ? beds[0] : nullptr;
  }
  // The character is saved right after it is built, so it has a place in the saved floor before
  // any drop moves it. The local handle ends here; the raw pointer stays usable because the root
  // holds the node.
  zk::RoleNode* role(const std::string& body, Vec2 at) {
    auto e = zk::LayoutEntry::make("R_" + body, {{"position", {at.x, at.y}}, {"sceneId", 11}});
    auto obj = zk::OrviTool.loadUI(e, root());
    zk::OrviTool.saveData(obj.get());
    return dynamic_cast<zk::RoleNode*>(obj.get());
  }
  static std::vector<zk::RoleNode*> rolesOf(const eng::Node* holder) { return lavira::surface::rolesIn(*holder); }
  static zk::Json entryValue(const zk::SceneObject* o, const char* key) { return o->_myInfo->params.at(key); }
};

// The bed is opened afresh for each row, so a place taken in one row is free again in the next. In
// the saved pair 1 means free and 2 taken, left place first.
TEST_F(BedsTest, KidsBedLaysOneCharacterOnEachPlaceAsleep) {
  struct Case {
    const char* body;
    Vec2 drop;
    int place;        // 0 left, 1 right, -1 refused
    Vec2 centre;      // where it lies
    float factor;
  };
  const Case cases[] = {
      {"adult", {200, 300}, 0, {215, 367}, 0.65f},
      {"baby", {200, 300}, 0, {175, 342}, 0.81f},
      {"lvFather", {700, 300}, 1, {784, 392}, 0.75f},
      {"child", {479, 300}, 0, {200, 367}, 0.81f},   // left of 480: the left place
      {"child", {480, 300}, 1, {700, 367}, 0.81f},
      {"child", {70, 300}, -1, {}, 0},               // left of 80
      {"child", {200, 80}, 1, {}, 0},                // too low (160 - h/2 = 85): refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.body << " at " << c.drop);
    S_kid_bed* bed = openKidBed();
    ASSERT_NE(bed, nullptr);
    zk::RoleNode* r = role(c.body, {4000, 150});
    ASSERT_NE(r, nullptr);
    // Two rules refuse a character: no place at that x, or a drop below 85. The last row falls
    // under the second (80 < 85), so its place number is never compared.
    const bool refused = c.place < 0 || c.drop.y < 85;
    dropOn(r, bed, c.drop);
    if (refused) {
      EXPECT_NE(r->parent(), bed);
      EXPECT_EQ(bed->sceneState().dump(), R"({"isPlaceRole":[1,1]})");
      continue;
    }
    ASSERT_EQ(r->parent(), bed);
    EXPECT_TRUE(savedOn(r, bed));
    EXPECT_EQ(r->poseName(), "sleep");
    EXPECT_NE(r->_status, 1);
    EXPECT_EQ(r->rotation(), -90);
    EXPECT_EQ(r->localZOrder(), 4);
    // The bed's factor multiplies the character's own size, so an adult of size 1 lies at 0.65.
    // The centre is compared below instead of the bottom, because the body is turned by 90
    // degrees.
    EXPECT_NEAR(r->scaleX(), c.factor * r->_size, 1e-4);
    EXPECT_NEAR(centreIn(bed, r).x, c.centre.x, 0.05);
    EXPECT_NEAR(centreIn(bed, r).y, c.centre.y, 0.05);
    // The tag counts places from 1, leaving 0 for a character that is not in this bed: left gives
    // 1, right gives 2.
    EXPECT_EQ(r->_sleepTag, c.place + 1);
    const zk::Json pair = c.place == 0 ? zk::Json::array({2, 1}) : zk::Json::array({1, 2});
    EXPECT_EQ(entryValue(bed, "isPlaceRole"), pair);
    // The place is taken: a second character on that side is refused.
    zk::RoleNode* second = role("child", {4050, 150});
    // Both points lie on the side just taken, 300 being left of 480 and 800 right of it, so the
    // refusal comes from the occupied place and not from the position.
    dropOn(second, bed, c.place == 0 ? Vec2{300, 300} : Vec2{800, 300});
    EXPECT_NE(second->parent(), bed);
    // Taken off: it stands upright at its own size wherever it goes.
    takeOff(r, {4000, 100});
    EXPECT_EQ(r->parent(), root());
    EXPECT_EQ(r->poseName(), "stand");
    EXPECT_EQ(r->rotation(), 0);
    EXPECT_EQ(r->_angle, 0);
    EXPECT_NEAR(r->scaleX(), r->_size, 1e-4);
    EXPECT_EQ(entryValue(bed, "isPlaceRole"), zk::Json::array({1, 1}));
  }
}

// Items follow other rules than characters: the drop point selects a zone, and the item is then
// clamped into it by its own size. For the second row x 35 becomes 30 + 40/2 = 50 and y 230
// becomes 245.
TEST_F(BedsTest, KidsBedPutsItemsInTheFirstZoneThatServesTheDrop) {
  struct Case {
    const char* kind;
    float w, h;
    Vec2 drop;
    std::optional<Vec2> at;  // none: refused
    std::optional<int> z;
  };
  const Case cases[] = {
      {"D_toy", 40, 30, {200, 300}, Vec2{200, 300}, {}},      // left upper
      {"D_toy", 40, 30, {35, 230}, Vec2{50, 245}, {}},        // clamped: x from 30 + w/2, y from 245
      {"D_toy", 40, 30, {500, 300}, Vec2{500, 310}, 1190},    // middle upper: z 1500 - y
      {"D_toy", 40, 30, {440, 300}, {}, {}},                  // exactly 440: no zone
      {"D_toy", 40, 30, {560, 300}, {}, {}},                  // exactly 560: no zone
      {"D_toy", 40, 30, {700, 250}, Vec2{700, 250}, {}},      // right upper
      {"D_toy", 40, 30, {200, 90}, Vec2{200, 90}, {}},        // left lower
      {"D_toy", 40, 130, {200, 90}, {}, {}},                  // as tall as 130: not on the shelf
      {"D_toy", 40, 30, {930, 130}, Vec2{890, 110}, {}},      // right lower, clamped
      {"D_plant_pot2", 40, 30, {200, 300}, {}, {}},           // plant pots never
      {"D_plant_pot3", 40, 30, {700, 90}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.w << " x " << c.h << " at " << c.drop);
    S_kid_bed* bed = openKidBed();
    ASSERT_NE(bed, nullptr);
    zk::DynamicNode* item = makeItem(c.kind, c.w, c.h, {4000, 100});
    dropOn(item, bed, c.drop);
    // A refusal is checked only as not being on the bed; where the item comes to rest instead is
    // left open.
    if (!c.at) {
      EXPECT_NE(item->parent(), bed);
      continue;
    }
    ASSERT_EQ(item->parent(), bed);
    EXPECT_TRUE(savedOn(item, bed));
    // Measured before the landing ends, the bottom would still be up to 5 too high, far outside
    // the tolerance of 0.001.
    advance(0.3);  // its landing drop of 5
    EXPECT_NEAR(bottomIn(bed, item).x, c.at->x, 1e-3);
    EXPECT_NEAR(bottomIn(bed, item).y, c.at->y, 1e-3);
    // Rows without a z leave the order unchecked. In the middle zone it follows the clamped y, not
    // the dropped one: 1500 - 310 = 1190.
    if (c.z) {
      EXPECT_EQ(item->localZOrder(), *c.z);
    }
  }
}

TEST_F(BedsTest, KidsBedCoversStandOverEverythingOnIt) {
  S_kid_bed* bed = openKidBed();
  ASSERT_NE(bed, nullptr);
  ASSERT_EQ(bed->_cabMask.size(), 2u);
  EXPECT_EQ(bed->_cabMask[0]->parent(), bed);
  // The drawers, built open, put their covers behind themselves (z 1); the other four stay in front.
  EXPECT_EQ(bed->_cabMask[0]->localZOrder(), 1);
  EXPECT_EQ(bed->_cabMask[1]->localZOrder(), 1);
  EXPECT_NEAR(bed->_cabMask[1]->position().x, 618.1, 1e-3);
  int covers = 0;
  // Each comparison adds 0 or 1. The two drawer covers stand at z 1 by now and are not counted,
  // which leaves four.
  for (auto& c : bed->children()) covers += c->localZOrder() == 999;
  EXPECT_EQ(covers, 4);
}

// Runs on one bed from start to end, so the order of the steps matters: each drop meets the slots
// as the previous ones left them. Here 0 means free and 1 taken, unlike the children's bed with
// its 1 and 2.
TEST_F(BedsTest, ParentsBedChoosesTheSlotsAndSendsTheRestToTheFloor) {
  S_parent_bed* bed = openParentBed();
  ASSERT_NE(bed, nullptr);
  // Adults lie 20 lower than the slot's point: their lying correction at size 1.
  struct Step {
    Vec2 drop;
    std::optional<float> slotX;  // none: the floor
    bool sound;
  };
  const Step steps[] = {
      {{300, 150}, 280, true},     // right of 200: slot 2
      {{300, 150}, 120, true},     // slot 2 taken: slot 1, wherever it was dropped
      {{100, 150}, {}, false},     // both taken: the floor, no slot chosen
  };
  // Filled in the order of placing, so lying[0] is the sleeper in slot 2 at x 280 and lying[1] the
  // one in slot 1 at x 120.
  std::vector<zk::RoleNode*> lying;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "drop at " << s.drop);
    zk::RoleNode* r = role("adult", {1150, 150});
    advance(1.1);  // the last drop's sound has ended
    dropOn(r, bed, s.drop);
    EXPECT_EQ(played(S_parent_bed::kSound), s.sound);
    if (!s.slotX) {
      EXPECT_EQ(r->parent(), root());
      continue;
    }
    ASSERT_EQ(r->parent(), bed);
    EXPECT_TRUE(savedOn(r, bed));
    EXPECT_EQ(r->poseName(), "sleep");
    EXPECT_EQ(r->localZOrder(), 3);
    EXPECT_NEAR(bottomIn(bed, r).x, *s.slotX, 1e-3);
    // The slot's point is at 230, and the lying correction of 20 brings the adult down to 210.
    EXPECT_NEAR(bottomIn(bed, r).y, 210, 1e-3);
    lying.push_back(r);
  }
  EXPECT_EQ(entryValue(bed, "status"), zk::Json::array({1, 1}));
  // Slot 1 freed: a drop right of 200 takes it, slot 2 being taken.
  takeOff(lying[1], {1150, 60});
  EXPECT_EQ(lying[1]->poseName(), "stand");
  // Index 0 stands for no slot; the character must drop its old one along with the bed, or the two
  // would disagree about who lies where.
  EXPECT_EQ(lying[1]->_sleepIndex, 0);
  EXPECT_EQ(bed->sceneState().dump(), R"({"status":[0,1]})");
  zk::RoleNode* r = role("adult", {1150, 150});
  dropOn(r, bed, {300, 150});
  ASSERT_EQ(r->parent(), bed);
  EXPECT_NEAR(bottomIn(bed, r).x, 120, 1e-3);
  // Dropped at y 65 or lower: the sound, then the floor.
  takeOff(r, {1150, 60});
  // Lets the previous drop's sound run out, so that the check below can be met only by the drop at
  // y 40.
  advance(1.5);
  zk::RoleNode* low = role("adult", {1100, 150});
  // Slot 1 is free at this moment, so the floor is the answer to the low drop and not to a full
  // bed.
  dropOn(low, bed, {150, 40});
  EXPECT_TRUE(played(S_parent_bed::kSound));
  EXPECT_EQ(low->parent(), root());
  // Wider than 250: the floor, slots untouched.
  zk::RoleNode* wide = role("adult", {1050, 150});
  // Widened after it was built, since the limit looks at the size at the time of the drop. Slot 1
  // is free here too, which leaves the width of 260 as the one reason for the floor.
  wide->setContentSize({260, 200});
  dropOn(wide, bed, {150, 150});
  EXPECT_EQ(wide->parent(), root());
  EXPECT_EQ(bed->sceneState().dump(), R"({"status":[0,1]})");
}

// The rows share one bed per scale, so items already placed stay there and must not block later
// ones.
TEST_F(BedsTest, ParentsBedItemsStayInTheAreaUpToItsTopOnEveryScreen) {
  for (float scale : {1.0f, 2.0f}) {
    S_parent_bed* bed = openParentBed(scale);
    ASSERT_NE(bed, nullptr);
    struct Case {
      float w, h;
      Vec2 drop;
      std::optional<Vec2> at;
      std::optional<int> z;
      bool floor = false;  // else refused or placed
    };
    const float s = scale;
    // Sizes are judged as they appear on the screen while positions stay in the bed's own units.
    // Hence 151 / s, which measures 151 at both scales, and the left bound 15 * s: an item 30 wide
    // dropped at x 5 goes to 15 at scale 1 and to 30 at scale 2.
    const Case cases[] = {
        {30, 20, {200, 150}, Vec2{200, 150}, {}},
        {30, 20, {5, 70}, Vec2{15 * s, 70}, {}},          // x from w/2
        {30, 20, {200, 250}, Vec2{200, 250}, 2},          // above 240: z 2
        {30, 20, {200, 260.5f}, Vec2{200, 260}, 2},       // its own y at floor 337: still in
        {30, 20, {200, 261.5f}, {}, {}},                  // at floor 338: refused
        {30, 151 / s, {200, 150}, {}, {}, true},          // taller than 150: a free floor point
        {251 / s, 20, {200, 150}, {}, {}, true},          // wider than 250
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << c.w << " x " << c.h << " at " << c.drop);
      zk::DynamicNode* item = makeItem("D_toy", c.w, c.h, {1150, 100});
      dropOn(item, bed, c.drop);
      if (!c.at) {
        EXPECT_NE(item->parent(), bed);
        // Being sent to the floor is stricter than being refused: the item must hang on the root,
        // while a refused one merely may not be on the bed.
        if (c.floor) {
          EXPECT_EQ(item->parent(), root());
        }
        continue;
      }
      ASSERT_EQ(item->parent(), bed);
      EXPECT_NEAR(bottomIn(bed, item).x, c.at->x, 1e-3);
      EXPECT_NEAR(bottomIn(bed, item).y, c.at->y, 1e-3);
      if (c.z) {
        EXPECT_EQ(item->localZOrder(), *c.z);
      }
    }
  }
}

TEST_F(BedsTest, TheLadderPutsACharacterOnTheRungForItsDropAndGivesUnderIt) {
  struct Case {
    float y;
    float rung;
  };
  // Just under 80 (a drop point at 80 itself comes back a hair above it through the world).
  const Case cases[] = {{79.99f, 45}, {81, 105}, {145.01f, 170}, {146, 170}, {211, 235}, {20, 45}};
  // Asked directly, because a real drop cannot hit the border exactly. 80 itself still belongs to
  // the lowest rung and 81 to the next.
  EXPECT_EQ(S_ladder::rungFor(80), 45);
  EXPECT_EQ(S_ladder::rungFor(81), 105);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drop y " << c.y);
    openKidBed();
    auto ladders = all<S_ladder>();
    ASSERT_EQ(ladders.size(), 2u);
    S_ladder* ladder = ladders[0];
    EXPECT_EQ(ladder->getInteractiveBox().size.width, ladder->worldBoundingBox().size.width / 2);
    zk::RoleNode* r = role("child", {4000, 150});
    dropOn(r, ladder, {20, c.y});
    ASSERT_EQ(r->parent(), ladder);
    EXPECT_TRUE(savedOn(r, ladder));
    // The drop's height selects the rung, but x is fixed: a drop at 20 is moved to 35.
    EXPECT_NEAR(bottomIn(ladder, r).x, 35, 1e-3);
    EXPECT_NEAR(bottomIn(ladder, r).y, c.rung, 1e-3);
    EXPECT_EQ(entryValue(ladder, "isPlace"), 2);
    EXPECT_EQ(entryValue(ladder, "scaleNum"), zk::Json::array({0.99, 1.01}));
    // Squashed to (0.99, 1.01) and back, twice in 0.4 s.
    float minX = 1, maxY = 1;
    int squashes = 0;
    bool down = false;
    // The extremes start at 1, the resting scale, so they record just the departures from it.
    for (int i = 0; i < 30; ++i) {
      eng::engine().step();
      minX = std::min(minX, ladder->scaleX());
      maxY = std::max(maxY, ladder->scaleY());
      // Counts dips, not steps. The flag is set below 0.9901 and cleared only above 0.9999, so
      // several steps near the bottom of one squash count once. The comma keeps both assignments
      // under the if.
      if (!down && ladder->scaleX() < 0.9901f) ++squashes, down = true;
      if (ladder->scaleX() > 0.9999f) down = false;
    }
    EXPECT_NEAR(minX, 0.99, 1e-4);
    EXPECT_NEAR(maxY, 1.01, 1e-4);
    EXPECT_EQ(squashes, 2);
    EXPECT_NEAR(ladder->scaleX(), 1, 1e-4);
    // One at a time; items never.
    zk::RoleNode* second = role("child", {4050, 150});
    dropOn(second, ladder, {20, 150});
    EXPECT_NE(second->parent(), ladder);
    zk::DynamicNode* item = makeItem("D_toy", 20, 20, {4100, 100});
    dropOn(item, ladder, {20, 150});
    EXPECT_NE(item->parent(), ladder);
    // Taken off: free, and the ladder springs back.
    takeOff(r, {4000, 100});
    EXPECT_EQ(ladder->sceneState().dump(), R"({"isPlace":1,"scaleNum":[1.0,1.0]})");
    EXPECT_EQ(entryValue(ladder, "isPlace"), 1);
    // On release the ladder overshoots its resting width first, and must be back at 1 a quarter of
    // a second later.
    EXPECT_GT(ladder->scaleX(), 1);
    advance(0.25);
    EXPECT_NEAR(ladder->scaleX(), 1, 1e-4);
  }
}

TEST_F(BedsTest, ALaddersSavedStateComesBackAndBadValuesAreReported) {
  struct Case {
    zk::Json isPlace, scaleNum;
    int place;
    Vec2 scale;
    size_t errors;
  };
  // The two values are read independently: a bad one is reported once and falls back to its
  // default, place 1 or scale (1, 1), while the good one beside it is kept.
  const Case cases[] = {
      {2, {0.99, 1.01}, 2, {0.99f, 1.01f}, 0},
      {"two", {0.99, 1.01}, 1, {0.99f, 1.01f}, 1},
      {2, "wide", 2, {1, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.isPlace.dump() + " " + c.scaleNum.dump());
    zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
    // Replaces the whole floor list by a single ladder, so the count of reported errors comes from
    // this entry alone.
    floorList(2) = {zk::LayoutEntry::make(
        "S_ladder", {{"position", {1000, 300}}, {"isPlace", c.isPlace}, {"scaleNum", c.scaleNum}})};
    openAt(2, 1000);
    auto ladders = all<S_ladder>();
    ASSERT_EQ(ladders.size(), 1u);
    EXPECT_EQ(ladders[0]->_isPlace, c.place);
    EXPECT_NEAR(ladders[0]->scaleX(), c.scale.x, 1e-4);
    EXPECT_NEAR(ladders[0]->scaleY(), c.scale.y, 1e-4);
    EXPECT_EQ(errors.size(), c.errors);
    errors.clear();
  }
}

// Saves one sitter and two sleepers, then opens the floor twice. The first round checks that they
// are back and takes them off; the second checks that the chair and the parents' bed stayed empty,
// and ends there.
TEST_F(BedsTest, ARebuiltFloorPutsSittersAndSleepersBackAndFreesTheirHoldersWhenTaken) {
  zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
  lavira::fillFloorFromTable(2);
  openAt(2, 1200);
  auto* chair = all<lavira::S_chair>().front();
  dropOn(role("adult", {900, 100}), chair, {70, 60});
  // A drop at x 100 is left of 200 and takes slot 1, which is why the rebuilt bed is expected to
  // report [1,0].
  dropOn(role("adult", {950, 100}), all<S_parent_bed>().front(), {100, 150});
  openAt(2, 4398);
  dropOn(role("child", {4000, 150}), all<S_kid_bed>().front(), {200, 300});
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "rebuilt" : "rebuilt again after the pick-ups");
    openAt(2, 1200);
    // Opening builds new nodes from the entries, so holders are looked up again instead of kept.
    // Taking the first chair works because both lookups must yield the same one.
    chair = all<lavira::S_chair>().front();
    S_parent_bed* parents = all<S_parent_bed>().front();
    auto sitters = rolesOf(chair);
    auto sleepers = rolesOf(parents);
    if (round == 1) {
      EXPECT_TRUE(sitters.empty());
      EXPECT_TRUE(sleepers.empty());
      break;
    }
    ASSERT_EQ(sitters.size(), 1u);
    ASSERT_EQ(sleepers.size(), 1u);
    EXPECT_EQ(sitters[0]->poseName(), "sit");
    EXPECT_EQ(chair->sceneState().dump(), R"({"status":1})");
    // Main refers to the sitter through a weak pointer, which has to be set again on a rebuild;
    // one left from the old floor would lock to null or to another node.
    EXPECT_EQ(main()->_roleNode1.lock().get(), sitters[0]);
    EXPECT_EQ(sleepers[0]->poseName(), "sleep");
    EXPECT_EQ(parents->sceneState().dump(), R"({"status":[1,0]})");
    takeOff(sitters[0], {900, 60});
    takeOff(sleepers[0], {1150, 60});
    EXPECT_EQ(sitters[0]->poseName(), "stand");
    EXPECT_EQ(chair->sceneState().dump(), R"({"status":0})");
    EXPECT_EQ(parents->sceneState().dump(), R"({"status":[0,0]})");
    // Free again: a new sitter sits.
    zk::RoleNode* next = role("child", {850, 100});
    dropOn(next, chair, {70, 60});
    EXPECT_EQ(next->parent(), chair);
    // The chair must be empty again before the next opening, or the second round would find this
    // child sitting there.
    takeOff(next, {850, 60});

    openAt(2, 4398);
    S_kid_bed* kids = all<S_kid_bed>().front();
    auto kidSleepers = rolesOf(kids);
    ASSERT_EQ(kidSleepers.size(), 1u);
    EXPECT_EQ(kidSleepers[0]->poseName(), "sleep");
    EXPECT_EQ(kidSleepers[0]->rotation(), -90);
    EXPECT_NEAR(kidSleepers[0]->scaleX(), 0.81, 1e-4);
    EXPECT_EQ(kids->sceneState().dump(), R"({"isPlaceRole":[2,1]})");
    takeOff(kidSleepers[0], {4000, 100});
    EXPECT_EQ(kids->sceneState().dump(), R"({"isPlaceRole":[1,1]})");
    EXPECT_EQ(kidSleepers[0]->rotation(), 0);
  }
}

}  // namespace
