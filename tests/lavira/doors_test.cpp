// Doors and what they gate: the cubbies of the children's bed behind their hinged doors and
// the bird cage behind its swinging door, driven by taps and drops the way a child drives them.
// What a closed door hides neither takes nor gives items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/lavira/node/S_bathroom_screen.h"
#include "app/lavira/node/S_bathtub.h"
#include "app/lavira/node/S_bed_cabinet.h"
#include "app/lavira/node/S_bird_cage.h"
#include "app/lavira/node/S_cabinet_door.h"
#include "app/lavira/node/S_cage_door.h"
#include "app/lavira/node/S_cloth_cabinet.h"
#include "app/lavira/node/S_curtain.h"
#include "app/lavira/node/S_sliding_door.h"
#include "app/lavira/node/S_drawer.h"
#include "app/lavira/node/S_kid_bed.h"
#include "app/lavira/node/S_wardrobe.h"
#include "container_fixture.h"

namespace {

using eng::Vec2;
using lavira::S_bed_cabinet;
using lavira::S_bird_cage;
using lavira::S_cabinet_door;
using lavira::S_cage_door;
using lavira::S_drawer;
using lavira::S_bathroom_screen;
using lavira::S_cloth_cabinet;
using lavira::S_curtain1;
using lavira::S_curtain2;
using lavira::S_sliding_door;

// Opens the upper floor scrolled to one of these x positions, works a door, drawer, screen or
// curtain by taps, and checks its look, its state and what its container takes. Two ways of
// opening carry the saving tests: openFresh refills the floor's list from the table, while reopen
// builds again from the list as it stands, so only written changes survive. The openers() table
// drives the tests common to everything that toggles, and offer() drives the tables of drops.
// Animations run on the engine's clock, so a check after a tap depends on how far the test has
// advanced it.
constexpr float kCageX = 225.7f, kKidBedX = 4398, kScreenX = 3480, kWardrobeX = 3692.6f, kClothCabinetX = 1946.7f, kCurtainX = 3300;

// The finders look nodes up anew on each call. Reopening the floor replaces its nodes, so a
// pointer taken before a reopen must be fetched again after it.
class DoorsTest : public containers::ContainerTest {
 protected:
  // The list is filled before the floor is opened, since the nodes are built from it.
  void openFresh(float x) {
    zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
    lavira::fillFloorFromTable(2);
    openAt(2, x);
  }
  // No refill: a status written to the list shows again, an unwritten one falls back to the
  // entry's.
  void reopen(float x) { openAt(2, x); }
  // A finger taps a fixed object where it shows.
  void tap(const zk::StaticNode* node) {
    const Vec2 at = touchPoint(node);
    // Both calls use the same finger id, which makes them one tap. The step after them runs one
    // frame, so checks following tap() see the first frame of the animation.
    eng::touches().began(7, at);
    eng::touches().ended(7, at);
    eng::engine().step();
  }
  // Looks at direct children only and returns the first of the type; `parent` must not be null.
  template <class T>
  static T* childOf(const eng::Node* parent) {
    for (auto& c : parent->children())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  static S_bird_cage* cage() {
    auto found = all<S_bird_cage>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  // The cubby whose door has `tag` (1 top, 2 middle, 3 bottom).
  static S_bed_cabinet* cubby(int tag) {
    // The tag is on the door, not on the cubby, so each cubby is asked for its door first; one
    // without a door is passed over.
    for (auto* c : all<S_bed_cabinet>())
      if (auto* d = childOf<S_cabinet_door>(c); d && d->_tag == tag) return c;
    return nullptr;
  }
  static std::vector<zk::DynamicNode*> itemsIn(const eng::Node* holder) {
    std::vector<zk::DynamicNode*> out;
    for (auto& c : holder->children())
      if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get())) out.push_back(d);
    return out;
  }
  static zk::Json state(const zk::StaticNode* n) { return n->sceneState(); }
  // Null unless exactly one drawer has the index, so a duplicate fails the test as a missing one
  // does.
  static S_drawer* drawer(int index) {
    auto found = all<S_drawer>([&](S_drawer& d) { return d._index == index; });
    return found.size() == 1 ? found[0] : nullptr;
  }
  template <class T>
  static T* only() {
    auto found = all<T>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  static S_cloth_cabinet* clothCabinet() { return only<S_cloth_cabinet>(); }
  static S_curtain1* curtain1() { return only<S_curtain1>(); }
  static S_curtain2* curtain2() { return only<S_curtain2>(); }
  static S_sliding_door* slidingDoor(bool right) {
    auto found = all<S_sliding_door>([&](S_sliding_door& d) { return d._right == right; });
    return found.size() == 1 ? found[0] : nullptr;
  }
  static S_bathroom_screen* screen() {
    auto found = all<S_bathroom_screen>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  // The first entry of `kind` in the upper floor's list whose params pass `accept`.
  static zk::LayoutEntry* entryOf(const std::string& kind, const std::function<bool(const zk::LayoutEntry&)>& accept = nullptr) {
    // Depth first: an entry is tried before its children, and those before its next sibling. It is
    // a std::function because a lambda can't call itself by name otherwise.
    std::function<zk::LayoutEntry*(const zk::EntryList&)> find = [&](const zk::EntryList& l) -> zk::LayoutEntry* {
      for (auto& e : l) {
        if (e->node == kind && (!accept || accept(*e))) return e.get();
        if (auto* c = find(e->child)) return c;
      }
      return nullptr;
    };
    return find(floorList(2));
  }
  // True when `front` is drawn after `back` among the scroll root's children.
  static bool drawnAfter(const eng::Node* front, const eng::Node* back) {
    const auto& kids = root()->children();
    const auto at = [&](const eng::Node* n) {
      return std::find_if(kids.begin(), kids.end(), [n](const eng::Node::Ptr& c) { return c.get() == n; });
    };
    // If `back` is not among the children its position is the end, which is not before `front`, so
    // the answer is false.
    return front && back && at(front) != kids.end() && at(back) < at(front);
  }
  // Puts the node's drop point (bottom centre of its interactive box) at `world`.
  static void standAt(zk::SceneObject* node, Vec2 world) {
    // The position is moved by the offset between the node's origin and its drop point. With the
    // position at (100, 50), the drop point at (100, 30) and a target of (300, 10), all in the
    // parent's space, the node goes to (300, 30). The node needs a parent.
    node->setPosition(node->parent()->convertToNodeSpace(world) +
                      (node->position() - node->parent()->convertToNodeSpace(node->dropPoint())));
  }

  // Every opener a tap toggles: where it stands, how it is found, how long it moves and when its
  // status reaches the running list.
  enum Written { AtOnce, OnLeaving, Never };
  // `find` is a function and not a node because the opener has to be found again after each
  // rebuild. `length` is in seconds of engine time.
  struct Opener {
    const char* what;
    float x;
    std::function<zk::StaticNode*()> find;
    double length;
    Written written;
  };
  // Built once and shared by the tests; it holds no nodes, so it stays valid from one floor to the
  // next.
  static const std::vector<Opener>& openers() {
    static const std::vector<Opener> all = {
        {"cubby door", kKidBedX, [] { return childOf<S_cabinet_door>(cubby(1)); }, 0.25, OnLeaving},
        {"cage door", kCageX, [] { return childOf<S_cage_door>(cage()); }, 0.45, AtOnce},
        {"folding screen", kScreenX, [] { return screen(); }, 0.3, Never},
        {"bed drawer", kKidBedX, [] { return drawer(2); }, 0.4, Never},
        {"wardrobe drawer", kWardrobeX, [] { return drawer(1); }, 0.4, Never},
        {"sliding door", kClothCabinetX, [] { return slidingDoor(true); }, 0.8, OnLeaving},
        {"straight curtain", kCurtainX, [] { return curtain1(); }, 0.7, AtOnce},
        {"slanted curtain", kCurtainX, [] { return curtain2(); }, 0.7, AtOnce},
    };
    return all;
  }
  // A fresh upper floor around the opener; the opener.
  zk::StaticNode* openFresh(const Opener& o) {
    openFresh(o.x);
    return o.find();
  }

  // Offers `node` to `holder` with its drop point at `local` in it, the way a drop asks, and checks
  // the answer against `lands`: refused, it stays out of the holder; taken onto the floor, it ends
  // on the floor; taken in, the holder has it, in the running list too. True when it went in, once
  // what the drop started has had half a second to finish.
  enum Lands { In, Floor, Refused };
  bool offer(zk::StaticNode* holder, zk::MovableNode* node, Vec2 local, Lands lands) {
    standAt(node, holder->convertToWorldSpace(local));
    // Asks the holder directly instead of letting a finger go, so the answer itself can be
    // checked.
    const zk::DropAnswer a = holder->staticJudgeNode(node);
    eng::engine().step();
    // Floor counts as taken: the holder dealt with the node even though it did not keep it.
    EXPECT_EQ(a, lands == Refused ? zk::DropAnswer::Refused : zk::DropAnswer::Taken);
    // Checks nothing for Floor, whose end is tested once, after the node has had time to get
    // there.
    const auto where = [&](const char* when) {
      if (lands == Refused) {
        EXPECT_NE(node->parent(), holder) << when;
      } else if (lands == In) {
        EXPECT_EQ(node->parent(), holder) << when;
      }
    };
    where("at once");
    if (lands == In) {
      EXPECT_TRUE(savedOn(node, holder)) << "in the running list";
    }
    // The second look catches a node that leaves the holder, or slips into it, after the first
    // frame.
    advance(0.5);
    where("once settled");
    if (lands == Floor) {
      EXPECT_EQ(node->parent(), root());
    }
    // False for refused and floor rows, and also when the node did not stay, so callers can skip
    // their position checks with one test.
    return lands == In && node->parent() == holder;
  }
};

// A second tap during the animation changes nothing; one after it toggles back.
TEST_F(DoorsTest, BusyDoorsIgnoreASecondTapAndToggleBackAfterwards) {
  for (const Opener& c : openers()) {
    SCOPED_TRACE(c.what);
    zk::StaticNode* d = openFresh(c);
    ASSERT_NE(d, nullptr);
    const int first = state(d)["status"].get<int>();
    const float restX = d->scaleX(), restY = d->scaleY();
    // Swaps the two statuses: 1 % 2 + 1 = 2 and 2 % 2 + 1 = 1.
    const int other = first % 2 + 1;
    tap(d);
    EXPECT_EQ(state(d)["status"], other);
    EXPECT_EQ(state(d)["busy"], true);
    // Well inside the shortest animation, 0.25 s, so the second tap comes while every opener is
    // still busy.
    advance(0.05);
    tap(d);
    EXPECT_EQ(state(d)["status"], other) << "a tap while busy";
    // With the 0.05 s already gone this passes the end of the animation.
    advance(c.length);
    EXPECT_EQ(state(d)["busy"], false);
    tap(d);
    EXPECT_EQ(state(d)["status"], first);
    advance(c.length + 0.1);
    EXPECT_EQ(state(d)["busy"], false);
    // After a full round the scale must be back where it began; an animation that left a remainder
    // would show here.
    EXPECT_NEAR(d->scaleX(), restX, 1e-3);
    EXPECT_NEAR(d->scaleY(), restY, 1e-3);
  }
}

TEST_F(DoorsTest, CubbyDoorPicturesAnchorAndStatusWrittenOnlyOnLeaving) {
  openFresh(kKidBedX);
  for (int tag = 1; tag <= 3; ++tag) {
    S_bed_cabinet* c = cubby(tag);
    ASSERT_NE(c, nullptr) << tag;
    EXPECT_EQ(c->localZOrder(), S_bed_cabinet::kZ);
    auto* d = childOf<S_cabinet_door>(c);
    // The layout's anchor (1, 0) is not used: hinged on the left at the entry's point.
    EXPECT_EQ(d->anchorPoint(), (Vec2{0, 0.5f}));
    // Half the closed door's height lies below this point, as the anchor's y is 0.5.
    EXPECT_EQ(d->position(), (Vec2{4, 45}));
    EXPECT_EQ(d->contentSize().width, 100);
    EXPECT_EQ(state(c)["door"], 2);
    // The items but the door at 0.9 of their size.
    for (auto* i : itemsIn(c)) EXPECT_NEAR(i->scale(), 0.9f * i->_size, 1e-4) << i->_categoryName;
  }
  auto* d = childOf<S_cabinet_door>(cubby(2));
  tap(d);
  advance(0.1);
  // The picture has changed from 100 to 30 wide before the 0.25 s are over.
  EXPECT_EQ(d->contentSize().width, 30) << "the open picture after 0.1 s";
  advance(0.3);
  // The default equals the closed status, so an entry with no status counts as not written.
  EXPECT_EQ(d->_myInfo->params.integer("status", 2), 2) << "not written before leaving";
  EXPECT_EQ(state(cubby(2))["door"], 1);
  reopen(kKidBedX);
  d = childOf<S_cabinet_door>(cubby(2));
  // Here the default is 0, so a missing status fails: leaving the floor must have written 1.
  EXPECT_EQ(d->_myInfo->params.integer("status", 0), 1);
  EXPECT_EQ(d->_status, 1);
  EXPECT_EQ(d->contentSize().width, 30) << "built open";
  // Opening the middle door leaves the top one closed.
  EXPECT_EQ(childOf<S_cabinet_door>(cubby(1))->_status, 2);
}

// A closed door covers the cubby: what is in it cannot be picked up; open, it can.
TEST_F(DoorsTest, ClosedCubbyHidesItsItemsFromAFinger) {
  openFresh(kKidBedX);
  S_bed_cabinet* c = cubby(1);
  auto items = itemsIn(c);
  ASSERT_FALSE(items.empty());
  zk::DynamicNode* book = nullptr;
  for (auto* i : items)
    if (i->_categoryName == "d_book") book = i;
  ASSERT_NE(book, nullptr);
  auto* d = childOf<S_cabinet_door>(c);
  tap(d);
  advance(0.4);
  // Taken while the door is open and used again once it is closed, so the same point is tested
  // both times.
  const Vec2 at = touchPoint(book);
  // Shows first that the book can be reached here; without this the check on the closed door would
  // prove little.
  ASSERT_EQ(main()->drag().touchTarget(at), book);
  tap(d);
  advance(0.4);
  EXPECT_EQ(main()->drag().touchTarget(at), d) << "the closed door covers it";
}

// The size limits are strict and apply before the shrink: 110 wide is refused although 0.9 x 110 =
// 99 would be narrower than the cubby. The drop point must also keep clear of the sides, so x 10
// is refused and 99 taken.
TEST_F(DoorsTest, CubbyDropsAsATable) {
  struct Case {
    const char* what;
    bool open;
    const char* kind;
    float w, h;
    float px;  // drop point x in the cubby
    Lands lands;
  };
  const std::vector<Case> cases = {
      {"small item, open", true, "D_toy", 40, 40, 55, In},
      {"small item, closed", false, "D_toy", 40, 40, 55, Refused},
      {"just narrower than the cubby", true, "D_toy", 109, 40, 55, In},
      {"as wide as the cubby", true, "D_toy", 110, 40, 55, Refused},
      {"as tall as the cubby", true, "D_toy", 40, 90, 55, Refused},
      {"at the left margin", true, "D_toy", 10, 10, 10, Refused},
      {"just inside the right margin", true, "D_toy", 10, 10, 99, In},
      {"character, open", true, "R_adult", 0, 0, 55, In},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    openFresh(kKidBedX);
    S_bed_cabinet* c = cubby(2);
    ASSERT_NE(c, nullptr);
    if (k.open) {
      tap(childOf<S_cabinet_door>(c));
      advance(0.4);
    }
    zk::MovableNode* node = nullptr;
    if (std::string(k.kind) == "R_adult") node = makeRole({4000, 100});
    else node = makeItem(k.kind, k.w, k.h, {4000, 100});
    ASSERT_NE(node, nullptr);
    if (k.lands == In && node->isRole()) {
      // A character is smaller than the cubby only at a small size.
      node->_size = 0.2f;
      node->setScale(0.2f);
    }
    if (!offer(c, node, {k.px, 40}, k.lands)) continue;
    const Vec2 b = c->convertToNodeSpace(node->dropPoint());
    if (node->isItem()) {
      // An item goes to one fixed place whatever its drop x: 110 / 2 - 5 = 50, 10 above the
      // bottom.
      EXPECT_NEAR(b.x, c->contentSize().width / 2 - 5, 0.5);
      EXPECT_NEAR(b.y, 10, 0.5);
    }
    EXPECT_NEAR(node->scale(), 0.9f * node->_size, 1e-4);
    EXPECT_TRUE(node->_ignoreDetect);
  }
}

TEST_F(DoorsTest, CageDoorLocksItemsAtTheStartOfEachSwingAndSavesOnTheTap) {
  openFresh(kCageX);
  S_bird_cage* c = cage();
  ASSERT_NE(c, nullptr);
  auto* d = childOf<S_cage_door>(c);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->localZOrder(), S_cage_door::kZ) << "in front of the cage";
  EXPECT_EQ(state(c)["door"], 2);
  EXPECT_EQ(state(c)["itemsLocked"], true);
  auto items = itemsIn(c);
  ASSERT_FALSE(items.empty());
  zk::DynamicNode* parrot = items.front();
  EXPECT_EQ(parrot->_categoryName, "d_tree_bird");
  // Built from the layout, the z is rounded down, to -25 and not -24.
  EXPECT_EQ(parrot->localZOrder(), -25) << "floor(-24.2)";
  EXPECT_TRUE(parrot->_ignoreTouch);
  // Refused because the door is closed; the finger is lifted again so that the next touch starts
  // anew.
  EXPECT_FALSE(pickUp(parrot));
  lift();

  tap(d);
  // tap() has run one frame, so the lock is gone long before the 0.45 s swing ends.
  EXPECT_FALSE(parrot->_ignoreTouch) << "touchable from the start of opening";
  EXPECT_EQ(d->_myInfo->params.integer("status", 0), 1) << "written on the tap";
  advance(0.5);
  EXPECT_EQ(d->anchorPoint(), (Vec2{1, 0.5f}));
  // The open door stands elsewhere, but its place is worked out from the closed one, so the closed
  // one must remain in the entry.
  EXPECT_EQ(d->_myInfo->params.point("position"), (Vec2{22, 78})) << "the closed place stays saved";
  ASSERT_TRUE(pickUp(parrot)) << "an open cage gives its parrot";
  release(parrot, c->convertToWorldSpace({70, 60}));
  advance(0.5);
  ASSERT_EQ(parrot->parent(), c) << "let go over the cage, back on its perch";
  // Back on the perch it takes the perch's z, no longer the -25 it was built with.
  EXPECT_EQ(parrot->localZOrder(), S_bird_cage::kPerchZ);

  tap(d);
  EXPECT_TRUE(parrot->_ignoreTouch) << "untouchable from the start of closing";
  EXPECT_EQ(d->_myInfo->params.integer("status", 0), 2);
  advance(0.6);
  // Closing undoes both changes, the anchor and the place.
  EXPECT_EQ(d->anchorPoint(), (Vec2{0, 0.5f}));
  EXPECT_EQ(d->position(), (Vec2{22, 78}));
}

TEST_F(DoorsTest, CageDoorBuiltOpenKeepsItsPlaceAcrossRebuilds) {
  openFresh(kCageX);
  auto* d = childOf<S_cage_door>(cage());
  tap(d);
  advance(0.5);
  // Twice, because an open place saved as if it were the closed one would shift the door again: x
  // -8 after the first rebuild, -38 after the second.
  for (int rebuild = 0; rebuild < 2; ++rebuild) {
    SCOPED_TRACE(rebuild);
    reopen(kCageX);
    d = childOf<S_cage_door>(cage());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->_status, 1);
    EXPECT_EQ(state(cage())["itemsLocked"], false);
    // Open: anchor (1, 0.5) at the closed place + (-30, 5), moved from the closed anchor.
    const Vec2 hinge = d->position() - Vec2{d->contentSize().width * (1 - 0), 0};
    EXPECT_NEAR(hinge.x, 22 - 30, 1e-3);
    EXPECT_NEAR(d->position().y, 78 + 5, 1e-3);
    EXPECT_EQ(d->_myInfo->params.point("position"), (Vec2{22, 78}));
  }
}

// Width must be under 150 and height under 200. A closed cage refuses the parrot as well, and a
// point 1 below the bottom is outside.
TEST_F(DoorsTest, CageDropsAsATable) {
  struct Case {
    const char* what;
    bool open;
    const char* kind;
    float w, h;
    Vec2 p;  // drop point in the cage
    Lands lands;
  };
  const std::vector<Case> cases = {
      {"small item, open", true, "D_toy", 40, 40, {70, 60}, In},
      {"small item, closed", false, "D_toy", 40, 40, {70, 60}, Refused},
      {"parrot, closed", false, "D_tree_bird", 40, 40, {70, 60}, Refused},
      {"parrot, open, at any size", true, "D_tree_bird", 149, 199, {70, 60}, In},
      {"as wide as 150", true, "D_toy", 150, 40, {70, 60}, Refused},
      {"as tall as 200", true, "D_toy", 40, 200, {70, 60}, Refused},
      {"below the cage's bottom", true, "D_toy", 40, 40, {70, -1}, Refused},
      {"far right, clamped", true, "D_toy", 40, 40, {145, 60}, In},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    openFresh(kCageX);
    S_bird_cage* c = cage();
    ASSERT_NE(c, nullptr);
    if (k.open) {
      tap(childOf<S_cage_door>(c));
      advance(0.5);
    }
    c->stopAllActions();  // no sway: the measured boxes stay square to the cage
    c->setRotation(0);
    auto* node = makeItem(k.kind, k.w, k.h, {400, 100});
    ASSERT_NE(node, nullptr);
    if (!offer(c, node, k.p, k.lands)) continue;
    if (node->_categoryName == "d_tree_bird") {
      // The parrot goes to its perch, not to the drop point.
      EXPECT_NEAR(node->position().x, 66.7f, 1e-3);
      EXPECT_NEAR(node->position().y, 24.2f, 1e-3);
      // Cut towards zero here, 24.2 giving -24, where the parrot built from the layout has -25.
      EXPECT_EQ(node->localZOrder(), -24);
    } else {
      const Vec2 b = c->convertToNodeSpace(node->dropPoint());
      // An item 40 wide can't go further right than 140 - 20 = 120, so 145 becomes 120 and 70
      // stays.
      EXPECT_NEAR(b.x, std::min(k.p.x, 140 - k.w / 2), 0.5);
      // The height is fixed: a drop at 60 still ends at 30.
      EXPECT_NEAR(b.y, 30, 0.5);
      EXPECT_EQ(node->localZOrder(), -static_cast<int>(node->position().y));
    }
  }
}

TEST_F(DoorsTest, CageSwaysAboutItsHangingPoint) {
  openFresh(kCageX);
  S_bird_cage* c = cage();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->anchorPoint(), (Vec2{0.5f, 1}));
  EXPECT_TRUE(c->_ignoreTouch);
  const double t0 = eng::engine().now();
  // Both start at 0, so the cage has to swing to each side to reach -1 and 1.
  float lo = 0, hi = 0;
  // The extremes are collected frame by frame, as the cage is at each of them only for a moment.
  while (eng::engine().now() < t0 + 3.3) {
    eng::engine().step();
    lo = std::min(lo, c->rotation());
    hi = std::max(hi, c->rotation());
  }
  EXPECT_NEAR(lo, -1, 0.05);
  EXPECT_NEAR(hi, 1, 0.05);
}

