// The hook racks and stands: items that hang themselves on the slot racks (the chili string, the
// hook rack, the umbrella stand) when let go over them, and the single-point holders (the nail,
// the towel rail, the soap dish) that take their one kind of item dropped on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/lavira/item/D_hung.h"
#include "app/lavira/node/PointHolders.h"
#include "app/lavira/node/S_chili_kebab.h"
#include "container_fixture.h"
#include "zk/action_fn.h"
#include "zk/main_layer_base.h"

namespace {

using eng::Vec2;
using lavira::D_umbrella;
using lavira::S_chili_kebab;
using lavira::S_lavira_shelf;
using lavira::S_umbrella_bucket;

// Shared helpers for the slot racks. Slots count from 0 in code while the comments count hooks
// from 1, so hook 2 is slot 1. Item and rack positions are compared with a 0.001 tolerance because
// they pass through float conversions.
class RacksTest : public containers::ContainerTest {
 protected:
  // Picks the node up and holds it with its drop point at `local` of `space` (the finger stays down).
  void hold(zk::MovableNode* n, const eng::Node* space, Vec2 local) {
    // A failed ASSERT here leaves only this helper, not the calling test, so the test runs on with
    // the node where it was.
    ASSERT_TRUE(pickUp(n));
    eng::Node* layer = main()->dragLayer();
    const Vec2 want = layer->convertToNodeSpace(space->convertToWorldSpace(local));
    // Moves by the difference between the wanted and the current drop point, both in drag layer
    // space, so the node's anchor and size need no separate handling.
    n->setPosition(n->position() + want - layer->convertToNodeSpace(n->dropPoint()));
  }
  template <class T>
  static T* fresh(const std::string& kind, Vec2 at) {
    // The entry's kind must match T, otherwise the cast yields null, which callers have to check.
    // The handle is local, so the returned raw pointer is good only while something else owns the
    // node.
    auto obj = zk::OrviTool.loadUI(zk::LayoutEntry::make(kind, {{"position", {at.x, at.y}}}), root());
    return dynamic_cast<T*>(obj.get());
  }
  // One number per slot in slot order, 1 for taken and 0 for free.
  static zk::Json slots(const zk::StaticNode* rack) { return rack->sceneState()["slots"]; }
  static bool onSlot(const zk::SceneObject* n, const lavira::SlotRack* rack, size_t slot) {
    return n->parent() == rack && n->position().distance(rack->_posList[slot]) < 1e-3f;
  }
};

// Asks vacancyCheck for the slot directly, without dragging anything, so only the distance, tie
// and occupancy rules are at work.
TEST_F(RacksTest, TheNearestFreeSlotWinsTiesGoToTheLaterOne) {
  ASSERT_NE(openAround<S_lavira_shelf>(1, 2160), nullptr);
  auto* shelf = fresh<S_lavira_shelf>("S_lavira_shelf", {2000, 500});
  auto* stand = fresh<S_umbrella_bucket>("S_umbrella_bucket", {1900, 300});
  auto* chili = fresh<S_chili_kebab>("S_chili_kebab", {1800, 600});
  ASSERT_TRUE(shelf && stand && chili);
  // The casts give the braced list a single element type; three different pointer types would not
  // deduce.
  for (lavira::SlotRack* r : {static_cast<lavira::SlotRack*>(shelf), static_cast<lavira::SlotRack*>(stand),
                              static_cast<lavira::SlotRack*>(chili)})
    r->resetSeats();
  struct Case {
    const char* what;
    lavira::SlotRack* rack;
    Vec2 at;
    // Zero-based slot index; nullopt means no slot is within reach.
    std::optional<size_t> slot;
  };
  // The stand numbers its places middle, left, right, so its slots do not run from left to right.
  // At x 32 the middle (slot 0) ties with the right (slot 2) and 2 wins; at x 22 the middle ties
  // with the left (slot 1) and 1 wins.
  const Case cases[] = {
      {"shelf: halfway between hooks 1 and 2 goes to hook 2", shelf, {30.4f, 53}, 1},
      {"shelf: next to hook 3", shelf, {80, 40}, 2},
      {"stand: 5 from the middle and the right", stand, {32, 36.1f}, 2},
      {"stand: 5 from the middle and the left", stand, {22, 36.1f}, 1},
      {"chili: the bottom hook", chili, {20, 0}, 4},
      {"farther than 1000 from every slot", shelf, {2000, 53}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.rack->vacancyCheck(c.at), c.slot);
  }
  // A taken slot is passed over.
  shelf->_vacancys[1] = shelf;
  // The same point gave slot 1 in the table. With an occupant entered there, the search falls back
  // to the equally distant slot 0.
  EXPECT_EQ(shelf->vacancyCheck({30.4f, 53}), std::optional<size_t>(0));
}

// Covers both ways onto the rack: placeNodeToShelf called directly on a held item, and a real drop
// by a finger.
TEST_F(RacksTest, TheHookRackTakesWithinItsWidthFoldsUmbrellasAndRefusesWhenFull) {
  auto* shelf = openAround<S_lavira_shelf>(1, 2160);
  ASSERT_NE(shelf, nullptr);
  // The layout hangs a handbag on hook 1 and an umbrella on hook 3.
  EXPECT_EQ(slots(shelf), (zk::Json{1, 0, 1}));
  const float width = shelf->contentSize().width;
  // Hook 2 is free during both rounds, so the refusal comes from the width check alone. Both
  // edges, 0 and the full width, count as outside.
  for (float x : {0.f, width}) {
    SCOPED_TRACE(x);
    auto* bag = makeItem("D_handbag", 30, 30, {2160, 120});
    hold(bag, shelf, {x, 53});
    EXPECT_FALSE(shelf->placeNodeToShelf(bag));
    // Ends the drag that hold() left open. The slots are read again afterwards to show that the
    // ordinary drop did not hang the bag either.
    lift();
    EXPECT_EQ(slots(shelf), (zk::Json{1, 0, 1}));
  }
  // Let go by a finger over hook 2: it hangs there from (0.5, 0.9), saved so.
  auto* bag = makeItem("D_handbag", 30, 30, {2160, 120});
  ASSERT_TRUE(dropAt(bag, shelf->convertToWorldSpace({40, 30})));
  advance(0.5);
  EXPECT_TRUE(onSlot(bag, shelf, 1));
  EXPECT_TRUE(savedOn(bag, shelf));
  EXPECT_EQ(bag->anchorPoint(), (Vec2{0.5f, 0.9f}));
  // The anchor has to reach the saved params as well as the live node, since a rebuild reads only
  // the entry.
  EXPECT_EQ(bag->_myInfo->params.point("anchor"), (Vec2{0.5f, 0.9f}));
  EXPECT_EQ(bag->localZOrder(), 500);
  EXPECT_EQ(slots(shelf), (zk::Json{1, 1, 1}));
  // Full: an open umbrella is folded all the same and lands elsewhere.
  auto* umbrella = dynamic_cast<D_umbrella*>(makeItem("D_umbrella", 30, 80, {2160, 120}));
  ASSERT_NE(umbrella, nullptr);
  // Status 2 is an open umbrella and 1 a folded one.
  umbrella->setNodeStatus(2);
  EXPECT_TRUE(umbrella->isOpen());
  hold(umbrella, shelf, {46.8f, 53});
  // Folding comes before the search for a free slot, so a false result does not mean the umbrella
  // was left untouched.
  EXPECT_FALSE(shelf->placeNodeToShelf(umbrella));
  lift();
  EXPECT_FALSE(umbrella->isOpen());
  // The fold is written to the entry too, so the umbrella stays folded when the room is built
  // again.
  EXPECT_EQ(umbrella->_myInfo->params.integer("status"), 1);
  EXPECT_NE(umbrella->parent(), shelf);
  // Drops through the drag system's ordinary route are refused by the rack itself.
  EXPECT_EQ(shelf->staticJudgeNode(umbrella), zk::DropAnswer::Refused);
  // Picking the bag up takes it off from (0.5, 0): the next rebuild finds hook 2 free.
  ASSERT_TRUE(pickUp(bag));
  // Hanging set the anchor to (0.5, 0.9); picking up must put the saved one back at the bottom
  // middle, or the bag would later stand on the floor at the wrong height.
  EXPECT_EQ(bag->_myInfo->params.point("anchor"), (Vec2{0.5f, 0}));
  release(bag, root()->convertToWorldSpace({2300, 120}));
  EXPECT_EQ(slots(shelf), (zk::Json{1, 0, 1}));
}

// Follows one umbrella through its drop by time: lifted depth at once, final depth by 0.25 s,
// shake over by 0.75 s.
TEST_F(RacksTest, TheStandTakesUmbrellasFoldedBehindItsFrontAndShakes) {
  auto* stand = openAround<S_umbrella_bucket>(1, 2080);
  ASSERT_NE(stand, nullptr);
  // Slot 0 is the middle place, so the middle is taken while left and right are free.
  EXPECT_EQ(slots(stand), (zk::Json{1, 0, 0}));
  auto* umbrella = dynamic_cast<D_umbrella*>(makeItem("D_umbrella", 20, 80, {2200, 120}));
  ASSERT_NE(umbrella, nullptr);
  umbrella->setNodeStatus(2);
  // Released 5 from the middle and the right place: the middle is taken, so the right one.
  ASSERT_TRUE(dropAt(umbrella, stand->convertToWorldSpace({32, 36.1f})));
  // Checked before any time passes: the umbrella starts at the lift depth and changes to depth 1
  // only later in the move.
  EXPECT_EQ(umbrella->localZOrder(), S_umbrella_bucket::kLiftDepth);
  advance(0.25);
  EXPECT_EQ(umbrella->localZOrder(), 1);
  // The shake is still on a quarter second after the drop and must be off after another half
  // second.
  EXPECT_TRUE(stand->sceneState()["shaking"].get<bool>());
  advance(0.5);
  EXPECT_FALSE(stand->sceneState()["shaking"].get<bool>());
  EXPECT_TRUE(onSlot(umbrella, stand, 2));
  EXPECT_FALSE(umbrella->isOpen());
  EXPECT_EQ(slots(stand), (zk::Json{1, 0, 1}));
  // Only umbrellas hang themselves here; a handbag over the stand is an ordinary drop.
  auto* bag = makeItem("D_handbag", 20, 20, {2200, 120});
  // This point is nearest the left place, which is free, so it is the bag's kind and not a lack of
  // room that keeps it out.
  ASSERT_TRUE(dropAt(bag, stand->convertToWorldSpace({20, 36.1f})));
  EXPECT_NE(bag->parent(), stand);
  EXPECT_EQ(slots(stand), (zk::Json{1, 0, 1}));
}

// Mirroring shows as a negative scaleX. It must appear on hooks 2 and 4, survive rebuilds and be
// undone by a pick-up.
TEST_F(RacksTest, AChiliOnHookTwoStaysMirroredAndTakenAcrossRebuilds) {
  auto* chili = openAround<S_chili_kebab>(1, 150);
  ASSERT_NE(chili, nullptr);
  // The layout hangs chilies on hooks 1 and 3.
  EXPECT_EQ(slots(chili), (zk::Json{1, 0, 1, 0, 0}));
  auto* fruit = makeItem("D_foodFruit", 20, 30, {300, 120});
  const std::string name = fruit->_name;
  ASSERT_TRUE(dropAt(fruit, chili->convertToWorldSpace({27, 72})));
  // The mirroring happens on the drop itself, before the chili has settled on its hook.
  EXPECT_LT(fruit->scaleX(), 0);
  advance(0.8);
  EXPECT_TRUE(onSlot(fruit, chili, 1));
  EXPECT_EQ(fruit->localZOrder(), 500);
  // Saved on the hook itself, not above it.
  EXPECT_LT(fruit->_myInfo->params.point("position").distance({26.8f, 74.6f}), 1e-3f);
  // Two rounds are needed: if a rebuild flipped the saved scale instead of setting it, one of them
  // would show the chili the wrong way round.
  for (int rebuild = 0; rebuild < 2; ++rebuild) {
    SCOPED_TRACE(rebuild);
    chili = openAround<S_chili_kebab>(1, 150);
    ASSERT_NE(chili, nullptr);
    // The earlier pointer belongs to the previous build, so the chili is looked up again by name.
    auto* again = named<zk::DynamicNode>(name);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->parent(), chili);
    EXPECT_LT(again->scaleX(), 0) << "mirrored on hook 2";
    EXPECT_EQ(slots(chili), (zk::Json{1, 1, 1, 0, 0}));
  }
  // A second chili let go on hook 2 goes to the nearest free hook, 4, mirrored too.
  auto* second = makeItem("D_foodFruit", 20, 30, {300, 120});
  // Hooks 1, 2 and 3 are taken by now, which leaves 4 and 5 to choose from, and 4 is nearer to the
  // drop point.
  ASSERT_TRUE(dropAt(second, chili->convertToWorldSpace({26.8f, 74.6f})));
  advance(0.8);
  EXPECT_TRUE(onSlot(second, chili, 3));
  EXPECT_LT(second->scaleX(), 0);
  EXPECT_EQ(slots(chili), (zk::Json{1, 1, 1, 1, 0}));
  // Picked up, the first one is itself again.
  auto* first = named<zk::DynamicNode>(name);
  ASSERT_TRUE(pickUp(first));
  // Taking it off must clear both the mirroring and any tilt left by the swing, or they would go
  // along to its next place.
  EXPECT_GT(first->scaleX(), 0);
  EXPECT_EQ(first->rotation(), 0);
  lift();
}

