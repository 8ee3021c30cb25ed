/*
 * Builds a floor of scene 11 from its running list, acts on it with touches, drags or direct
 * calls, and checks both the node tree and the entries behind it. The HouseTest cases fill
 * TOLVEN_NOW_UI_CONFIGS before openFloor, because the objects are built from that list and share
 * its entries. Leaving a floor and opening it again rebuilds the objects from the same entries,
 * which shows whether a change reached the data or only the nodes. The last test works without the
 * fixture and takes the lists through a file on disk.
 */
#include <filesystem>
#include <fstream>
#include <random>

#include "house_fixture.h"
#include "zk/datadir.h"
#include "zk/services.h"

using namespace testhouse;
using eng::Vec2;
using zk::TOLVEN_NOW_UI_CONFIGS;

namespace {

// The constructor, onRender and loadOther run before an object's children exist, and initData
// after they are built, so the inner box finishes before the outer one. The toy writes no log
// lines but counts as the second of the outer box's two children.
TEST_F(HouseTest, FixedObjectHooksRunInOrderWithChildrenInside) {
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {box("outer", {100, 50}, 1, {box("inner", {10, 10}), item("toy", {50, 20})})};
  openFloor(1);
  // Opening the floor does not send the enter hook, so the test sends it by hand.
  zk::forEachObjectIn(*scene, [](zk::SceneObject& o) { o.onEnterTransitionFinish(); });
  leaveFloor();
  EXPECT_EQ(hookLog(), (std::vector<std::string>{
                           "outer:ctor", "outer:onRender parent=yes", "outer:loadOther children=0",
                           "inner:ctor", "inner:onRender parent=yes", "inner:loadOther children=0",
                           "inner:initData children=0", "outer:initData children=2",
                           "outer:enter", "inner:enter", "outer:exit", "inner:exit",
                           "outer:destructor", "inner:destructor"}));
}

TEST_F(HouseTest, EntryIsSharedNotCopied) {
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {box("a", {100, 50})};
  openFloor(1);
  auto* a = object<zk::StaticNode>("a");
  ASSERT_NE(a, nullptr);
  // Comparing addresses, not contents, is what proves sharing: a copy with equal values would fail
  // here.
  EXPECT_EQ(a->_myInfo.get(), TOLVEN_NOW_UI_CONFIGS.list(11, 1)[0].get());
  a->_myInfo->params.set("status", 2);
  EXPECT_EQ(TOLVEN_NOW_UI_CONFIGS.list(11, 1)[0]->params.integer("status"), 2);
}

// The boxes are 100 wide, so they overlap from x 150 to 200. The tap at 160 hits both and must
// reach only the front one, raised to z 5; the tap at 110 hits the back one alone.
TEST_F(HouseTest, TapReachesTheTopmostFixedObject) {
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {box("back", {100, 50}), box("front", {150, 50})};
  openFloor(1);
  object<zk::StaticNode>("front")->setLocalZOrder(5);
  eng::touches().began(0, {160, 60});
  eng::touches().ended(0, {160, 60});
  eng::touches().began(0, {110, 60});
  eng::touches().ended(0, {110, 60});
  EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "front:tap"), 1);
  EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "back:tap"), 1);
}

