// The bathtub, its bamboo tap and the shower on the upper floor, driven by taps and drops the
// way a child drives them, on the virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/lavira/node/S_bath_button.h"
#include "app/lavira/node/S_bathtub.h"
#include "app/lavira/node/S_cloth_basket.h"
#include "app/lavira/node/S_curtain.h"
#include "app/lavira/node/S_shower.h"
#include "water_fixture.h"

namespace {

using eng::Vec2;
using lavira::S_bath_button;
using lavira::S_bathtub;
using lavira::S_shower;

// A wall locker for the tub's top-left zone: takes what it is handed while open.
class T_waterLocker : public zk::StaticNode {
 public:
  explicit T_waterLocker(zk::EntryPtr info) : StaticNode(std::move(info)) { _imgName = "common/demo/box.png"; }
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override {
    ++handed;
    return zk::DropAnswer::Taken;
  }
  int handed = 0;
};
ZK_REGISTER_KIND(T_waterLocker);

class WaterBathTest : public water::WaterTest {
 protected:
  S_bathtub* openTub() {
    auto* tub = openAround<S_bathtub>(2, 3302);
    EXPECT_NE(tub, nullptr);
    return tub;
  }
  static S_bath_button* tapOf(S_bathtub* tub) { return childOf<S_bath_button>(tub); }
  static S_shower* shower() {
    auto found = all<S_shower>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  // The straight curtain, drawn shut, hangs in front of the shower: a child draws it open first.
  void drawCurtainOpen() {
    auto found = all<lavira::S_curtain1>();
    ASSERT_EQ(found.size(), 1u);
    tap(found[0]);
    advance(0.8);
    ASSERT_EQ(found[0]->sceneState()["status"], lavira::S_curtain::kOpen);
  }
  static zk::DynamicNode* wornBy(zk::RoleNode* r) { return r->getClothesNode(); }
  // A character dropped into the tub at `p`; true when it sits there.
  bool bathe(zk::RoleNode* role, S_bathtub* tub, Vec2 p = {150, 100}) {
    dropOn(role, tub, p);
    return role->parent() == tub;
  }
  // Takes a character out of the tub onto the floor.
  void takeOut(zk::RoleNode* role) {
    ASSERT_TRUE(dropAt(role, root()->convertToWorldSpace({3000, 330})));
    eng::engine().step();
  }
};

TEST_F(WaterBathTest, TapRunsTheTubsWaterTogglesWhenIdleAndRunsAgainWhenBuiltRunning) {
  S_bathtub* tub = openTub();
  ASSERT_NE(tub, nullptr);
  S_bath_button* bt = tapOf(tub);
  ASSERT_NE(bt, nullptr);
  // The upper floor's layout leaves it stopped: dry until tapped.
  EXPECT_EQ(bt->sceneState(), zk::Json({{"status", 2}}));
  EXPECT_FALSE(tub->waterRunning());
  EXPECT_TRUE(playing("sfx26108005").empty());

  tap(bt);
  EXPECT_TRUE(bt->_touchTag);
  tap(bt);  // busy: ignored
  EXPECT_EQ(bt->_status, 1);
  EXPECT_FALSE(tub->waterRunning());  // the start frames play first
  advance(0.6);
  EXPECT_TRUE(tub->waterRunning());
  EXPECT_FALSE(bt->_touchTag);
  auto sounds = playing("sfx26108005");
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_GT(sounds[0].gain, 0.99);  // the tub is in the middle of the screen
  EXPECT_EQ(tub->sceneState()["water"], true);

  tap(bt);
  EXPECT_EQ(bt->_status, 2);
  EXPECT_FALSE(tub->waterRunning());
  EXPECT_TRUE(playing("sfx26108005").empty());
  EXPECT_TRUE(bt->_touchTag);
  advance(0.6);
  EXPECT_FALSE(bt->_touchTag);
  tap(bt);
  advance(0.6);
  ASSERT_EQ(bt->_status, 1);

  // Saved running: the floor built again runs at once, with one sound; the old one went.
  openAt(2, 3302);
  EXPECT_EQ(entryOf(2, "S_bath_button")->params.integer("status"), 1);
  tub = all<S_bathtub>()[0];
  EXPECT_TRUE(tub->waterRunning());
  EXPECT_FALSE(tapOf(tub)->_touchTag);
  EXPECT_EQ(playing("sfx26108005").size(), 1u);
  // Left for the other floor: nothing plays on.
  openAt(1, 600);
  EXPECT_TRUE(playing("sfx26108005").empty());
}

TEST_F(WaterBathTest, TapWithNoStatusRunsAtOnceAndBadInputIsReported) {
  entryOf(2, "S_bath_button")->params.erase("status");
  entryOf(2, "S_shower")->params.set("status", 7);
  addRole(2, "lvMother", "mum", {3000, 330})->params.set("sex", 9);
  S_bathtub* tub = openTub();
  ASSERT_NE(tub, nullptr);
  EXPECT_TRUE(tub->waterRunning());
  EXPECT_EQ(tapOf(tub)->_status, 1);
  ASSERT_NE(shower(), nullptr);
  EXPECT_EQ(shower()->_status, 1);
  auto reported = [&](const std::string& what) {
    for (auto& e : errors)
      if (e.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(reported("S_shower: status 7"));
  // A sex out of range: reported, the body's default used, the outfit still made.
  auto* mum = named<zk::RoleNode>("mum");
  ASSERT_NE(mum, nullptr);
  EXPECT_EQ(mum->getRoleSex(), 1);
  EXPECT_TRUE(reported("sex 9 is not 1 to 4"));
  ASSERT_TRUE(bathe(mum, tub));
  EXPECT_EQ(mum->getClothesNode()->_tag, 39);
  // A bath tap outside a tub: reported, and it still toggles and sounds.
  errors.clear();
  auto loose = zk::OrviTool.loadUI(zk::LayoutEntry::make("S_bath_button", {{"position", {3000, 400}}}), root());
  auto* bt = dynamic_cast<S_bath_button*>(loose.get());
  ASSERT_NE(bt, nullptr);
  EXPECT_TRUE(reported("not on a bathtub"));
  EXPECT_EQ(bt->_status, 1);
  bt->touchEvent();
  advance(0.7);
  EXPECT_EQ(bt->_status, 2);
  EXPECT_FALSE(bt->_touchTag);
}

TEST_F(WaterBathTest, DropZonesOfTheTub) {
  S_bathtub* tub = openTub();
  ASSERT_NE(tub, nullptr);
  enum Lands { Water, Refused };
  struct Case {
    const char* what;
    float w;
    Vec2 p;
    Lands lands;
    Vec2 at{};
  };
  const Case cases[] = {
      {"left end: clamped onto the water line", 20, {30, 120}, Water, {70, 113}},
      {"middle", 40, {150, 60}, Water, {150, 105}},
      {"right end: on the line at 190", 20, {235, 80}, Water, {190, 101}},
      {"past 250 - W/2", 20, {240, 120}, Refused},
      {"not above 30", 20, {150, 30}, Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::DynamicNode* item = makeItem("D_toy", c.w, 20, {3050, 330});
    dropOn(item, tub, c.p);
    if (c.lands == Water) {
      expectStandsOn(item, tub, c.at);
      EXPECT_TRUE(savedOn(item, tub));
      EXPECT_EQ(item->localZOrder(), static_cast<int>(400 - c.at.y / 10));
    } else {
      EXPECT_NE(item->parent(), tub);
      EXPECT_FALSE(savedOn(item, tub));
    }
  }

  // Characters: two at most, 0.76 of their size, y into [60, 70], x kept off the sides.
  zk::RoleNode* a = makeRole({3000, 330});
  zk::RoleNode* b = makeRole({3050, 330});
  zk::RoleNode* c = makeRole({3100, 330});
  zk::RoleNode* edge = makeRole({3150, 330});
  dropOn(edge, tub, {40, 100});  // P.x not above 40
  EXPECT_NE(edge->parent(), tub);
  const float w = a->boundingBoxWithChildren().size.width * 0.76f;  // as it sits, hands included
  ASSERT_TRUE(bathe(a, tub, {60, 100}));
  EXPECT_FLOAT_EQ(a->scaleX(), 0.76f);
  EXPECT_NEAR(bottomIn(tub, a).x, 50 + w / 2, 0.5);
  EXPECT_NEAR(bottomIn(tub, a).y, 70, 1e-3);
  EXPECT_EQ(a->localZOrder(), 393);
  EXPECT_EQ(a->poseName(), "bathe");
  ASSERT_TRUE(bathe(b, tub, {200, 20}));
  EXPECT_NEAR(bottomIn(tub, b).y, 60, 1e-3);
  EXPECT_EQ(tub->sceneState()["roles"], 2);
  EXPECT_FALSE(bathe(c, tub));  // a third is refused
  takeOut(a);
  EXPECT_EQ(a->parent(), root());
  EXPECT_FLOAT_EQ(a->scaleX(), 1);
  EXPECT_EQ(a->poseName(), "stand");
  EXPECT_TRUE(bathe(c, tub));  // taking one out lets the next in
}

// A centre-anchored item stands on the water line at every screen scale: its anchor offset is
// taken at the size it has in the tub, not the dragged one (10 units too high at scale 2).
TEST_F(WaterBathTest, ACentreAnchoredItemStandsOnTheWaterLineAtEveryScale) {
  for (float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    auto* tub = openAround<S_bathtub>(2, 3302, scale);
    ASSERT_NE(tub, nullptr);
    zk::DynamicNode* item = makeItem("D_toy", 20, 20, {3050, 330}, {0.5f, 0.5f});
    dropOn(item, tub, {150, 60});
    expectStandsOn(item, tub, {150, 105});
  }
}

TEST_F(WaterBathTest, TopLeftZoneGoesToAnOpenLockerOrDownToTheFloor) {
  S_bathtub* tub = openTub();
  ASSERT_NE(tub, nullptr);
  // No locker: an item is refused (the floor below takes it); a character is sent down once
  // and handled.
  zk::DynamicNode* item = makeItem("D_toy", 20, 20, {3050, 330});
  dropOn(item, tub, {40, 250});
  EXPECT_EQ(item->parent(), root());
  // The refusal itself takes `z` out of the entry (the floor then gives it its own).
  item->_myInfo->params.set("z", 5);
  item->setPosition(item->position() + root()->convertToNodeSpace(tub->convertToWorldSpace({40, 250})) - floorBottom(item));
  EXPECT_EQ(tub->staticJudgeNode(item), zk::DropAnswer::Refused);
  EXPECT_FALSE(item->_myInfo->params.has("z"));
  zk::RoleNode* role = makeRole({3000, 330});
  dropOn(role, tub, {40, 250});
  ASSERT_EQ(role->parent(), root());
  const Vec2 target = role->_myInfo->params.point("position");
  advance(0.5);
  EXPECT_NEAR(role->position().x, target.x, 1e-3);
  EXPECT_NEAR(role->position().y, target.y, 1e-3);
  EXPECT_EQ(tub->sceneState()["roles"], 0);
  role->placeFloor(Vec2{2500, 300});  // out of the way of the next drops (it would hold them)

  // A registered locker that is open takes drops with P = (40, 250); closed, it is passed by.
  auto lockerObj = zk::OrviTool.loadUI(zk::LayoutEntry::make("T_waterLocker", {{"position", {2600, 300}}}), root());
  auto* locker = dynamic_cast<T_waterLocker*>(lockerObj.get());
  ASSERT_NE(locker, nullptr);
  main()->_locker = lavira::Main::weakOf<zk::StaticNode>(locker);
  zk::DynamicNode* soap = makeItem("D_toy", 20, 20, {3050, 330});
  dropOn(soap, tub, {40, 250});
  EXPECT_EQ(locker->handed, 1);
  locker->_status = 2;
  zk::DynamicNode* other = makeItem("D_toy", 20, 20, {3050, 330});
  dropOn(other, tub, {40, 250});
  EXPECT_EQ(locker->handed, 1);
}

TEST_F(WaterBathTest, BathOutfitsBySexOldClothesLandLeftOfTheTubAndOutfitsStayWornAcrossFloors) {
  S_bathtub* tub = openTub();
  ASSERT_NE(tub, nullptr);
  struct Case {
    const char* body;
    std::optional<int> sex;
    int tag;
  };
  const Case cases[] = {{"adult", std::nullopt, 40}, {"lvMother", std::nullopt, 39}, {"adult", 4, 39}, {"lvMother", 3, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.body) + " " + std::to_string(c.sex.value_or(0)));
    auto e = zk::LayoutEntry::make(std::string("R_") + c.body, {{"position", {3000, 330}}, {"sceneId", 11}});
    if (c.sex) e->params.set("sex", *c.sex);
    auto* role = dynamic_cast<zk::RoleNode*>(zk::OrviTool.loadUI(e, root()).get());
    zk::OrviTool.saveData(role);
    ASSERT_TRUE(bathe(role, tub));
    ASSERT_NE(wornBy(role), nullptr);
    EXPECT_EQ(wornBy(role)->_tag, c.tag);
    EXPECT_TRUE(wornBy(role)->_myInfo->params.flag("isNew"));
    takeOut(role);
  }
  EXPECT_EQ(tub->_clothes.size(), 4u);

  // A character in its own clothes: they come off, loose, to the left of the tub.
  zk::RoleNode* role = makeRole({3000, 330});
  zk::DynamicNode* own = makeItem("D_clothes", 40, 40, {3000, 330});
  own->placeNode(role, {.pos = Vec2{50, 100}, .z = 1, .noIgnore = true});
  role->setClothesNode(own);
  ASSERT_TRUE(bathe(role, tub));
  EXPECT_EQ(wornBy(role)->_tag, 40);
  EXPECT_EQ(own->_status, 2);
  EXPECT_FALSE(own->_ignoreTouch);
  EXPECT_NE(own->parent(), role);
  EXPECT_LT(own->worldBoundingBox().midX(), tub->worldBoundingBox().minX());

  // Bathing again in a bath outfit makes none; a special character keeps its clothes.
  takeOut(role);
  ASSERT_TRUE(bathe(role, tub));
  EXPECT_EQ(tub->_clothes.size(), 5u);
  auto se = zk::LayoutEntry::make("R_child", {{"position", {3000, 330}}, {"sceneId", 11}, {"isSpecialRole", true}});
  auto* special = dynamic_cast<zk::RoleNode*>(zk::OrviTool.loadUI(se, root()).get());
  zk::OrviTool.saveData(special);
  ASSERT_TRUE(bathe(special, tub));
  EXPECT_EQ(wornBy(special), nullptr);
  EXPECT_EQ(tub->_clothes.size(), 5u);
  EXPECT_EQ(special->poseName(), "bathe");

  // The outfit is saved with its wearer: after a floor change it is still worn.
  const std::string name = role->_name;
  openAt(1, 600);
  openAt(2, 3302);
  auto* again = named<zk::RoleNode>(name);
  ASSERT_NE(again, nullptr);
  ASSERT_NE(wornBy(again), nullptr);
  EXPECT_EQ(wornBy(again)->_tag, 40);
  EXPECT_EQ(again->poseName(), "bathe");
  EXPECT_TRUE(all<S_bathtub>()[0]->_clothes.empty());  // not saved: a new build starts afresh
}

TEST_F(WaterBathTest, TheTwentiethOutfitRetiresTheOldestOneLyingOnTheFloorWithWhatLiesOnIt) {
  S_bathtub* tub = openTub();
  ASSERT_NE(tub, nullptr);
  auto* basket = all<lavira::S_cloth_basket>().at(0);
  zk::RoleNode* role = makeRole({3000, 330});
  // Nineteen outfits, each taken off again: the first two into the basket and onto the floor.
  std::vector<zk::DynamicNode*> outfits;
  for (int i = 0; i < 19; ++i) {
    ASSERT_TRUE(bathe(role, tub));
    outfits.push_back(wornBy(role));
    takeOut(role);
    zk::DynamicNode* o = wornBy(role);
    ASSERT_NE(o, nullptr);
    if (i == 0) o->placeNode(basket, {.pos = Vec2{70, 60}});
    else if (i == 1) o->placeFloor(Vec2{2900, 300});
    else o->placeNode(tub, {.pos = Vec2{100, 110}});  // left in the water
  }
  ASSERT_EQ(tub->_clothes.size(), 19u);
  // Two things lie on the floor's outfit; both stay where they are.
  zk::DynamicNode* toy = makeItem("D_toy", 10, 10, {2900, 300});
  toy->placeNode(outfits[1], {.pos = Vec2{5, 5}});
  zk::DynamicNode* toy2 = makeItem("D_toy", 10, 10, {2900, 300});
  toy2->placeNode(outfits[1], {.pos = Vec2{25, 5}});
  const Vec2 toyWorld = toy->worldPosition(), toy2World = toy2->worldPosition();
  const std::string retired = outfits[1]->_myInfo->params.text("name");
  auto retiredEntry = outfits[1]->_myInfo;

  ASSERT_TRUE(bathe(role, tub));
  EXPECT_EQ(tub->_clothes.size(), 19u);  // one retired, one made
  EXPECT_EQ(outfits[0]->parent(), basket);  // the basket's is kept
  eng::engine().flushRemovals();
  EXPECT_EQ(toy->parent(), root());
  EXPECT_NEAR(toy->worldPosition().x, toyWorld.x, 1e-3);
  EXPECT_NEAR(toy->worldPosition().y, toyWorld.y, 1e-3);
  EXPECT_EQ(toy2->parent(), root());
  EXPECT_NEAR(toy2->worldPosition().x, toy2World.x, 1e-3);
  EXPECT_NE(topLevelEntry(2, toy->_name), nullptr);  // its entry went to the floor too
  std::function<bool(const zk::EntryList&)> has = [&](const zk::EntryList& l) {
    for (auto& e : l)
      if (e == retiredEntry || has(e->child)) return true;
    return false;
  };
  EXPECT_FALSE(has(floorList(2)));
}

TEST_F(WaterBathTest, ShowerSpraysIntoTheTubWashesPetsAndToggles) {
  S_bathtub* tub = openTub();
  ASSERT_NE(tub, nullptr);
  S_shower* sh = shower();
  ASSERT_NE(sh, nullptr);
  EXPECT_EQ(sh->_status, 1);
  EXPECT_NE(main()->drag().touchTarget(sh->getInteractiveBox().center()), sh) << "behind the shut curtain";
  drawCurtainOpen();
  auto pet = zk::LayoutEntry::make("D_pet", {{"position", {3000, 330}}, {"anchor", {0.5, 0}}, {"dirty", true}});
  auto* dog = dynamic_cast<zk::DynamicNode*>(zk::OrviTool.loadUI(pet, root()).get());
  zk::OrviTool.saveData(dog);
  dog->setContentSize({30, 30});
  dropOn(dog, tub, {150, 80});
  ASSERT_EQ(dog->parent(), tub);
  EXPECT_TRUE(dog->isDirty());  // no spray, no wash

  tap(sh);
  EXPECT_EQ(sh->_status, 2);
  EXPECT_TRUE(sh->spraying());
  EXPECT_EQ(sh->_showerParti.lock()->parent(), tub);
  EXPECT_FALSE(dog->isDirty());
  EXPECT_FALSE(dog->_myInfo->params.has("dirty"));
  EXPECT_EQ(playing("sfx26108005").size(), 1u);
  tap(sh);  // squashing: ignored
  EXPECT_EQ(sh->_status, 2);

  // A pet offered anywhere over the enlarged box is washed even when it is refused.
  auto pet2 = zk::LayoutEntry::make("D_pet", {{"position", {3000, 330}}, {"anchor", {0.5, 0}}, {"dirty", true}});
  auto* cat = dynamic_cast<zk::DynamicNode*>(zk::OrviTool.loadUI(pet2, root()).get());
  zk::OrviTool.saveData(cat);
  cat->setContentSize({30, 30});
  dropOn(cat, tub, {270, 120});
  EXPECT_NE(cat->parent(), tub);
  EXPECT_FALSE(cat->isDirty());

  advance(0.3);
  tap(sh);
  EXPECT_EQ(sh->_status, 1);
  EXPECT_FALSE(sh->spraying());
  EXPECT_TRUE(playing("sfx26108005").empty());
  EXPECT_FALSE(sh->_waterSound.handle());  // forgotten

  // Built spraying, it sprays at once; with no tub it still toggles.
  advance(0.3);
  tap(sh);
  advance(0.3);
  openAt(2, 3302);
  ASSERT_NE(shower(), nullptr);
  EXPECT_TRUE(shower()->spraying());
  main()->_bathtub.reset();
  main()->_fittingRoom.reset();
  advance(0.3);
  tap(shower());
  advance(0.3);
  tap(shower());
  EXPECT_EQ(shower()->_status, 2);
  EXPECT_EQ(playing("sfx26108005").size(), 1u);
}

}  // namespace
