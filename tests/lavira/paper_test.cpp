// The craft-paper stack on the children's bed: each tap makes an origami on the bed, saved at
// once, of a random shape and colour; they are there again when the floor is built anew.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/lavira/item/D_origami.h"
#include "app/lavira/node/S_cut_paper.h"
#include "container_fixture.h"

namespace {

using eng::Vec2;
using lavira::D_origami;
using lavira::S_cut_paper;

class PaperTest : public containers::ContainerTest {
 protected:
  // Opens the floor twice: once near x 2500 to find the stack, then around the stack's own x. Only
  // the pointer from the second opening is returned; null means that no stack was found.
  S_cut_paper* openAtStack() {
    S_cut_paper* stack = openAround<S_cut_paper>(2, 2500);
    if (!stack) return nullptr;
    return openAround<S_cut_paper>(2, root()->convertToNodeSpace(stack->worldPosition()).x);
  }
  static void tap(const zk::SceneObject* o) {
    // Touch down and up at the same point with no move between, so it counts as a tap and not as a
    // drag.
    const Vec2 at = o->worldPosition();
    eng::touches().began(3, at);
    eng::touches().ended(3, at);
  }
  // Looks at direct children only, in child order; the first test relies on that order to tell new
  // origami from old.
  static std::vector<D_origami*> origamiIn(const eng::Node* holder) {
    std::vector<D_origami*> out;
    for (auto& c : holder->children())
      if (auto* o = dynamic_cast<D_origami*>(c.get())) out.push_back(o);
    return out;
  }
};

TEST_F(PaperTest, TenQuickTapsMakeTenSavedOrigamiOnTheBed) {
  S_cut_paper* stack = openAtStack();
  ASSERT_NE(stack, nullptr);
  EXPECT_TRUE(stack->_ignoreDetect);
  EXPECT_EQ(stack->_categoryName, "");
  EXPECT_FLOAT_EQ(stack->rotation(), 45);
  auto* bed = dynamic_cast<zk::StaticNode*>(stack->parent());
  ASSERT_NE(bed, nullptr);
  // The bed may already hold origami, so everything below is counted against what was there before
  // the taps.
  const size_t before = origamiIn(bed).size();
  const size_t savedBefore = bed->_myInfo->child.size();
  for (int i = 0; i < 10; ++i) tap(stack);  // all within one step: no busy flag, no limit
  eng::engine().step();
  std::vector<D_origami*> made = origamiIn(bed);
  ASSERT_EQ(made.size(), before + 10);
  // New children come after the old ones, so cutting the first `before` leaves just the ten made
  // here.
  made.erase(made.begin(), made.begin() + static_cast<long>(before));
  EXPECT_EQ(bed->_myInfo->child.size(), savedBefore + 10);
  std::set<std::pair<int, int>> kinds;
  struct Made {
    zk::EntryPtr entry;
    int tag, colour;
  };
  // Keeps the saved entries and plain numbers, not the nodes, because the floor is opened again
  // below and new nodes are made from those entries.
  std::vector<Made> record;
  for (D_origami* o : made) {
    EXPECT_TRUE(savedOn(o, bed));
    EXPECT_TRUE(o->_ignoreDetect) << "nothing is stacked on a fresh one";
    const Vec2 p = o->_myInfo->params.point("position");
    EXPECT_EQ(p, o->position());
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
    EXPECT_GE(p.x, 645);
    EXPECT_LE(p.x, 725);
    EXPECT_GE(p.y, 85);
    EXPECT_LE(p.y, 105);
    EXPECT_GE(o->_tag, 1);
    EXPECT_LE(o->_tag, 5);
    // Colour types count from 1 and the table from 0: type 1 takes entry 0.
    EXPECT_EQ(o->color(), D_origami::kColourOf[o->_colorType - 1]);
    kinds.insert({o->_tag, o->_colorType});
    record.push_back({o->_myInfo, o->_tag, o->_colorType});
  }
  EXPECT_GT(kinds.size(), 1u) << "drawn at random";
  // The floor built anew: every one is there with its shape and colour.
  stack = openAtStack();
  ASSERT_NE(stack, nullptr);
  std::vector<D_origami*> again = origamiIn(stack->parent());
  for (const Made& m : record) {
    SCOPED_TRACE(m.tag);
    size_t found = 0;
    // An origami is known again by its very entry, not by its looks, as two may share shape and
    // colour. Exactly one match means that it was neither lost nor doubled.
    for (D_origami* o : again)
      if (o->_myInfo == m.entry) {
        ++found;
        EXPECT_EQ(o->_tag, m.tag);
        EXPECT_EQ(o->_colorType, m.colour);
        EXPECT_EQ(o->color(), D_origami::kColourOf[m.colour - 1]);
      }
    EXPECT_EQ(found, 1u);
  }
}

TEST_F(PaperTest, AStackOnNoHolderMakesItsOrigamiOnTheFloorAtTheStack) {
  ASSERT_NE(openAtStack(), nullptr);
  // Whatever opening the floor reported is dropped, so that the count at the end covers the loose
  // stack alone.
  errors.clear();
  auto obj = zk::OrviTool.loadUI(zk::LayoutEntry::make("S_cut_paper", {{"position", {300, 200}}}), root());
  auto* loose = dynamic_cast<S_cut_paper*>(obj.get());
  ASSERT_NE(loose, nullptr);
  const size_t floorEntries = floorList(2).size();
  zk::SceneObject* a = loose->createNewOrigami();
  zk::SceneObject* b = loose->createNewOrigami();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->parent(), root());
  // Off the bed the origami lies exactly where the stack is, with no random spread.
  EXPECT_EQ(a->position(), (Vec2{300, 200}));
  EXPECT_EQ(floorList(2).size(), floorEntries + 2);
  // Two origami were made but only the first reports the lack of a holder.
  EXPECT_EQ(errors.size(), 1u) << "reported once";
}

// A house holding as many entries as it keeps makes nothing more; room again, it makes again.
TEST_F(PaperTest, AFullHouseMakesNoOrigami) {
  S_cut_paper* stack = openAtStack();
  ASSERT_NE(stack, nullptr);
  auto* bed = stack->parent();
  // A reference to another list of the same configs: entries pushed here count towards the full
  // house without touching the bed.
  auto& other = zk::TOLVEN_NOW_UI_CONFIGS.list(11, 1);
  while (zk::TOLVEN_NOW_UI_CONFIGS.entryCount() < zk::kFullHouse) other.push_back(zk::LayoutEntry::make("D_toy", {}));
  const size_t before = origamiIn(bed).size();
  tap(stack);
  eng::engine().step();
  EXPECT_EQ(origamiIn(bed).size(), before);
  EXPECT_EQ(zk::TOLVEN_NOW_UI_CONFIGS.entryCount(), zk::kFullHouse);
  // Frees one place, so the next tap makes one origami and the count is back at the limit.
  other.pop_back();
  tap(stack);
  eng::engine().step();
  EXPECT_EQ(origamiIn(bed).size(), before + 1);
  EXPECT_EQ(zk::TOLVEN_NOW_UI_CONFIGS.entryCount(), zk::kFullHouse);
}

}  // namespace