TEST_F(DoorsTest, FoldingScreenFoldsOnATapAndIsNeverSaved) {
  openFresh(kScreenX);
  S_bathroom_screen* sc = screen();
  ASSERT_NE(sc, nullptr);
  EXPECT_EQ(sc->anchorPoint(), (Vec2{1, 0}));
  EXPECT_EQ(sc->contentSize().width, 150) << "unfolded";
  // Measured before the tap: with the anchor at the right foot, going from 150 to 60 wide must
  // move the left edge and leave this one.
  const float right = sc->getInteractiveBox().maxX();
  tap(sc);
  EXPECT_EQ(sc->contentSize().width, 60) << "folded at once";
  EXPECT_NEAR(sc->getInteractiveBox().maxX(), right, 0.5) << "towards its right foot";
  advance(0.4);
  EXPECT_NEAR(sc->scaleX(), 1, 1e-4);
  reopen(kScreenX);
  // Reopened from the running list, so a saved fold would have come back as folded.
  EXPECT_EQ(state(screen())["status"], 1) << "never written";
  EXPECT_EQ(screen()->contentSize().width, 150);
}

TEST_F(DoorsTest, DrawersAreBuiltOpenInFrontOfTheirCovers) {
  openFresh(kKidBedX);
  for (int index : {2, 3}) {
    SCOPED_TRACE(index);
    S_drawer* d = drawer(index);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(state(d)["status"], S_drawer::kOpen);
    // 1 is the cover's z for an open drawer, 999 for a closed or moving one.
    EXPECT_EQ(state(d)["coverZ"], 1);
    EXPECT_EQ(d->localZOrder(), S_drawer::kDefaultZ) << "no z in the entry";
    EXPECT_EQ(d->position(), S_drawer::placesOf(index).open);
    for (auto* i : itemsIn(d)) {
      EXPECT_NEAR(i->scale(), 0.8f * i->_size, 1e-4);
      // Items in a drawer can be picked up but do not serve as something to drop on.
      EXPECT_TRUE(i->_ignoreDetect);
      EXPECT_FALSE(i->_ignoreTouch);
    }
  }
  EXPECT_EQ(drawer(2)->contentSize().width, 102);
  // The table has already filled the whole upper floor, so moving to the wardrobe needs no refill.
  openAt(2, kWardrobeX);
  S_drawer* w = drawer(1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->localZOrder(), 50);
  EXPECT_EQ(state(w)["coverZ"], 1);
}

