#include <algorithm>

#include "house_fixture.h"
#include "zk/character_bar.h"
#include "zk/globals.h"
#include "zk/host.h"

using namespace testhouse;
using eng::Vec2;
using zk::TOLVEN_NOW_UI_CONFIGS;

namespace {

class CharacterBarTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    // A box lying under the bar's second icon.
    TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {box("box", {300, 20})};
    openFloor(1);
    bar = zk::CharacterBar::attach(*layer);
  }
  std::vector<zk::EntryPtr> roleEntries() {
    std::vector<zk::EntryPtr> out;
    for (auto& e : TOLVEN_NOW_UI_CONFIGS.list(11, 1))
      if (e->node.rfind("R_", 0) == 0) out.push_back(e);
    return out;
  }
  int taps() { return int(std::count(hookLog().begin(), hookLog().end(), "box:tap")); }
  void tap(Vec2 p) {
    eng::touches().began(0, p);
    eng::touches().ended(0, p);
  }
  zk::CharacterBar::Ptr bar;
};

TEST_F(CharacterBarTest, IconsFollowTheBodyKindsAlongTheBottom) {
  EXPECT_EQ(layer->_fixedNode.lock(), bar);
  EXPECT_EQ(bar->parent(), layer.get());
  ASSERT_EQ(bar->kinds().size(), zk::RoleNode::kBodyKinds.size());
  float lastX = -1;
  for (size_t i = 0; i < bar->kinds().size(); ++i) {
    EXPECT_EQ(bar->kinds()[i], zk::RoleNode::kBodyKinds[i]);
    auto c = bar->iconCentre(bar->kinds()[i]);
    ASSERT_TRUE(c);
    EXPECT_GT(c->x, lastX);
    EXPECT_LT(c->y, zk::CharacterBar::kHeight);
    lastX = c->x;
  }
  EXPECT_FALSE(bar->iconCentre("dragon"));
  // A second bar replaces the first.
  auto again = zk::CharacterBar::attach(*layer);
  EXPECT_EQ(bar->parent(), nullptr);
  EXPECT_EQ(layer->_fixedNode.lock(), again);
}

TEST_F(CharacterBarTest, DraggingFromAnIconPutsOneNewCharacterOnTheFloorWhereItWasLetGo) {
  Vec2 icon = *bar->iconCentre("child");
  drag(icon, {500, 150});
  auto entries = roleEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->node, "R_child");
  auto roles = objects<zk::RoleNode>();
  ASSERT_EQ(roles.size(), 1u);
  zk::RoleNode* role = roles[0];
  EXPECT_EQ(role->_myInfo, entries[0]);
  EXPECT_EQ(role->parent(), layer->_bg.get());
  EXPECT_FALSE(role->isDragging());
  EXPECT_EQ(zk::OrviTool._fingerNum, 0);
  // Held by the middle: released with the finger at y 150, its feet were at 150 - 75, inside
  // the walkable floor, so that is where it stands.
  Vec2 feet = role->dropPoint();
  EXPECT_NEAR(feet.x, 500, 0.5);
  EXPECT_NEAR(feet.y, 150 - role->getInteractiveBox().size.height / 2, 0.5);
  EXPECT_EQ(entries[0]->params.point("position"), role->position());
  // The icon did not count as a tap on the box beneath it.
  EXPECT_EQ(taps(), 0);

  // A tap on an icon, without moving, brings nothing out.
  tap(icon);
  EXPECT_EQ(roleEntries().size(), 1u);
  EXPECT_TRUE(errors.empty());
}

TEST_F(CharacterBarTest, AwayOrLockedItBringsNothingOut) {
  Vec2 icon = *bar->iconCentre("child");
  bar->iconQuit();
  // Away at once, even before it has slid off: the touch goes to what lies beneath.
  tap(icon);
  EXPECT_EQ(taps(), 1);
  drag(icon, {500, 150});  // down on the box: a tap on it, then a scroll
  EXPECT_EQ(taps(), 2);
  EXPECT_TRUE(roleEntries().empty());
  eng::engine().advance(zk::CharacterBar::kSlideSeconds + 0.05);
  EXPECT_LE(bar->stripBox().maxY(), 0);

  bar->iconBack();
  eng::engine().advance(zk::CharacterBar::kSlideSeconds + 0.05);
  EXPECT_EQ(*bar->iconCentre("child"), icon);
  // Locked (a floor change): the bar keeps its touches but makes nobody.
  layer->_noTouch = true;
  drag(icon, {500, 150});
  EXPECT_TRUE(roleEntries().empty());
  EXPECT_EQ(taps(), 2);
  layer->_noTouch = false;
  drag(icon, {500, 150});
  EXPECT_EQ(roleEntries().size(), 1u);
}

// What the house saves must read back: at kFullHouse entries nobody more comes out, said once.
TEST_F(CharacterBarTest, AFullHouseBringsNobodyOutAndSaysSoOnce) {
  std::vector<std::string> log;
  zk::setLogSink([&log](std::string_view t) { log.emplace_back(t); });
  auto& other = TOLVEN_NOW_UI_CONFIGS.list(11, 2);  // not built
  while (TOLVEN_NOW_UI_CONFIGS.entryCount() + 1 < zk::kFullHouse) other.push_back(box("toy", {0, 0}));
  Vec2 icon = *bar->iconCentre("child");
  drag(icon, {500, 150});
  EXPECT_EQ(roleEntries().size(), 1u);
  EXPECT_EQ(TOLVEN_NOW_UI_CONFIGS.entryCount(), zk::kFullHouse);
  drag(icon, {500, 150});
  drag(*bar->iconCentre("adult"), {600, 150});
  EXPECT_EQ(roleEntries().size(), 1u);
  EXPECT_EQ(objects<zk::RoleNode>().size(), 1u);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.find("as many as it keeps: no new character") != l.npos; }),
            1);
  other.pop_back();
  drag(icon, {500, 150});
  EXPECT_EQ(roleEntries().size(), 2u);
  EXPECT_TRUE(errors.empty());
  zk::setLogSink(nullptr);
}

}  // namespace