TEST_F(HouseTest, DropGoesToTopmostThenFallsThroughRefusalsThenFloor) {
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {box("taker", {400, 50}), box("refuser", {400, 50}, 2), item("toy", {100, 20})};
  // Both boxes cover x 400 to 500 and y 50 to 150. The drag carries the toy's bottom centre from
  // (100, 20) to (450, 80), inside both.
  openFloor(1);
  auto* refuser = object<S_testBox>("refuser");
  auto* taker = object<S_testBox>("taker");
  refuser->setLocalZOrder(5);
  auto* toy = object<zk::DynamicNode>("toy");
  // The drop point is the bottom centre: grab the toy at its middle, release over both boxes.
  Vec2 grab = toy->getInteractiveBox().center();
  drag(grab, grab + Vec2{350, 60});
  // At z 5 the refuser is asked first; its tag 2 makes it refuse, and the offer passes on to the
  // taker.
  EXPECT_EQ(refuser->offers, 1);
  EXPECT_EQ(taker->offers, 1);
  EXPECT_EQ(toy->parent(), taker);
  // Its entry moved with it, position local to the box.
  auto& top = TOLVEN_NOW_UI_CONFIGS.list(11, 1);
  // The list started with three entries; the toy's now lies in the taker's child list, which
  // leaves two.
  EXPECT_EQ(top.size(), 2u);
  ASSERT_EQ(taker->_myInfo->child.size(), 1u);
  EXPECT_EQ(taker->_myInfo->child[0].get(), toy->_myInfo.get());
  EXPECT_EQ(toy->_myInfo->params.point("position"), toy->position());

  // Picked up from the box: the box hears of it; released over nothing: the floor, inside it.
  refuser->setPosition(2500, 50);
  // The grab point is worked out again because the toy now stands inside the taker.
  grab = toy->getInteractiveBox().center();
  drag(grab, {1500, 600});
  // Only the second pick-up counts: in the first the toy was not yet in the box.
  EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "taker:nodeTouchBegan"), 1);
  EXPECT_EQ(toy->parent(), layer->_bg.get());
  // The release at y 600 is above the walkable area, which ends at 200, so y is brought down while
  // x stays near 1500.
  EXPECT_LE(toy->position().y, 200);
  EXPECT_NEAR(toy->position().x, 1500, 1);
  EXPECT_TRUE(taker->_myInfo->child.empty());
  EXPECT_EQ(top.size(), 3u);
}

TEST_F(HouseTest, NoTouchBlocksPickUpAndScroll) {
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {item("toy", {100, 20})};
  openFloor(1);
  auto* toy = object<zk::DynamicNode>("toy");
  Vec2 before = toy->position();
  layer->_noTouch = true;
  drag(toy->getInteractiveBox().center(), {600, 100});
  EXPECT_EQ(toy->position(), before);
  // No object lies at y 400, so this drag would scroll the floor if touches were allowed.
  drag({1000, 400}, {800, 400});
  EXPECT_EQ(layer->_bg->position().x, 0);
  layer->_noTouch = false;
  drag({1000, 400}, {800, 400});
  // The finger moved from 1000 to 800, so the scroll root follows by -200.
  EXPECT_EQ(layer->_bg->position().x, -200);
  // From -200 a move of +800 would give 600; maxX stops it at 0.
  drag({100, 400}, {900, 400});  // never past the left end
  EXPECT_EQ(layer->_bg->position().x, 0);
  // The count must return to 0 after blocked gestures as well as accepted ones.
  EXPECT_EQ(zk::OrviTool._fingerNum, 0);
}

TEST_F(HouseTest, ADragThatOutlivesTheLockLandsOnTheFloor) {
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {box("taker", {400, 50}), item("toy", {100, 20})};
  openFloor(1);
  auto* toy = object<zk::DynamicNode>("toy");
  auto* taker = object<S_testBox>("taker");
  Vec2 grab = toy->getInteractiveBox().center();
  eng::touches().began(0, grab);
  eng::touches().moved(0, grab + Vec2{350, 60});
  layer->_noTouch = true;  // a floor change starts while the finger still holds the toy
  eng::touches().ended(0, grab + Vec2{350, 60});
  // The release point is over the taker, yet while _noTouch is set the box is not even asked.
  EXPECT_EQ(taker->offers, 0);
  EXPECT_EQ(toy->parent(), layer->_bg.get());
  EXPECT_EQ(zk::OrviTool._fingerNum, 0);
}