TEST_F(DoorsTest, DrawerSlidesLockItsItemsFromTheTapAndAreNeverSaved) {
  openFresh(kKidBedX);
  S_drawer* d = drawer(2);
  ASSERT_NE(d, nullptr);
  auto items = itemsIn(d);
  ASSERT_FALSE(items.empty());
  tap(d);
  // Closing and opening differ only in when this ends: the cover comes forward on the tap and goes
  // back once the drawer has opened.
  EXPECT_EQ(state(d)["coverZ"], 999) << "the cover in front at once";
  for (auto* i : items) EXPECT_TRUE(i->_ignoreTouch) << "from the tap on";
  advance(0.5);
  EXPECT_NEAR(d->position().x, 123.9f, 1e-3);
  EXPECT_NEAR(d->position().y, 8.7f, 1e-3);
  // An item that an open drawer would take, so the refusal comes from its being closed.
  zk::DynamicNode* toy = makeItem("D_toy", 40, 30, {4000, 100});
  standAt(toy, d->convertToWorldSpace({50, 40}));
  EXPECT_EQ(d->staticJudgeNode(toy), zk::DropAnswer::Refused) << "closed";

  tap(d);
  for (auto* i : items) EXPECT_FALSE(i->_ignoreTouch) << "from the tap on";
  // Halfway through the 0.4 s slide.
  advance(0.2);
  EXPECT_EQ(state(d)["coverZ"], 999) << "in front for the whole slide";
  advance(0.3);
  EXPECT_EQ(state(d)["coverZ"], 1);
  EXPECT_EQ(d->position(), S_drawer::placesOf(2).open);

  // Built closed: the built-closed place, its items locked; a rebuild shows the entry's state.
  entryOf("S_drawer", [](const zk::LayoutEntry& e) { return e.params.integer("index") == 3; })->params.set("status", 1);
  // This drawer is closed by a tap alone, the other through its entry; after the reopen only the
  // second is closed.
  tap(drawer(2));
  advance(0.5);
  reopen(kKidBedX);
  EXPECT_EQ(state(drawer(2))["status"], S_drawer::kOpen) << "never written";
  S_drawer* closed = drawer(3);
  EXPECT_EQ(state(closed)["status"], S_drawer::kClosed);
  EXPECT_NEAR(closed->position().x, 612.7f, 1e-3);
  EXPECT_NEAR(closed->position().y, 10.5f, 1e-3);
  // Built closed, it has the cover in front and its items locked without a slide having run.
  EXPECT_EQ(state(closed)["coverZ"], 999);
  for (auto* i : itemsIn(closed)) EXPECT_TRUE(i->_ignoreTouch);
}