TEST_F(RacksTest, AShakeRunningSkipsTheNextShakeAndItsSwings) {
  auto* shelf = openAround<S_lavira_shelf>(1, 2160);
  ASSERT_NE(shelf, nullptr);
  // The position before the shake is kept, because a second shake starting midway would take a
  // displaced point as its rest position.
  const Vec2 rest = shelf->position();
  shelf->shakeShelf();
  EXPECT_TRUE(shelf->_shakeing);
  advance(0.2);
  shelf->shakeShelf();  // skipped: the shake keeps its timing and ends where it began
  advance(0.2);
  // 0.4 s after the first call. The second call, made at 0.2 s, must not have prolonged the shake.
  EXPECT_FALSE(shelf->_shakeing);
  EXPECT_LT(shelf->position().distance(rest), 1e-3f);
  // Leaves time for the hung items' swings to die out, so that each can be checked for an upright
  // rest.
  advance(1.2);
  for (auto& c : shelf->children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->isItem()) {
      EXPECT_NEAR(o->rotation(), 0, 1e-3);
    }
}

TEST_F(RacksTest, ARackWithMoreChildrenThanSlotsReportsAndTheExtraTakeNone) {
  ASSERT_NE(openAround<S_umbrella_bucket>(1, 2080), nullptr);
  // Drops whatever opening the room reported, so the count below covers only the stand built here.
  errors.clear();
  zk::EntryList kids;
  // All four umbrellas sit on the middle place, slot 0, and four children are one more than the
  // stand's three slots. Only slot 0 ends up marked, and the overflow gives a single report.
  for (int i = 0; i < 4; ++i) kids.push_back(zk::LayoutEntry::make("D_umbrella", {{"position", {27, 36.1}}}));
  auto obj = zk::OrviTool.loadUI(zk::LayoutEntry::make("S_umbrella_bucket", {{"position", {1900, 300}}}, kids), root());
  auto* stand = dynamic_cast<S_umbrella_bucket*>(obj.get());
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(slots(stand), (zk::Json{1, 0, 0}));
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(RacksTest, ASwingGoesOutTenDegreesAnAmplitudeAndComesToRestOnItsAngle) {
  ASSERT_NE(openAround<S_lavira_shelf>(1, 2160), nullptr);
  auto node = eng::Node::create();
  root()->addChild(node);
  // The rest angle is deliberately not zero: the swing must move around 15 and return to it, not
  // to upright.
  node->setRotation(15);
  zk::actionFn.swingAction2(node.get(), 0.7f, 15);
  // Sampled at 1/60 s: the first swing's peak (7 degrees out) falls between two steps.
  float widest = 0, back = 0;
  // 18 steps of 1/60 s make 0.3 s, enough for the first swing out and part of the way back.
  for (int i = 0; i < 18; ++i) {
    eng::engine().step();
    widest = std::max(widest, node->rotation() - 15);
    back = std::min(back, node->rotation() - 15);
  }
  // Amplitude 0.7 times ten degrees gives a peak of 7. The lower bound is 6.5 because no step
  // lands exactly on the peak.
  EXPECT_GT(widest, 6.5f) << "the first swing";
  EXPECT_LE(widest, 7 + 1e-3f);
  EXPECT_LT(back, 0) << "and back past its angle";
  // The backward swing must stay smaller than the first, which shows the motion dying down.
  EXPECT_GT(back, -7);
  advance(0.8);
  EXPECT_NEAR(node->rotation(), 15, 1e-3) << "at rest within about a second";
  // A null node is accepted and gives back a handle that is not running.
  EXPECT_FALSE(zk::actionFn.swingAction2(nullptr, 1, 0).isRunning());
}

// --- the single-point holders on the upper floor -----------------------------------------

class HoldersTest : public RacksTest {
 protected:
  template <class T>
  T* openOn() {
    // Opened once to find it, then again scrolled to it.
    T* found = openAround<T>(2, 2500);
    if (!found) return nullptr;
    // Must be read before the second opening, which builds the room anew and leaves the first
    // pointer stale.
    const float x = root()->convertToNodeSpace(found->worldPosition()).x;
    return openAround<T>(2, x);
  }
  // Finds a rebuilt node by its layout entry, which outlives the node made from it. Null unless
  // exactly one node has the entry, so a duplicated item fails the test as well.
  static zk::DynamicNode* builtFrom(const zk::EntryPtr& entry) {
    auto found = all<zk::DynamicNode>([&](zk::DynamicNode& o) { return o._myInfo == entry; });
    return found.size() == 1 ? found[0] : nullptr;
  }
  // The first movable child, or null when the holder is empty. Fixed picture parts are passed over
  // by the cast.
  static zk::DynamicNode* heldBy(const zk::StaticNode* holder) {
    for (auto& c : holder->children())
      if (auto* o = dynamic_cast<zk::DynamicNode*>(c.get())) return o;
    return nullptr;
  }
  // The tag tells the toys apart; in these tests 32 is the lion and 31 the tiger.
  zk::DynamicNode* toy(int tag, Vec2 at) {
    auto* t = makeItem("D_toy", 30, 30, at);
    t->_tag = tag;
    return t;
  }
};

TEST_F(HoldersTest, TheNailHoldsOnlyTheLionOnlyWhileEmptyAndRemembersIt) {
  auto* nail = openOn<lavira::S_nail>();
  ASSERT_NE(nail, nullptr);
  // The whole state is compared, so an additional key would fail here too.
  EXPECT_EQ(nail->sceneState(), (zk::Json{{"status", 1}}));
  const float x = root()->convertToNodeSpace(nail->worldPosition()).x;
  zk::DynamicNode* lion = heldBy(nail);
  ASSERT_NE(lion, nullptr);
  // Kept because the entry is the only way to find this same lion after the room is rebuilt.
  const zk::EntryPtr lionEntry = lion->_myInfo;
  // A second lion while it holds one, and the tiger at any time: refused.
  EXPECT_EQ(nail->staticJudgeNode(toy(32, {x - 200, 120})), zk::DropAnswer::Refused);
  // Taken off: empty, written.
  ASSERT_TRUE(pickUp(lion));
  // The pick-up alone writes the status, before the lion is put down anywhere.
  EXPECT_EQ(nail->_myInfo->params.integer("status"), 2);
  release(lion, root()->convertToWorldSpace({x - 400, 200}));
  auto* tiger = toy(31, {x - 250, 120});
  // The nail is empty at this point, so only the tag can be the reason for the refusal.
  EXPECT_EQ(nail->staticJudgeNode(tiger), zk::DropAnswer::Refused);
  EXPECT_EQ(nail->sceneState(), (zk::Json{{"status", 2}}));
  // Built anew: still empty, and it takes the lion back behind itself.
  nail = openOn<lavira::S_nail>();
  ASSERT_NE(nail, nullptr);
  EXPECT_EQ(nail->sceneState(), (zk::Json{{"status", 2}}));
  lion = builtFrom(lionEntry);
  ASSERT_NE(lion, nullptr);
  ASSERT_TRUE(pickUp(lion));
  // The holder is asked directly while the finger is still down; the lift afterwards ends the drag
  // and must leave the lion on the nail.
  EXPECT_EQ(nail->staticJudgeNode(lion), zk::DropAnswer::Taken);
  lift();
  advance(0.3);
  EXPECT_EQ(lion->parent(), nail);
  EXPECT_LT(lion->position().distance(lavira::S_nail::kPoint), 1e-3f);
  // A negative depth draws the lion behind the nail's own picture.
  EXPECT_EQ(lion->localZOrder(), -1);
  expectSavedZ(lion);
  EXPECT_EQ(nail->_myInfo->params.integer("status"), 1);
  nail = openOn<lavira::S_nail>();
  ASSERT_NE(nail, nullptr);
  EXPECT_EQ(nail->sceneState(), (zk::Json{{"status", 1}}));
}

TEST_F(HoldersTest, TheRailTakesTheTowelOfTagTwoOnlyWhileEmpty) {
  auto* rail = openOn<lavira::S_rack>();
  ASSERT_NE(rail, nullptr);
  EXPECT_EQ(rail->sceneState(), (zk::Json{{"status", 1}}));
  const float x = root()->convertToNodeSpace(rail->worldPosition()).x;
  auto* towel = dynamic_cast<lavira::D_towel*>(heldBy(rail));
  ASSERT_NE(towel, nullptr);
  const zk::EntryPtr towelEntry = towel->_myInfo;
  auto* other = makeItem("D_towel", 40, 30, {x - 200, 120});
  // With the right tag set, only the towel already hanging there can cause the refusal.
  other->_tag = 2;
  EXPECT_EQ(rail->staticJudgeNode(other), zk::DropAnswer::Refused) << "a second towel";
  ASSERT_TRUE(pickUp(towel));
  EXPECT_EQ(rail->sceneState(), (zk::Json{{"status", 2}}));
  release(towel, root()->convertToWorldSpace({x - 120, 120}));
  // The rail is now empty and this towel keeps the tag it was made with, so the tag alone decides.
  auto* wrongTag = makeItem("D_towel", 40, 30, {x - 260, 120});
  EXPECT_EQ(rail->staticJudgeNode(wrongTag), zk::DropAnswer::Refused) << "a towel of tag 1";
  rail = openOn<lavira::S_rack>();
  ASSERT_NE(rail, nullptr);
  EXPECT_EQ(rail->sceneState(), (zk::Json{{"status", 2}}));
  towel = dynamic_cast<lavira::D_towel*>(builtFrom(towelEntry));
  ASSERT_NE(towel, nullptr);
  ASSERT_TRUE(pickUp(towel));
  EXPECT_EQ(rail->staticJudgeNode(towel), zk::DropAnswer::Taken);
  lift();
  // No time is advanced after the lift: the shake, parent, point, depth and anchor must all be in
  // place at once.
  EXPECT_TRUE(rail->_shakeing);
  EXPECT_EQ(towel->parent(), rail);
  EXPECT_LT(towel->position().distance(lavira::S_rack::kPoint), 1e-3f);
  EXPECT_EQ(towel->localZOrder(), 99);
  // The towel hangs from the middle of its top edge.
  EXPECT_EQ(towel->anchorPoint(), (Vec2{0.5f, 1}));
  EXPECT_EQ(towel->_status, 1);
  EXPECT_EQ(towel->_myInfo->params.integer("status"), 1);
  // The front bar is drawn over the towel.
  bool barInFront = false;
  // The bar is a plain node and not a scene object, which tells it from the towel. Its depth of
  // 100 is one above the towel's 99.
  for (auto& c : rail->children()) barInFront |= !dynamic_cast<zk::SceneObject*>(c.get()) && c->localZOrder() == 100;
  EXPECT_TRUE(barInFront);
  rail = openOn<lavira::S_rack>();
  EXPECT_EQ(rail->sceneState(), (zk::Json{{"status", 1}}));
}

// Unlike the nail and the rail, the dish keeps no status and never fills up.
TEST_F(HoldersTest, TheDishTakesEverySoapOnItsPoint) {
  auto* dish = openOn<lavira::S_soap_box>();
  ASSERT_NE(dish, nullptr);
  EXPECT_GT(dish->contentSize().width, 0) << "the layout's dish names no picture";
  const float x = root()->convertToNodeSpace(dish->worldPosition()).x;
  // Both soaps are dropped on the same point, and the second must be taken although the first
  // still lies there.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* soap = makeItem("D_soap", 20, 10, {x - 200 + 40.f * i, 120});
    ASSERT_TRUE(dropAt(soap, dish->convertToWorldSpace({28, 10})));
    EXPECT_EQ(soap->parent(), dish);
    EXPECT_LT(soap->position().distance(lavira::S_soap_box::kPoint), 1e-3f);
    EXPECT_EQ(soap->localZOrder(), 99);
    EXPECT_TRUE(savedOn(soap, dish));
  }
  // Shaking is the only state the dish reports; it is on right after a drop and off again within
  // half a second.
  EXPECT_EQ(dish->sceneState(), (zk::Json{{"shaking", true}}));
  advance(0.5);
  EXPECT_EQ(dish->sceneState(), (zk::Json{{"shaking", false}}));
  EXPECT_EQ(dish->staticJudgeNode(makeItem("D_toy", 20, 20, {x - 300, 120})), zk::DropAnswer::Refused);
}