TEST_F(HouseTest, ItemsInHandsAreSavedWithTheCharacterAndFallWithIt) {
  auto role = zk::LayoutEntry::make("R_adult", {{"name", "mum"}, {"position", {600, 20}}});
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {role, item("toy", {100, 20})};
  openFloor(1);
  auto* mum = object<zk::RoleNode>("mum");
  auto* toy = object<zk::DynamicNode>("toy");
  ASSERT_TRUE(mum && toy);
  drag(toy->getInteractiveBox().center(), mum->getInteractiveBox().center() + Vec2{0, 20});
  ASSERT_EQ(mum->heldItems().size(), 1u);
  // This is the same entry object that stands in the floor list, so the held toy is saved as the
  // character's child.
  ASSERT_EQ(role->child.size(), 1u);
  EXPECT_EQ(role->child[0]->params.integer("hand"), 2);
  // Rebuilt: still in the hand.
  leaveFloor();
  openFloor(1);
  // The rebuild made new objects, so the earlier mum pointer must not be used again.
  mum = object<zk::RoleNode>("mum");
  ASSERT_EQ(mum->heldItems().size(), 1u);
  mum->roleNodeFall();
  EXPECT_TRUE(mum->heldItems().empty());
  EXPECT_TRUE(role->child.empty());
  // The toy's entry is back beside the character's in the floor list.
  EXPECT_EQ(TOLVEN_NOW_UI_CONFIGS.list(11, 1).size(), 2u);
}

TEST_F(HouseTest, MalformedEntriesAreReportedAndTheRestBuilds) {
  std::vector<std::string> parseErrors;
  TOLVEN_NOW_UI_CONFIGS.list(11, 1) = zk::LayoutEntry::listFromJson(
      zk::Json::parse(R"([{"node": "S_testBox", "params": {"name": "good1", "position": "left"}},
                          {"node": 12},
                          {"node": "X_mystery"},
                          {"node": "S_noClassYet", "params": {"name": "plain"}},
                          {"node": "D_toy", "params": {"name": "good2", "size": "big"}, "child": 3}])"),
      &parseErrors);
  openFloor(1);
  // A bad child list costs only the children: good2 is still built below.
  EXPECT_EQ(parseErrors.size(), 2u);  // the kind that is not text, the child list that is not a list
  // Only X_mystery fails at build time. S_noClassYet has no class of its own but still becomes a
  // plain StaticNode, which refuses drops.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("X_mystery"), std::string::npos);
  EXPECT_NE(object("good1"), nullptr);
  EXPECT_EQ(object("good1")->position(), Vec2(0, 0));
  EXPECT_EQ(object<zk::DynamicNode>("good2")->_size, 1);
  auto* plain = object<zk::StaticNode>("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->_categoryName, "s_noClassYet");
  EXPECT_TRUE(zk::refused(plain->staticJudgeNode(object("good2"))));
}