// The low limit applies after the shrink: 0.8 x 18 = 14.4 is refused and 0.8 x 19 = 15.2 taken. So
// does the width: 0.8 x 128 = 102.4 is just over the drawer's 102. Both plant pots are refused at
// a size that a toy may have.
TEST_F(DoorsTest, DrawerDropsAsATable) {
  struct Case {
    const char* what;
    const char* kind;
    float w, h;
    float px;
    Lands lands;
  };
  const std::vector<Case> cases = {
      {"18 high: 14.4 is too low", "D_toy", 40, 18, 50, Refused},
      {"19 high: 15.2", "D_toy", 40, 19, 50, In},
      {"60 high", "D_toy", 40, 60, 50, In},
      {"taller than the drawer", "D_toy", 40, 71, 50, Refused},
      {"wider than the drawer at 0.8", "D_toy", 128, 30, 50, Refused},
      {"plant pot", "D_plant_pot", 40, 30, 50, Refused},
      {"plant pot 2", "D_plant_pot2", 40, 30, 50, Refused},
      {"near the left side", "D_toy", 10, 30, 10, Refused},
      {"near the right side", "D_toy", 10, 30, 92, Refused},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    openFresh(kKidBedX);
    S_drawer* d = drawer(2);
    ASSERT_NE(d, nullptr);
    auto* node = makeItem(k.kind, k.w, k.h, {4000, 100});
    if (!offer(d, node, {k.px, 40}, k.lands)) continue;
    const Vec2 b = d->convertToNodeSpace(node->dropPoint());
    // One place for every item, 51 + 5 = 56, whatever the drop x.
    EXPECT_NEAR(b.x, 102 / 2 + 5, 0.5);
    // Taller items sit deeper: 19 high ends at 35.5, 60 high at 15.
    EXPECT_NEAR(b.y, 45 - k.h / 2, 0.5);
    EXPECT_NEAR(node->scale(), 0.8f * node->_size, 1e-4);
    EXPECT_TRUE(node->_ignoreDetect) << "nothing stacked on it";
    // Picked up again, it can be stacked on.
    ASSERT_TRUE(pickUp(node));
    // The mark belongs to lying in the drawer and must go when the item is lifted, or nothing
    // could be put on it elsewhere.
    EXPECT_FALSE(node->_ignoreDetect);
    lift();
  }
}

