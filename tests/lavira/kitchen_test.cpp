// The kitchen appliances on the ground floor, driven the way a child drives them: the drawer and
// the dishwasher pulled out by their fronts and pushed back, things dropped inside, the wash
// after a close; pots on the hob's rings; the oven door, the bake and the food it cooks.
// Virtual clock, real taps and drops.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "app/lavira/node/S_baseDrawer.h"
#include "app/lavira/node/S_kitchen_dishwasher.h"
#include "app/lavira/node/S_kitchen_drawer.h"
#include "app/lavira/node/S_kitchen_microwave.h"
#include "app/lavira/node/S_kitchen_oven.h"
#include "app/lavira/node/S_kitchen_oven_door.h"
#include "container_fixture.h"
#include "zk/globals.h"
#include "zk/role_node.h"

namespace {

using eng::Vec2;
using lavira::S_baseDrawer;
using lavira::S_kitchen_dishwasher;
using lavira::S_kitchen_drawer;
using lavira::S_kitchen_microwave;
using lavira::S_kitchen_oven;
using lavira::S_kitchen_oven_door;

// The base counter as a recorder: what a drawer hands it and at what scale, and the plant pot's
// trip to the floor. It refuses like a plain counter.
class T_kitchenCounter : public zk::StaticNode {
 public:
  explicit T_kitchenCounter(zk::EntryPtr info) : StaticNode(std::move(info)) {}
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override {
    handed.push_back({node, node ? node->scale() : 0});
    return zk::DropAnswer::Refused;
  }
  void placeFloor(zk::SceneObject* node, float disy, bool behind) override {
    floored.push_back({node, node ? node->scale() : 0});
    StaticNode::placeFloor(node, disy, behind);
  }
  struct Seen {
    zk::SceneObject* node;
    float scale;
  };
  static inline std::vector<Seen> handed, floored;
};

class KitchenTest : public containers::ContainerTest {
 protected:
  static constexpr float kKitchenX = 600;

  void SetUp() override {
    ContainerTest::SetUp();
    T_kitchenCounter::handed.clear();
    T_kitchenCounter::floored.clear();
  }
  void openKitchen() {
    zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
    openAt(1, kKitchenX);
    auto d = all<S_kitchen_drawer>();
    auto w = all<S_kitchen_dishwasher>();
    drawer = d.size() == 1 ? d[0] : nullptr;
    washer = w.size() == 1 ? w[0] : nullptr;
    auto h = all<S_kitchen_microwave>();
    auto o = all<S_kitchen_oven>();
    auto od = all<S_kitchen_oven_door>();
    hob = h.size() == 1 ? h[0] : nullptr;
    oven = o.size() == 1 ? o[0] : nullptr;
    door = od.size() == 1 ? od[0] : nullptr;
  }
  // An item entry on the floor's top level, w x h, standing on its bottom centre.
  zk::DynamicNode* make(const std::string& kind, float w, float h, zk::Json extra = zk::Json::object()) {
    zk::Json p = {{"name", "k" + std::to_string(n_++)}, {"position", {1000, 300}}, {"anchor", {0.5, 0}}};
    p.update(extra);
    auto obj = zk::OrviTool.loadUI(zk::LayoutEntry::make(kind, p), root());
    zk::OrviTool.saveData(obj.get());
    obj->setContentSize({w, h});
    return dynamic_cast<zk::DynamicNode*>(obj.get());
  }
  // Runs the clock, noting every sound heard meanwhile.
  void run(double seconds) {
    const double end = eng::engine().now() + seconds;
    while (eng::engine().now() < end - 1e-9) {
      eng::engine().step();
      for (auto& v : zk::soundSystem().silentBackend()->voices()) heard.insert(v.name);
    }
  }
  static void tapWorld(Vec2 at) {
    eng::touches().began(7, at);
    eng::touches().ended(7, at);
  }
  static void tap(const eng::Node* on, Vec2 local) { tapWorld(on->convertToWorldSpace(local)); }
  // A tap on the middle of the drawer's front.
  static void tapFront(S_baseDrawer* d) {
    const auto s = d->_door->contentSize();
    tap(d->_door.get(), {s.width / 2, s.height / 2});
  }
  void pullOut(S_baseDrawer* d) {
    tapFront(d);
    run(0.45);
    ASSERT_TRUE(d->_isOpen);
    ASSERT_FALSE(d->_isMove);
  }
  // Drops so that the node's drop point is at `local` of the drawer body, then lets the jump end.
  void dropInto(zk::MovableNode* node, S_baseDrawer* d, Vec2 local, double settle = 0.7) {
    ASSERT_TRUE(dropAt(node, d->convertToWorldSpace(local)));
    run(settle);
  }
  static std::optional<double> soundVolume(const std::string& name) {
    for (auto& v : zk::soundSystem().silentBackend()->voices())
      if (v.name == name) return v.gain;
    return std::nullopt;
  }
  static zk::LayoutEntry* entryOf(const std::string& kind) {
    std::function<zk::LayoutEntry*(zk::EntryList&)> find = [&](zk::EntryList& l) -> zk::LayoutEntry* {
      for (auto& e : l) {
        if (e->node == kind) return e.get();
        if (auto* f = find(e->child)) return f;
      }
      return nullptr;
    };
    return find(floorList(1));
  }