// Many random moves between boxes, the floor, hands and the two floors' lists, with rebuilds in
// between: every item stays in the house exactly once, where it was last put.
TEST_F(HouseTest, RandomMovesKeepEveryItemExactlyOnce) {
  // The fixed seed makes a failing round repeat exactly.
  std::mt19937 rng(7);
  auto& f1 = TOLVEN_NOW_UI_CONFIGS.list(11, 1);
  auto& f2 = TOLVEN_NOW_UI_CONFIGS.list(11, 2);
  f1 = {box("b1", {300, 40}), box("b2", {700, 40}, 1, {box("b2inner", {0, 0})}),
        zk::LayoutEntry::make("R_child", {{"name", "kid"}, {"position", {1200, 20}}})};
  f2 = {box("c1", {300, 40})};
  for (int i = 0; i < 12; ++i) f1.push_back(item("item" + std::to_string(i), {float(100 + 150 * i), 20}));
  // The lambda receives itself as self so that it can descend into child lists; the sum covers
  // items held at any depth.
  auto countItem = [](const zk::EntryList& l, const std::string& name, auto&& self) -> int {
    int n = 0;
    for (auto& e : l) n += (e->params.text("name") == name) + self(e->child, name, self);
    return n;
  };
  int floor = 1;
  openFloor(floor);
  for (int round = 0; round < 300; ++round) {
    // Collected anew each round, since a rebuild replaces the objects and leaves old pointers
    // dangling.
    auto items = objects<zk::DynamicNode>();
    if (items.empty()) {  // everything is on the other floor
      leaveFloor();
      // Swaps 1 and 2.
      floor = 3 - floor;
      openFloor(floor);
      continue;
    }
    auto* it = items[rng() % items.size()];
    switch (rng() % 6) {
      case 0:
      case 1: {  // dragged somewhere on screen: a box, a character, or the floor
        std::vector<zk::SceneObject*> targets;
        for (auto* o : objects()) if (!o->isItem()) targets.push_back(o);
        auto* t = targets[rng() % targets.size()];
        drag(it->getInteractiveBox().center(), t->getInteractiveBox().center() + Vec2{0, 10});
        break;
      }
      case 2:
        it->placeFloor(Vec2{float(rng() % 2500), float(rng() % 150)});
        break;
      case 3:  // straight into another item
        // An item may not go into itself or into something it contains, as that would close a loop
        // in the tree.
        if (auto* other = items[rng() % items.size()]; other != it && !it->isAncestorOf(other)) it->placeNode(other, {});
        break;
      case 4:  // the floor changes: saved, the scene rebuilt
        leaveFloor();
        if (rng() % 2) floor = 3 - floor;
        openFloor(floor);
        break;
      case 5: {  // sent to the other floor's list, as the slide does
        if (!zk::OrviTool.isSaved(it)) break;
        // This pointer keeps the entry alive after it leaves its list and its object leaves the
        // scene.
        auto entry = it->_myInfo;
        zk::OrviTool.removeData(it);
        it->removeFromParent();
        entry->params.setPoint("position", {4640, 130});
        TOLVEN_NOW_UI_CONFIGS.list(11, 3 - floor).push_back(entry);
        break;
      }
    }
    for (int i = 0; i < 12; ++i) {
      std::string name = "item" + std::to_string(i);
      // A count of 0 means the item was lost, 2 that it was left in its old list as well as the
      // new one.
      ASSERT_EQ(countItem(f1, name, countItem) + countItem(f2, name, countItem), 1) << name << " round " << round;
    }
  }
  // What is built is what the list says, place included.
  leaveFloor();
  openFloor(floor);
  for (auto* it : objects<zk::DynamicNode>()) {
    // Without a holder the item belongs directly to the floor's own list.
    auto* holder = it->entryHolder();
    auto& list = holder ? holder->_myInfo->child : zk::OrviTool.floorList();
    EXPECT_NE(std::find(list.begin(), list.end(), it->_myInfo), list.end()) << it->_name;
    EXPECT_EQ(it->_myInfo->params.point("position"), it->position()) << it->_name;
  }
}

TEST(RunningListsFile, SurvivesRestartAndDamagedFileIsKeptAside) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's directory.
  fs::path dir = fs::temp_directory_path() / ("lavira-lists-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  zk::resetServices();
  zk::setDataDir(dir.string());
  std::vector<std::string> errors;
  eng::engine().setErrorHook([&](std::string_view m) { errors.emplace_back(m); });

  TOLVEN_NOW_UI_CONFIGS.clear();
  TOLVEN_NOW_UI_CONFIGS.list(11, 2).push_back(zk::LayoutEntry::make("S_stairs", {{"tag", 2}}));
  ASSERT_TRUE(zk::saveRunningLists());
  // Emptied first, so that the entry checked below can only have come from the file.
  TOLVEN_NOW_UI_CONFIGS.clear();
  ASSERT_TRUE(zk::loadRunningLists());
  EXPECT_EQ(TOLVEN_NOW_UI_CONFIGS.list(11, 2).at(0)->node, "S_stairs");

  std::ofstream(zk::runningListsPath()) << "{ torn";
  EXPECT_FALSE(zk::loadRunningLists());
  ASSERT_EQ(errors.size(), 1u);
  int kept = 0;
  // rfind with start 0 matches only at the beginning of the name, so this counts files with that
  // prefix.
  for (auto& e : fs::directory_iterator(dir)) kept += e.path().filename().string().rfind("house.json.bad-", 0) == 0;
  EXPECT_EQ(kept, 1);
  EXPECT_FALSE(fs::exists(zk::runningListsPath()));
  zk::setDataDir("");
  fs::remove_all(dir);
}

}  // namespace