TEST_F(DoorsTest, WardrobePairFollowsTheDoorsFromTheLayoutStartOn) {
  openFresh(kClothCabinetX);
  S_cloth_cabinet* w = clothCabinet();
  ASSERT_NE(w, nullptr);
  S_sliding_door* left = slidingDoor(false);
  S_sliding_door* right = slidingDoor(true);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(w->anchorPoint(), (Vec2{0.5f, 0}));
  // The layout's start: both doors over the left compartment, the right one on top.
  EXPECT_EQ(state(w)["status"], zk::Json::array({2, 1}));
  EXPECT_NEAR(left->position().x, 118.1f, 1e-3);
  EXPECT_NEAR(right->position().x, 118.1f, 1e-3);
  // The doors share one place, so the touch decides which is on top.
  EXPECT_EQ(main()->drag().touchTarget(right->getInteractiveBox().center()), right);
  struct Case {
    bool leftOpen, rightOpen;
    int l, r;
  };
  // Each door closed covers its own side; both open, they have merely changed sides and still
  // cover everything. A compartment is free only when one door is open and the other closed.
  const Case cases[] = {{false, false, 2, 2}, {true, true, 2, 2}, {true, false, 1, 2}, {false, true, 2, 1}};
  for (const Case& c : cases) {
    // The statuses are set without moving the doors: the pair is worked out from the statuses, not
    // from where the doors hang.
    left->_status = c.leftOpen ? 1 : 2;
    right->_status = c.rightOpen ? 1 : 2;
    w->adjustCabinetStatus();
    EXPECT_EQ(state(w)["status"], zk::Json::array({c.l, c.r})) << c.leftOpen << c.rightOpen;
  }
}