// Builds four entries whose saved status cannot be right as it stands and checks what each falls
// back to.
TEST_F(HoldersTest, ANailOrRailSayingHoldingWithNothingOnItStartsEmpty) {
  ASSERT_NE(openOn<lavira::S_rack>(), nullptr);
  errors.clear();
  auto nail = zk::OrviTool.loadUI(zk::LayoutEntry::make("S_nail", {{"position", {100, 300}}, {"status", 1}}), root());
  auto rail = zk::OrviTool.loadUI(zk::LayoutEntry::make("S_rack", {{"position", {200, 300}}}), root());
  auto towel = zk::OrviTool.loadUI(zk::LayoutEntry::make("D_towel", {{"position", {300, 100}}, {"status", "wet"}}), root());
  auto umbrella = zk::OrviTool.loadUI(zk::LayoutEntry::make("D_umbrella", {{"position", {400, 100}}, {"status", 7}}), root());
  ASSERT_TRUE(nail && rail && towel && umbrella);
  EXPECT_EQ(nail->_status, 2);
  // The correction goes into the entry as well, so the next build starts from a status that agrees
  // with the empty nail.
  EXPECT_EQ(nail->_myInfo->params.integer("status"), 2);
  // The rail's entry has no status at all, yet with no towel on it the rail must still start
  // empty.
  EXPECT_EQ(rail->_status, 2);
  // A text where a number belongs, and below it the out-of-range 7, both fall back to 1.
  EXPECT_EQ(towel->_status, 1);
  EXPECT_EQ(umbrella->_status, 1);
  // Four entries, four reports: a fallback must not happen silently.
  EXPECT_EQ(errors.size(), 4u);
}

}  // namespace