  S_kitchen_drawer* drawer = nullptr;
  S_kitchen_dishwasher* washer = nullptr;
  S_kitchen_microwave* hob = nullptr;
  S_kitchen_oven* oven = nullptr;
  S_kitchen_oven_door* door = nullptr;
  std::set<std::string> heard;

 private:
  int n_ = 0;
};

// --- drawers -------------------------------------------------------------------------------

TEST_F(KitchenTest, DrawersBuildShutWithTheirPiecesAtTheirDepthsAndSlideOutByTheirFronts) {
  openKitchen();
  ASSERT_NE(drawer, nullptr);
  ASSERT_NE(washer, nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
  struct Want {
    S_baseDrawer* d;
    const char* category;
    float offset, inside;
    eng::Size body;
  };
  for (const Want& w : {Want{drawer, "s_kitchen_drawer", 50, 1, {140, 100}},
                        Want{washer, "s_kitchen_dishwasher", 40, 0.8f, {185, 135}}}) {
    SCOPED_TRACE(w.category);
    S_baseDrawer* d = w.d;
    EXPECT_EQ(d->_categoryName, w.category);
    EXPECT_FALSE(d->_isOpen);
    EXPECT_TRUE(d->_ignoreDetect);
    EXPECT_EQ(d->contentSize(), w.body);
    EXPECT_EQ(d->_insideSize, w.inside);
    ASSERT_NE(d->_mask, nullptr);
    eng::Node* counter = d->parent();
    EXPECT_EQ(d->_mask->parent(), counter);
    EXPECT_EQ(d->_door->parent(), counter);
    EXPECT_EQ(d->_mask->localZOrder(), d->_z + 1);
    EXPECT_EQ(d->_cover->localZOrder(), d->_z + 1);
    EXPECT_EQ(d->_door->localZOrder(), d->_z + 2);
    EXPECT_EQ(d->_mask->worldBoundingBox(), d->worldBoundingBox());  // the same area
    EXPECT_FALSE(d->_mask->_ignoreTouch);
    const Vec2 body = d->position(), door = d->_door->position(), cover = d->_cover->position();

    tapFront(d);
    EXPECT_TRUE(d->_isOpen);  // at the start of the slide
    EXPECT_TRUE(d->_isMove);
    EXPECT_EQ(d->sceneState()["open"], true);
    EXPECT_EQ(d->sceneState()["moving"], true);
    run(0.2);
    tapFront(d);  // during the slide: nothing
    run(0.25);
    EXPECT_TRUE(d->_isOpen);
    EXPECT_FALSE(d->_isMove);
    EXPECT_TRUE(d->_mask->_ignoreTouch);
    EXPECT_NEAR(d->position().y, body.y - w.offset, 1e-3);
    EXPECT_NEAR(d->_door->position().y, door.y - w.offset, 1e-3);
    EXPECT_NEAR(d->_mask->position().y, body.y - w.offset, 1e-3);
    EXPECT_EQ(d->_cover->position(), cover);  // the cover never moves

    // Open: taps go through the mask; the body pushes it back.
    tap(d, {d->contentSize().width / 2, 10});
    EXPECT_FALSE(d->_isOpen);
    EXPECT_FALSE(d->_mask->_ignoreTouch);  // at once
    run(0.45);
    EXPECT_NEAR(d->position().y, body.y, 1e-3);
    EXPECT_EQ(d->sceneState()["open"], false);
    EXPECT_EQ(d->sceneState()["moving"], false);
  }
  for (const char* s : {"sfx26113010", "sfx26113011", "sfx26116010", "sfx26116011", "sfx26116012"})
    EXPECT_EQ(heard.count(s), 1u) << s;
}

TEST_F(KitchenTest, OnlyOpaquePixelsOfTheShutFrontOpenIt) {
  openKitchen();
  ASSERT_NE(drawer, nullptr);
  // The body below the front lies under the mask but not under the front's picture.
  const float frontBottom = drawer->convertToNodeSpace(drawer->_door->convertToWorldSpace({0, 0})).y;
  ASSERT_GT(frontBottom, 10);
  tap(drawer, {70, frontBottom - 5});
  run(0.5);
  EXPECT_FALSE(drawer->_isOpen);
  tap(drawer->_door.get(), {5, 5});
  EXPECT_TRUE(drawer->_isOpen);
}

TEST_F(KitchenTest, DrawerDropsFollowTheClassTable) {
  houseshell::ScopedKind counterKind("S_desk3", houseshell::factoryOf<T_kitchenCounter>());
  entryOf("S_kitchen_drawer")->child.clear();  // room to tap the body at the end
  openKitchen();
  ASSERT_NE(drawer, nullptr);
  ASSERT_NE(washer, nullptr);
  enum Lands { Inside, Counter, CounterFloor };
  struct Case {
    const char* what;
    bool washer;
    const char* kind;
    float w, h;
    Vec2 drop;  // in the body
    Lands lands;
    Vec2 bottom{};  // where it stands inside
    int tag = 1;
  };
  const Case cases[] = {
      {"drawer: small item", false, "D_toy", 30, 20, {60, 50}, Inside, {60, 50}},
      {"drawer: width just under the limit", false, "D_toy", 114.9f, 20, {75, 50}, Inside, {70.55f, 50}},
      {"drawer: width at the limit", false, "D_toy", 115, 20, {70, 50}, Counter},
      {"drawer: height at the limit", false, "D_toy", 30, 80, {70, 50}, Counter},
      {"drawer: beyond the area", false, "D_toy", 30, 20, {135, 95}, Inside, {128 - 15, 60}},
      {"drawer: below the area", false, "D_toy", 30, 20, {20, 5}, Inside, {10 + 15, 40}},
      {"drawer: kitchenware", false, "D_kitchenware", 30, 20, {60, 50}, Inside, {60 - 15, 50 + 10}},
      {"drawer: cleaning tool", false, "D_clean_tool", 30, 20, {60, 50}, Inside, {60, 65}},
      {"drawer: plant pot", false, "D_plant_pot3", 30, 20, {60, 50}, CounterFloor},
      {"dishwasher: small item", true, "D_toy", 30, 20, {60, 20}, Inside, {60, 20}},
      // 187.2 wide at the inside scale: the bounds cross and the max wins, 176 - 93.6
      {"dishwasher: 0.64 x width under the limit", true, "D_toy", 234, 20, {92, 20}, Inside, {82.4f, 20}},
      {"dishwasher: 0.64 x width over the limit", true, "D_toy", 235, 20, {92, 20}, Counter},
      {"dishwasher: big pot lands at y 25 or more", true, "D_pot", 30, 20, {60, 12}, Inside, {60, 25}, 2},
      {"dishwasher: then any item down to y 10", true, "D_toy", 30, 20, {100, 12}, Inside, {100, 12}},
      {"dishwasher: a small pot down to y 10", true, "D_pot", 30, 20, {140, 12}, Inside, {140, 12}, 1},
  };
  pullOut(drawer);
  pullOut(washer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_kitchenCounter::handed.clear();
    T_kitchenCounter::floored.clear();
    S_baseDrawer* d = c.washer ? static_cast<S_baseDrawer*>(washer) : drawer;
    zk::DynamicNode* item = make(c.kind, c.w, c.h, {{"tag", c.tag}});
    dropInto(item, d, c.drop);
    switch (c.lands) {
      case Inside: {
        ASSERT_EQ(item->parent(), d);
        EXPECT_TRUE(savedOn(item, d));
        EXPECT_FALSE(item->_ignoreTouch);
        EXPECT_NEAR(item->scale(), d->_insideSize, 1e-5);
        const Vec2 b = bottomIn(d, item);
        EXPECT_NEAR(b.x, c.bottom.x, 1e-3);
        EXPECT_NEAR(b.y, c.bottom.y, 1e-3);
        // Lower in the drawer is in front; the cleaning tool's depth is that of its landing point.
        const bool raised = std::string(c.kind) == "D_clean_tool";
        EXPECT_EQ(item->localZOrder(), static_cast<int>(std::lround(1000 - c.bottom.y + (raised ? 15 : 0))));
        EXPECT_TRUE(T_kitchenCounter::handed.empty());
        break;
      }
      case Counter:
        ASSERT_EQ(T_kitchenCounter::handed.size(), 1u);
        EXPECT_EQ(T_kitchenCounter::handed[0].node, item);
        EXPECT_NEAR(T_kitchenCounter::handed[0].scale, d->_insideSize, 1e-5);
        EXPECT_EQ(item->parent(), root());  // refused there: the floor
        EXPECT_NEAR(item->scale(), 1, 1e-5);
        break;
      case CounterFloor:
        EXPECT_TRUE(T_kitchenCounter::handed.empty());
        ASSERT_EQ(T_kitchenCounter::floored.size(), 1u);
        EXPECT_NEAR(T_kitchenCounter::floored[0].scale, 1, 1e-5);  // unscaled
        EXPECT_EQ(item->parent(), root());
        break;
    }
  }
  // A character is handed to the counter at the inside scale, and lands on the floor.
  zk::RoleNode* role = makeRole({1000, 300});
  ASSERT_NE(role, nullptr);
  T_kitchenCounter::handed.clear();
  dropInto(role, washer, {90, 20});
  ASSERT_EQ(T_kitchenCounter::handed.size(), 1u);
  EXPECT_NEAR(T_kitchenCounter::handed[0].scale, 0.8 * role->_size, 1e-5);
  EXPECT_EQ(role->parent(), root());

  // Shut, the drawer sends what it is given to the floor without asking the counter. (Tapped
  // above what the counter refused: that stands on the floor in front.)
  tap(drawer, {70, 95});
  run(0.45);
  ASSERT_FALSE(drawer->_isOpen);
  T_kitchenCounter::handed.clear();
  zk::DynamicNode* late = make("D_toy", 30, 20);
  dropInto(late, drawer, {60, 80});
  EXPECT_EQ(late->parent(), root());
  EXPECT_TRUE(T_kitchenCounter::handed.empty());
}

TEST_F(KitchenTest, ItemsJumpOverTheFrontAndDropInUnlessThereIsNothingToClear) {
  openKitchen();
  ASSERT_NE(drawer, nullptr);
  pullOut(drawer);
  zk::DynamicNode* item = make("D_toy", 30, 20);
  dropInto(item, drawer, {60, 50}, 0);
  // In the air above cover and front, on the counter, at its own scale.
  EXPECT_EQ(item->parent(), drawer->parent());
  EXPECT_EQ(item->localZOrder(), drawer->_z + 10);
  EXPECT_TRUE(item->_ignoreTouch);
  run(0.21);
  // Over the front now, inside the body, dropping down.
  ASSERT_EQ(item->parent(), drawer);
  const float frontTop = drawer->convertToNodeSpace(drawer->_door->convertToWorldSpace({0, drawer->_door->contentSize().height})).y;
  EXPECT_GT(bottomIn(drawer, item).y, frontTop - 5);
  EXPECT_FALSE(savedOn(item, drawer));
  run(0.4);
  EXPECT_TRUE(savedOn(item, drawer));

  // A drawer whose front does not reach above the landing point: no drop inside the body.
  auto bare = zk::OrviTool.loadUI(
      zk::LayoutEntry::make("S_baseDrawer", {{"position", {1000, 500}}, {"anchor", {0.5, 0}}}), root());
  auto* base = dynamic_cast<S_baseDrawer*>(bare.get());
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(base->_isOpen);  // the bare base is open by default
  ASSERT_EQ(errors.size(), 1u);  // no counter
  EXPECT_NE(errors[0].find("not inside a counter"), std::string::npos);
  zk::DynamicNode* low = make("D_toy", 30, 20);
  dropInto(low, base, {60, 90}, 0.21);
  EXPECT_EQ(low->parent(), base);
  EXPECT_FALSE(low->_ignoreTouch);  // placed already
  EXPECT_NEAR(bottomIn(base, low).y, 65 + 5, 0.5);  // landing from 5 above, not from over a front
}

TEST_F(KitchenTest, DishwasherWashesForThreeSecondsAfterEveryClose) {
  openKitchen();
  ASSERT_NE(washer, nullptr);
  // Built shut, it does not wash.
  run(0.5);
  EXPECT_FALSE(washer->_washing);
  EXPECT_FALSE(washer->_light->isVisible());
  pullOut(washer);
  zk::DynamicNode* plate = make("D_plate", 30, 20, {{"dirty", true}});
  ASSERT_TRUE(plate->isDirty());
  dropInto(plate, washer, {60, 20});
  ASSERT_EQ(plate->parent(), washer);
  heard.clear();

  tap(washer, {90, 10});
  run(0.4);  // the slide ends: the wash starts
  EXPECT_TRUE(washer->_washing);
  EXPECT_EQ(washer->sceneState()["washing"], true);
  run(0.5);
  EXPECT_TRUE(washer->_light->isVisible());
  EXPECT_EQ(washer->_light->opacity(), 255);
  EXPECT_EQ(washer->_bubble->opacity(), 255);
  EXPECT_EQ(washer->_bubble->picturePath(), std::string(S_kitchen_dishwasher::kBubbles) + "3.png");  // 0.5 s: third frame
  EXPECT_TRUE(plate->isDirty());  // bobs at 0 and (soon) 0.8: two of the three steps of dirt
  run(0.35);
  EXPECT_TRUE(plate->isDirty());
  run(0.8);  // 1.65: the third bob
  EXPECT_FALSE(plate->isDirty());
  EXPECT_FALSE(plate->_myInfo->params.has("dirty"));
  EXPECT_EQ(soundVolume(S_kitchen_dishwasher::kWashSound), 1.0);
  run(1.0);  // 2.65: winding down
  EXPECT_TRUE(washer->_washing);
  EXPECT_LT(washer->_light->opacity(), 255);
  EXPECT_TRUE(plate->_moveAct.isRunning());  // the bob of 2.4 runs to its end
  run(0.15);  // 2.8: the sound fades over the last 0.3 s of its 3 s
  ASSERT_TRUE(soundVolume(S_kitchen_dishwasher::kWashSound));
  EXPECT_LT(*soundVolume(S_kitchen_dishwasher::kWashSound), 1.0);
  run(0.25);  // 3.05
  EXPECT_FALSE(washer->_washing);
  EXPECT_FALSE(washer->_light->isVisible());
  EXPECT_FALSE(washer->_bubble->isVisible());
  EXPECT_FALSE(soundVolume(S_kitchen_dishwasher::kWashSound));
  run(0.65);  // 3.7: no bob at 3.2
  EXPECT_FALSE(plate->_moveAct.isRunning());
  EXPECT_TRUE(heard.count(S_kitchen_dishwasher::kCloseSound));
}

TEST_F(KitchenTest, OpeningEndsAWashAtOnceAndAnEmptyDishwasherWashesToo) {
  // The layout's dishes taken out: closing an empty dishwasher washes all the same.
  entryOf("S_kitchen_dishwasher")->child.clear();
  openKitchen();
  ASSERT_NE(washer, nullptr);
  pullOut(washer);
  zk::DynamicNode* cup = make("D_cup", 30, 20, {{"dirty", true}});
  dropInto(cup, washer, {60, 20});
  tap(washer, {90, 10});
  run(0.4 + 1.0);
  ASSERT_TRUE(washer->_washing);
  ASSERT_TRUE(soundVolume(S_kitchen_dishwasher::kWashSound));
  tapFront(washer);
  EXPECT_FALSE(washer->_washing);
  EXPECT_TRUE(washer->_isOpen);
  run(0.25);
  EXPECT_LT(*soundVolume(S_kitchen_dishwasher::kWashSound), 0.5);
  EXPECT_TRUE(washer->_light->isVisible());
  run(0.1);  // 0.35: the sound is gone, light and bubbles still fading
  EXPECT_FALSE(soundVolume(S_kitchen_dishwasher::kWashSound));
  EXPECT_TRUE(washer->_bubble->isVisible());
  run(0.2);  // 0.55
  EXPECT_FALSE(washer->_light->isVisible());
  EXPECT_FALSE(washer->_bubble->isVisible());
  run(1.2);  // past the 1.6 s of the wash that was: no further bob
  EXPECT_FALSE(cup->_moveAct.isRunning());
  EXPECT_TRUE(cup->isDirty());  // two bobs only

  // Emptied and shut: a whole wash.
  ASSERT_TRUE(pickUp(cup));
  release(cup, root()->convertToWorldSpace({1000, 120}));
  run(0.1);
  ASSERT_NE(cup->parent(), washer);
  tap(washer, {90, 10});
  run(0.45);
  EXPECT_TRUE(washer->_washing);
  run(3.0);
  EXPECT_FALSE(washer->_washing);
}

TEST_F(KitchenTest, DrawersComeBackAsTheyWereLeftWithoutSoundOrWash) {
  openKitchen();
  ASSERT_NE(drawer, nullptr);
  pullOut(drawer);
  const Vec2 openAt = drawer->position();
  zk::DynamicNode* kept = make("D_toy", 30, 20);
  dropInto(kept, drawer, {60, 50});
  const std::string name = kept->_name;
  pullOut(washer);
  tap(washer, {90, 10});  // shut again, washing as the floor is left
  run(1.0);
  ASSERT_TRUE(washer->_washing);

  heard.clear();
  openKitchen();
  run(0.5);
  ASSERT_NE(drawer, nullptr);
  EXPECT_TRUE(drawer->_isOpen);
  EXPECT_TRUE(drawer->_mask->_ignoreTouch);
  EXPECT_EQ(drawer->position(), openAt);
  EXPECT_FALSE(washer->_isOpen);
  EXPECT_FALSE(washer->_washing);
  for (const char* s : {"sfx26113010", "sfx26116010", "sfx26116012"}) EXPECT_EQ(heard.count(s), 0u) << s;
  auto* back = named<zk::DynamicNode>(name);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->parent(), drawer);
  EXPECT_EQ(back->localZOrder(), drawer->getZorder(back, back->position()));
  // The dishwasher's dishes are at its inside scale.
  for (auto& c : washer->children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->isItem()) {
      EXPECT_NEAR(o->scale(), 0.8, 1e-5);
    }
}

TEST_F(KitchenTest, BadDrawerEntriesAreReportedOnceAndTheClassDefaultsUsed) {
  auto* e = entryOf("S_kitchen_drawer");
  e->params.set("isOpen", "yes");
  auto* w = entryOf("S_kitchen_dishwasher");
  w->params.set("insideSize", -2);
  openKitchen();
  ASSERT_NE(drawer, nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("S_kitchen_drawer: isOpen"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("S_kitchen_dishwasher: insideSize"), std::string::npos) << errors[1];
  EXPECT_FALSE(drawer->_isOpen);
  EXPECT_EQ(washer->_insideSize, 0.8f);
  pullOut(drawer);
  pullOut(washer);
}

// --- hob ------------------------------------------------------------------------------------

TEST_F(KitchenTest, PotsSnapOntoTheNearerRingAndLightItOtherItemsStandOnTheTop) {
  openKitchen();
  ASSERT_NE(hob, nullptr);
  EXPECT_EQ(hob->contentSize(), (eng::Size{228, 150}));
  // Dark at every build, even with the layout's pots on both rings.
  for (auto& l : hob->_light) {
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(l->localZOrder(), 338);
    EXPECT_FLOAT_EQ(l->scale(), 1.3f);
  }
  EXPECT_EQ(hob->sceneState(), (zk::Json{{"rings", {false, false}}}));

  enum Lands { Ring, Top, Refused };
  struct Case {
    const char* what;
    const char* kind;
    float w;
    Vec2 drop;
    Lands lands;
    Vec2 bottom{};
  };
  const Case cases[] = {
      {"pot left of the middle", "D_pot", 40, {113.9f, 60}, Ring, {60, 0}},
      {"pot on the middle: right ring", "D_pot", 40, {114, 60}, Ring, {170, 0}},
      {"item clamped to the top's back", "D_toy", 30, {10, 120}, Top, {18, 48}},
      {"item clamped to the right end", "D_toy", 30, {210, 2}, Top, {206 - 15, 3}},
      {"wide item: crossed bounds, the max wins", "D_toy", 250, {100, 20}, Top, {206 - 125, 20}},
      {"item at x 216: refused", "D_toy", 30, {216, 20}, Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::DynamicNode* item = make(c.kind, c.w, 30);
    ASSERT_TRUE(dropAt(item, hob->convertToWorldSpace(c.drop)));
    run(0.35);
    if (c.lands == Refused) {
      EXPECT_NE(item->parent(), hob);
      continue;
    }
    ASSERT_EQ(item->parent(), hob);
    EXPECT_TRUE(savedOn(item, hob));
    EXPECT_NEAR(item->scale(), 1, 1e-5);
    const Vec2 b = bottomIn(hob, item);
    EXPECT_NEAR(b.x, c.bottom.x, 1e-3);
    EXPECT_NEAR(b.y, c.bottom.y, 1e-3);
    if (c.lands == Ring) {
      const int ring = c.bottom.x > 114 ? 1 : 0;
      EXPECT_TRUE(hob->_light[ring]->isVisible());
      EXPECT_EQ(hob->_light[ring]->opacity(), 255);  // faded in over 0.3 s
    }
  }
  EXPECT_EQ(hob->sceneState(), (zk::Json{{"rings", {true, true}}}));
  // Out of reach of a finger (outside the hob's box), refused all the same.
  for (Vec2 p : {Vec2{100, -20}, Vec2{-30, 20}}) {
    zk::DynamicNode* item = make("D_toy", 30, 20);
    item->setPosition(root()->convertToNodeSpace(hob->convertToWorldSpace(p)));
    EXPECT_EQ(hob->staticJudgeNode(item), zk::DropAnswer::Refused) << p.x << " " << p.y;
    EXPECT_EQ(item->parent(), root());
  }
  zk::RoleNode* role = makeRole({1000, 300});
  role->setPosition(root()->convertToNodeSpace(hob->convertToWorldSpace({100, 60})));
  EXPECT_EQ(hob->staticJudgeNode(role), zk::DropAnswer::Refused);
}

TEST_F(KitchenTest, PickingEitherPotOffALitRingPutsItOut) {
  openKitchen();
  ASSERT_NE(hob, nullptr);
  // A tall pot and a low one on the same ring: the finger reaches the tall one above the low one.
  zk::DynamicNode* tall = make("D_pot", 60, 50);
  zk::DynamicNode* low = make("D_pot", 30, 20);
  ASSERT_TRUE(dropAt(tall, hob->convertToWorldSpace({40, 40})));
  ASSERT_TRUE(dropAt(low, hob->convertToWorldSpace({90, 40})));
  run(0.35);
  ASSERT_EQ(low->parent(), hob);
  EXPECT_EQ(bottomIn(hob, low), bottomIn(hob, tall));  // the same point
  EXPECT_TRUE(hob->_light[0]->isVisible());
  ASSERT_TRUE(pickUp(low));
  EXPECT_EQ(hob->sceneState()["rings"][0], false);
  run(0.35);
  EXPECT_FALSE(hob->_light[0]->isVisible());  // out, though the tall pot still stands there
  release(low, hob->convertToWorldSpace({60, 40}));
  run(0.35);
  EXPECT_TRUE(hob->_light[0]->isVisible());
  ASSERT_TRUE(pickUp(tall));
  run(0.35);
  EXPECT_FALSE(hob->_light[0]->isVisible());
  lift();
  // Another item picked up changes nothing.
  run(0.2);
  ASSERT_TRUE(dropAt(tall, hob->convertToWorldSpace({170, 40})));
  zk::DynamicNode* toy = make("D_toy", 20, 20);
  ASSERT_TRUE(dropAt(toy, hob->convertToWorldSpace({120, 40})));
  run(0.35);
  ASSERT_TRUE(pickUp(toy));
  lift();
  run(0.35);
  EXPECT_TRUE(hob->_light[1]->isVisible());
}

// --- oven ----------------------------------------------------------------------------------

TEST_F(KitchenTest, TheOpenOvenTakesSmallItemsTheShutOneSendsThemToTheFloor) {
  openKitchen();
  ASSERT_NE(oven, nullptr);
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->parent(), oven);
  EXPECT_FALSE(oven->_isOpen);
  EXPECT_EQ(oven->_mask->localZOrder(), 900);
  EXPECT_TRUE(oven->_mask->_ignoreTouch);
  EXPECT_EQ(door->anchorPoint(), (Vec2{0.5f, 0}));
  EXPECT_EQ(door->picturePath(), S_kitchen_oven_door::kShut);
  EXPECT_EQ(door->sceneState(), (zk::Json{{"open", false}, {"glow", false}}));
  // The layout's food inside stands at the inside scale.
  for (auto& c : oven->children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->isItem()) {
      EXPECT_NEAR(o->scale(), 0.8, 1e-5);
    }

  zk::DynamicNode* early = make("D_toy", 30, 20);
  ASSERT_TRUE(dropAt(early, oven->convertToWorldSpace({50, 50})));
  run(0.1);
  EXPECT_EQ(early->parent(), root());  // shut: the floor

  tap(door, {50, 30});
  EXPECT_TRUE(door->_isOpen);
  EXPECT_TRUE(oven->_isOpen);
  EXPECT_EQ(door->anchorPoint(), (Vec2{0.5f, 1}));
  EXPECT_EQ(door->picturePath(), S_kitchen_oven_door::kOpen);
  EXPECT_EQ(door->position(), door->_position);  // hangs from the hinge
  EXPECT_EQ(door->_myInfo->params.point("position"), door->_position);
  run(0.05);
  EXPECT_TRUE(heard.count(S_kitchen_oven_door::kOpenSound));

  struct Case {
    const char* what;
    const char* kind;
    float w, h;
    Vec2 drop;
    bool in;
    Vec2 bottom{};
  };
  const Case cases[] = {
      {"small item", "D_toy", 30, 20, {50, 50}, true, {50, 37}},
      {"clamped low and left", "D_toy", 20, 20, {5, 10}, true, {8 + 10, 30}},
      {"74 high", "D_toy", 30, 74, {50, 33}, true, {50, 33}},
      {"75 high: 0.8 x 75 is 60", "D_toy", 30, 75, {50, 33}, false},
      {"112.5 wide: 0.8 x 112.5 is 90", "D_toy", 112.5f, 20, {50, 33}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::DynamicNode* item = make(c.kind, c.w, c.h);
    ASSERT_TRUE(dropAt(item, oven->convertToWorldSpace(c.drop)));
    run(0.3);
    if (!c.in) {
      EXPECT_EQ(item->parent(), root());
      continue;
    }
    ASSERT_EQ(item->parent(), oven);
    EXPECT_TRUE(savedOn(item, oven));
    EXPECT_NEAR(item->scale(), 0.8, 1e-5);
    const Vec2 b = bottomIn(oven, item);
    EXPECT_NEAR(b.x, c.bottom.x, 1e-3);
    EXPECT_NEAR(b.y, c.bottom.y, 1e-3);
  }
  // The plant pot is refused, even open and small enough: the drag system floors it.
  zk::DynamicNode* pot = make("D_plant_pot3", 30, 20);
  EXPECT_EQ(oven->staticJudgeNode(pot), zk::DropAnswer::Refused);
  ASSERT_TRUE(dropAt(pot, oven->convertToWorldSpace({50, 50})));
  run(0.3);
  EXPECT_EQ(pot->parent(), root());
}

TEST_F(KitchenTest, ShuttingTheDoorGlowsPulsesAndCooksTheFoodInsideAtAnyDepth) {
  openKitchen();
  ASSERT_NE(oven, nullptr);
  ASSERT_NE(door, nullptr);
  tap(door, {50, 30});
  // Food in a pot, and food on its own.
  zk::DynamicNode* pan = make("D_pot", 40, 25);
  auto fruitEntry = zk::LayoutEntry::make("D_foodFruit", {{"name", "inPan"}, {"position", {8, 2}}, {"anchor", {0.5, 0}}, {"tag", 3}});
  auto inPan = std::dynamic_pointer_cast<zk::DynamicNode>(zk::OrviTool.loadUI(fruitEntry, pan));
  ASSERT_NE(inPan, nullptr);
  zk::OrviTool.saveData(inPan.get());
  inPan->setContentSize({8, 8});  // clear of the middle, where the finger takes the pan
  zk::DynamicNode* fruit = make("D_foodFruit", 20, 20, {{"tag", 4}, {"position", {1060, 300}}});
  const std::string raw = fruit->picturePath();
  ASSERT_TRUE(dropAt(pan, oven->convertToWorldSpace({30, 33})));
  ASSERT_TRUE(dropAt(fruit, oven->convertToWorldSpace({75, 33})));
  run(0.3);
  ASSERT_EQ(pan->parent(), oven);
  ASSERT_EQ(fruit->parent(), oven);
  EXPECT_FALSE(fruit->isRipe());
  heard.clear();

  tap(door, {50, 10});
  EXPECT_FALSE(door->_isOpen);
  EXPECT_FALSE(oven->_isOpen);  // at once
  EXPECT_TRUE(door->_isMove);
  EXPECT_EQ(door->picturePath(), S_kitchen_oven_door::kOpen);  // the shut picture comes 0.06 s later
  run(0.05);
  EXPECT_FALSE(oven->isBaking());
  run(0.02);  // 0.07
  EXPECT_EQ(door->picturePath(), S_kitchen_oven_door::kShut);
  EXPECT_TRUE(door->_red->isVisible());
  EXPECT_TRUE(oven->isBaking());
  EXPECT_EQ(oven->sceneState(), (zk::Json{{"open", false}, {"baking", true}}));
  EXPECT_EQ(door->sceneState(), (zk::Json{{"open", false}, {"glow", true}}));
  EXPECT_TRUE(fruit->isRipe());
  EXPECT_TRUE(inPan->isRipe());
  EXPECT_EQ(fruit->picturePath(), zk::DynamicNode::cookedPicture(raw));
  EXPECT_EQ(fruit->_myInfo->params.flag("ripe"), true);
  EXPECT_FALSE(pan->isRipe());  // not food
  tap(door, {50, 30});  // busy for the 0.21 s of the bump
  EXPECT_FALSE(door->_isOpen);
  run(0.2);  // 0.27
  EXPECT_FALSE(door->_isMove);
  EXPECT_NEAR(door->scale(), door->_size, 1e-5);
  EXPECT_TRUE(heard.count(S_kitchen_oven_door::kCloseSound));
  EXPECT_TRUE(heard.count(S_kitchen_oven::kBakeSound));
  // The pulse: wide and low at 0.4 s into each 0.8 s.
  run(0.2);  // 0.47: 0.4 into the bake
  EXPECT_NEAR(oven->scaleX(), 1.05 * oven->_size, 0.01);
  EXPECT_NEAR(oven->scaleY(), 0.95 * oven->_size, 0.01);
  run(0.09);  // 0.56: the glow's first half second
  EXPECT_NEAR(door->_red->opacity(), 150, 3);
  run(2.0);  // 2.56: the three pulses are over
  EXPECT_FALSE(oven->isBaking());
  EXPECT_NEAR(oven->scaleX(), oven->_size, 1e-5);
  EXPECT_FALSE(soundVolume(S_kitchen_oven::kBakeSound));
  EXPECT_TRUE(door->_red->isVisible());  // the glow runs 3 s
  run(0.65);  // 3.21
  EXPECT_FALSE(door->_red->isVisible());
  EXPECT_EQ(door->sceneState()["glow"], false);

  // A shut oven sends what is dropped on it to the floor.
  zk::DynamicNode* late = make("D_toy", 20, 20);
  ASSERT_TRUE(dropAt(late, oven->convertToWorldSpace({50, 95})));
  run(0.1);
  EXPECT_EQ(late->parent(), root());
}

TEST_F(KitchenTest, OpeningTheDoorStopsTheBakeAtOnceAndABuildShowsNoGlow) {
  openKitchen();
  ASSERT_NE(oven, nullptr);
  tap(door, {50, 30});
  run(0.1);
  tap(door, {50, 10});
  run(1.0);
  ASSERT_TRUE(oven->isBaking());
  ASSERT_TRUE(soundVolume(S_kitchen_oven::kBakeSound));
  tap(door, {50, 30});
  EXPECT_TRUE(door->_isOpen);
  EXPECT_FALSE(oven->isBaking());
  EXPECT_EQ(oven->scaleX(), oven->_size);
  EXPECT_EQ(oven->scaleY(), oven->_size);
  EXPECT_FALSE(door->_red->isVisible());
  run(0.02);
  EXPECT_FALSE(soundVolume(S_kitchen_oven::kBakeSound));

  // Left open, built open: the open picture, no sound, takes items.
  heard.clear();
  openKitchen();
  run(0.2);
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->_isOpen);
  EXPECT_TRUE(oven->_isOpen);
  EXPECT_EQ(door->picturePath(), S_kitchen_oven_door::kOpen);
  EXPECT_EQ(heard.count(S_kitchen_oven_door::kOpenSound), 0u);
  // Shut and left mid-bake, built shut: no glow, no bake, drops to the floor.
  tap(door, {50, 10});
  run(0.5);
  ASSERT_TRUE(oven->isBaking());
  heard.clear();
  openKitchen();
  run(0.5);
  EXPECT_FALSE(door->_isOpen);
  EXPECT_FALSE(oven->_isOpen);
  EXPECT_FALSE(oven->isBaking());
  EXPECT_FALSE(door->_red->isVisible());
  EXPECT_EQ(heard.count(S_kitchen_oven::kBakeSound), 0u);
  zk::DynamicNode* item = make("D_toy", 20, 20);
  ASSERT_TRUE(dropAt(item, oven->convertToWorldSpace({50, 95})));
  run(0.1);
  EXPECT_EQ(item->parent(), root());
}

TEST_F(KitchenTest, CookedFoodIsBuiltCookedAgain) {
  auto* fruitEntry = entryOf("S_kitchen_oven");
  ASSERT_NE(fruitEntry, nullptr);
  openKitchen();
  tap(door, {50, 30});
  run(0.1);
  tap(door, {50, 10});
  run(0.2);
  zk::DynamicNode* food = nullptr;
  for (auto& c : oven->children())
    if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get()); d && d->offersRipening()) food = d;
  ASSERT_NE(food, nullptr);
  ASSERT_TRUE(food->isRipe());
  const std::string name = food->_name, cooked = food->picturePath();
  openKitchen();
  zk::DynamicNode* again = nullptr;
  for (auto& c : oven->children())
    if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get()); d && d->offersRipening()) again = d;
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isRipe());
  EXPECT_EQ(again->picturePath(), cooked);
}

TEST_F(KitchenTest, ADoorOffAnOvenOpensAndShutsAndNothingBakes) {
  openKitchen();
  auto obj = zk::OrviTool.loadUI(zk::LayoutEntry::make("S_kitchen_oven_door", {{"position", {1000, 500}}, {"isOpen", 3}}), root());
  auto* stray = dynamic_cast<S_kitchen_oven_door*>(obj.get());
  ASSERT_NE(stray, nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("S_kitchen_oven_door: isOpen"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("not on an oven"), std::string::npos) << errors[1];
  EXPECT_FALSE(stray->_isOpen);
  tap(stray, {50, 30});
  EXPECT_TRUE(stray->_isOpen);
  tap(stray, {50, 10});
  run(0.3);
  EXPECT_FALSE(stray->_isOpen);
  EXPECT_TRUE(stray->_red->isVisible());  // it glows; there is no oven to bake
  EXPECT_FALSE(oven->isBaking());
}

}  // namespace