TEST_F(DoorsTest, SlidingDoorChangesThePairOnTheTapAndSlidesWithABounce) {
  openFresh(kClothCabinetX);
  S_cloth_cabinet* w = clothCabinet();
  S_sliding_door* right = slidingDoor(true);
  ASSERT_NE(right, nullptr);
  // At the start the right door is on top: the tap there closes it.
  const double t0 = eng::engine().now();
  const Vec2 at = touchPoint(right);
  // The touches are sent without the frame that tap() adds, so the next checks see the state
  // before anything has moved.
  eng::touches().began(7, at);
  eng::touches().ended(7, at);
  EXPECT_EQ(state(right)["status"], 2);
  EXPECT_EQ(state(w)["status"], zk::Json::array({2, 2})) << "before the door has moved";
  EXPECT_NEAR(right->position().x, 118.1f, 1e-3);
  advanceTo(t0 + 0.3);
  EXPECT_NEAR(right->position().x, 118.1f + 192.8f, 0.5) << "the slide";
  advanceTo(t0 + 0.5);
  // It reaches 310.9, swings back 20 to 290.9 and then settles at 310.9.
  EXPECT_NEAR(right->position().x, 118.1f + 192.8f - 20, 0.5) << "the bounce back";
  // From 0.5 s to 0.85 s, just past the 0.8 s the whole movement takes.
  advance(0.35);
  EXPECT_NEAR(right->position().x, 310.9f, 1e-3);
  EXPECT_EQ(state(right)["busy"], false);
  // 1 is still the status from the layout, although the door is closed by now.
  EXPECT_EQ(right->_myInfo->params.integer("status", 0), 1) << "written on leaving only";
  // The left door shows now: opened, both doors stand over the right compartment.
  S_sliding_door* left = slidingDoor(false);
  tap(left);
  EXPECT_EQ(state(w)["status"], zk::Json::array({1, 2}));
  advance(0.9);
  EXPECT_NEAR(left->position().x, 310.9f, 1e-3);
  // Leaving the floor writes both doors.
  reopen(kClothCabinetX);
  EXPECT_EQ(slidingDoor(true)->_status, 2);
  EXPECT_EQ(slidingDoor(false)->_status, 1);
  EXPECT_NEAR(slidingDoor(false)->position().x, 310.9f, 1e-3);
  // The left door open and the right one closed hang at the same x, which leaves the left
  // compartment free.
  EXPECT_NEAR(slidingDoor(true)->position().x, 310.9f, 1e-3);
  EXPECT_EQ(state(clothCabinet())["status"], zk::Json::array({1, 2}));
}

// The lower shelf holds heights from 50 and the upper one sets a drop at 200 down to 150; a point
// at exactly 105 belongs to neither. The right bound is 405 less half the width: 405 - 20 = 385
// for a toy 40 wide, 405 - 92.5 = 312.5 for one 185 wide. Items too large for a shelf are still
// taken, but go to the floor.
TEST_F(DoorsTest, WardrobeDropsAsATable) {
  struct Case {
    const char* what;
    const char* kind;
    float w, h;
    Vec2 p;
    Lands lands;
    Vec2 at;  // where the bottom centre ends, in the wardrobe
  };
  // The layout's start: the left compartment covered, the right one reachable.
  const std::vector<Case> cases = {
      {"covered left compartment", "D_toy", 40, 40, {100, 60}, Refused, {}},
      {"right, lower shelf", "D_toy", 40, 40, {300, 60}, In, {300, 60}},
      {"right, lower shelf clamped", "D_toy", 40, 40, {420, 20}, In, {385, 50}},
      {"right, upper shelf", "D_toy", 40, 40, {300, 200}, In, {300, 150}},
      {"right, exactly 105", "D_toy", 40, 40, {300, 105}, Refused, {}},
      {"185 wide: the crossing bounds, the upper wins", "D_toy", 185, 40, {300, 60}, In, {312.5f, 60}},
      {"186 wide: the floor", "D_toy", 186, 40, {300, 60}, Floor, {}},
      {"151 tall: the floor", "D_toy", 40, 151, {300, 60}, Floor, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    openFresh(kClothCabinetX);
    S_cloth_cabinet* w = clothCabinet();
    ASSERT_NE(w, nullptr);
    auto* node = makeItem(k.kind, k.w, k.h, {1800, 100});
    if (!offer(w, node, k.p, k.lands)) continue;
    const Vec2 b = w->convertToNodeSpace(node->dropPoint());
    EXPECT_NEAR(b.x, k.at.x, 0.5);
    EXPECT_NEAR(b.y, k.at.y, 0.5);
  }
}

TEST_F(DoorsTest, WardrobeGlassesRemoteAndDoorDrops) {
  openFresh(kClothCabinetX);
  S_cloth_cabinet* w = clothCabinet();
  ASSERT_NE(w, nullptr);
  // These are the items of the layout, which must get the same look as the ones dropped in below.
  for (auto* i : itemsIn(w)) {
    if (i->_categoryName == "d_glasses") {
      EXPECT_NEAR(i->scale(), 0.75f, 1e-4);
    }
    if (i->_categoryName == "d_tvController") {
      EXPECT_NEAR(i->rotation(), 90, 1e-4);
    }
  }
  // A remote is turned even when refused (the covered compartment).
  auto* remote = makeItem("D_tvController", 30, 20, {1800, 100});
  // The same point on the left that refuses a toy at the layout's start.
  standAt(remote, w->convertToWorldSpace({100, 60}));
  EXPECT_EQ(w->staticJudgeNode(remote), zk::DropAnswer::Refused);
  EXPECT_NEAR(remote->rotation(), 90, 1e-4);
  // Glasses put in show at 0.75 whatever their own size.
  auto* glasses = makeItem("D_glasses", 30, 20, {1800, 100});
  // If the item's size counted, the scale would be 0.75 x 1.4 = 1.05.
  glasses->_size = 1.4f;
  standAt(glasses, w->convertToWorldSpace({300, 60}));
  EXPECT_EQ(w->staticJudgeNode(glasses), zk::DropAnswer::Taken);
  EXPECT_NEAR(glasses->scale(), 0.75f, 1e-4);
  // A drop on a door goes to the floor in front; a character on the wardrobe is refused.
  S_sliding_door* right = slidingDoor(true);
  auto* toy = makeItem("D_toy", 40, 40, {1800, 100});
  standAt(toy, right->convertToWorldSpace({95, 100}));
  EXPECT_EQ(right->staticJudgeNode(toy), zk::DropAnswer::Taken);
  // Time for the item to reach the floor before its parent is checked.
  advance(0.5);
  EXPECT_EQ(toy->parent(), root());
  auto* role = makeRole({1800, 100});
  role->setScale(0.3f);
  // The spot that has just taken the glasses, so the place is not the reason for the refusal.
  standAt(role, w->convertToWorldSpace({300, 60}));
  EXPECT_EQ(w->staticJudgeNode(role), zk::DropAnswer::Refused);
}

// Where each opener's status goes when the floor is left in the middle of its animation.
TEST_F(DoorsTest, StatusWriteBackAcrossAFloorChangeAsATable) {
  for (const Opener& c : openers()) {
    SCOPED_TRACE(c.what);
    zk::StaticNode* d = openFresh(c);
    ASSERT_NE(d, nullptr);
    const int first = state(d)["status"].get<int>();
    const int other = first % 2 + 1;
    // Held apart from the node, which the reopen replaces, so the entry can still be read
    // afterwards.
    const zk::EntryPtr entry = d->_myInfo;
    tap(d);
    ASSERT_EQ(state(d)["status"], other);
    // The default is the first status, so an entry without one counts as unchanged.
    EXPECT_EQ(entry->params.integer("status", first), c.written == AtOnce ? other : first) << "at the tap";
    advance(0.05);
    // Only 0.05 s into the movement: the new status has to be saved even though the animation has
    // not ended.
    reopen(c.x);  // while it still moves
    EXPECT_EQ(entry->params.integer("status", first), c.written == Never ? first : other) << "after leaving";
    d = c.find();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(state(d)["status"], c.written == Never ? first : other) << "rebuilt";
    // The new node stands at the end of the movement and does not resume it.
    EXPECT_EQ(state(d)["busy"], false) << "rebuilt at rest";
  }
}

TEST_F(DoorsTest, CurtainsRestingLooksWithTheirRingsOnTheScrollRoot) {
  openFresh(kCurtainX);
  S_curtain1* c1 = curtain1();
  S_curtain2* c2 = curtain2();
  ASSERT_NE(c1, nullptr);
  ASSERT_NE(c2, nullptr);
  EXPECT_TRUE(c1->_ignoreDetect);
  EXPECT_EQ(c1->anchorPoint(), (Vec2{1, 1}));
  EXPECT_EQ(c2->anchorPoint(), (Vec2{0, 1}));
  // Each ring has two entries in the list, so 14 entries are 7 rings and 8 are 4. Even entries are
  // the picture in front of the curtain, odd ones the picture behind it.
  ASSERT_EQ(c1->_ringList.size(), 14u);
  ASSERT_EQ(c2->_ringList.size(), 8u);
  // Shut (no status in the entry): scale 1.1, the rings at their shut places.
  EXPECT_EQ(state(c1)["status"], S_curtain1::kShut);
  EXPECT_NEAR(c1->scaleX(), 1.1f, 1e-4);
  EXPECT_NEAR(c2->scaleX(), 1.1f, 1e-4);
  EXPECT_NEAR(c2->skewY(), 0, 1e-4);
  EXPECT_EQ(c1->localZOrder(), -1111) << "the entry's";
  EXPECT_EQ(c2->localZOrder(), S_curtain2::kZ);
  // The tub stands at the same z; the curtain takes it when built, after the tub, so it hangs in
  // front of the tub's back.
  EXPECT_EQ(only<lavira::S_bathtub>()->localZOrder(), S_curtain2::kZ);
  // With equal z the order among the children decides, so the curtain must come after the tub.
  EXPECT_TRUE(drawnAfter(c2, only<lavira::S_bathtub>()));
  EXPECT_EQ(c1->_ringList[0].sprite->parent(), root());
  EXPECT_EQ(c1->_ringList[0].sprite->localZOrder(), 50);
  EXPECT_NEAR(c1->_ringList[0].sprite->scale(), 1.3f, 1e-4);
  EXPECT_EQ(c1->_ringList[1].sprite->localZOrder(), -1);
  EXPECT_NEAR(c1->_ringList[1].sprite->scale(), 1, 1e-4);
  // Entry 12 belongs to ring 6, counted from 0: 3206.6 + 6 x 38.8 = 3439.4.
  EXPECT_NEAR(c1->_ringList[12].sprite->position().x, 3206.6f + 38.8f * 6, 1e-3);
  // Entry 6 belongs to ring 3, and the slanted rail rises by 19.8 a ring: 591.6 + 59.4 = 651.
  EXPECT_NEAR(c2->_ringList[6].sprite->position().y, 591.6f + 19.8f * 3, 1e-3);

  // Drawn open by a tap: the three steps add up to the open places.
  tap(c1);
  tap(c2);
  // Just past the 0.7 s a curtain takes.
  advance(0.8);
  EXPECT_NEAR(c1->_ringList[0].sprite->position().x, 3206.6f + 174, 1e-2);
  // The far ring moves only 6 while the first moves 174, so the rings bunch up at the far end.
  EXPECT_NEAR(c1->_ringList[12].sprite->position().x, 3445.4f, 1e-2);
  EXPECT_NEAR(c1->scaleX(), 0.3f, 1e-4);
  EXPECT_NEAR(c2->_ringList[0].sprite->position().x, 3169.4f, 1e-2);
  EXPECT_NEAR(c2->_ringList[0].sprite->position().y, 623.6f, 1e-2);
  EXPECT_NEAR(c2->skewY(), 40, 1e-4);

  // Built open: the open look at once.
  entryOf("S_curtain1")->params.set("status", 2);
  entryOf("S_curtain2")->params.set("status", 2);
  // The pointers to the old curtains are replaced right after this.
  reopen(kCurtainX);
  c1 = curtain1();
  c2 = curtain2();
  EXPECT_NEAR(c1->scaleX(), 0.3f, 1e-4);
  // The same place the movement ended at, so a rebuild does not make the rings jump.
  EXPECT_NEAR(c1->_ringList[0].sprite->position().x, 3206.6f + 174, 1e-3);
  EXPECT_NEAR(c1->_ringList[12].sprite->position().x, 3445.4f, 1e-3);
  EXPECT_NEAR(c1->_ringList[12].sprite->position().y, 578, 1e-3);
  EXPECT_NEAR(c2->scaleX(), 0.4f, 1e-4);
  EXPECT_NEAR(c2->skewY(), 40, 1e-4);
  EXPECT_NEAR(c2->_ringList[6].sprite->position().x, 3152, 1e-3);
  EXPECT_NEAR(c2->_ringList[6].sprite->position().y, 650, 1e-3);
  EXPECT_EQ(c2->localZOrder(), S_curtain2::kZ);
  EXPECT_TRUE(drawnAfter(c2, only<lavira::S_bathtub>())) << "rebuilt";
  size_t ringsOnRoot = 0;
  for (auto& n : root()->children()) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(n.get());
    // The cast gives null for children that are not sprites, and the test stops there; a match
    // adds 1.
    ringsOnRoot += sprite && (sprite->picturePath() == "floor2/static/curtain/2.png" ||
                              sprite->picturePath() == "floor2/static/curtain/4.png");
  }
  // 14 + 8 pictures. The rings hang on the scroll root and not on the curtains, so they would not
  // go away with a curtain by themselves.
  EXPECT_EQ(ringsOnRoot, 22u) << "two pictures a ring, none left from the floor before";

  // Drawn shut again: the moves add up to the shut places.
  tap(c1);
  tap(c2);
  // These curtains were built open, so the way back is checked without an opening movement before
  // it.
  advance(0.8);
  EXPECT_NEAR(c1->_ringList[0].sprite->position().x, 3206.6f, 1e-2);
  EXPECT_NEAR(c1->scaleX(), 1.1f, 1e-4);
  EXPECT_NEAR(c2->_ringList[0].sprite->position().x, 3199.4f, 1e-2);
  EXPECT_NEAR(c2->_ringList[0].sprite->position().y, 591.6f, 1e-2);
  EXPECT_NEAR(c2->skewY(), 0, 1e-4);
}

// A curtain built where there is no scroll root hangs without rings and still opens and shuts.
TEST_F(DoorsTest, CurtainWithoutAScrollRootIsReportedOnceAndStillWorks) {
  // No floor has been opened in this test, which is what leaves the scroll root missing.
  ASSERT_EQ(root(), nullptr);
  auto holder = eng::Node::create();
  // The holder has to be in the running scene for the curtain's animation to advance.
  eng::engine().runScene(holder);
  auto obj = zk::OrviTool.loadUI(zk::LayoutEntry::make("S_curtain1", {{"name", "c"}, {"position", {300, 400}}}), holder.get());
  auto* c = dynamic_cast<S_curtain1*>(obj.get());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->_ringList.empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("S_curtain1"), std::string::npos) << errors[0];
  // The handler is called directly, as there is no floor here to pass a touch on.
  c->onTouchBegan2(0, 0);
  EXPECT_EQ(state(c)["status"], S_curtain1::kOpen);
  // Saved on the tap, as on a real floor.
  EXPECT_EQ(c->_myInfo->params.integer("status", 0), 2);
  c->onTouchBegan2(0, 0);
  EXPECT_EQ(state(c)["status"], S_curtain1::kOpen) << "busy";
  advance(0.8);
  EXPECT_EQ(state(c)["busy"], false);
  // The same open scale as a curtain with rings: the cloth does not depend on them.
  EXPECT_NEAR(c->scaleX(), 0.3f, 1e-4);
  // Opening it must not report the missing root again.
  EXPECT_EQ(errors.size(), 1u) << "reported once";
}

}  // namespace
