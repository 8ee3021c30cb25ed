// The plain containers (window sill, kitchen wall shelf, toy chest, open wardrobe, laundry
// basket), driven the way a child drives them: a node picked up by a finger and released with
// its drop point over the container. Where it ends: inside (clamped into the container's
// rectangle and saved in its entry), on the floor, or refused and left to whatever lies below.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/lavira/node/S_cloth_basket.h"
#include "app/lavira/node/S_dustbin.h"
#include "app/lavira/node/S_kitchen_rack.h"
#include "app/lavira/node/S_office_chair.h"
#include "app/lavira/node/S_tissue_box.h"
#include "app/lavira/node/S_toy_box.h"
#include "app/lavira/node/S_wardrobe.h"
#include "app/lavira/node/S_window.h"
#include "container_fixture.h"

namespace {

using eng::Vec2;

// A stand-in counter for the kitchen shelf to hang on: records what it is handed and gives the
// answer it is told to.
class T_boxesCounter : public zk::StaticNode {
 public:
  explicit T_boxesCounter(zk::EntryPtr info) : StaticNode(std::move(info)) { _imgName = "common/demo/box.png"; }
  // Only records the call and returns the preset answer; it never moves the node, so whatever
  // happens to the node afterwards is the caller's doing.
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override {
    ++handed;
    last = node;
    return answer;
  }
  // Static, because the counter is built from a layout entry and the test sets the answer before
  // any instance exists. The values therefore outlive a test and have to be reset in SetUp.
  static inline zk::DropAnswer answer = zk::DropAnswer::Refused;
  static inline int handed = 0;
  static inline zk::SceneObject* last = nullptr;
};
// Lets a layout entry name this class as its kind, as the kitchen rack tests do.
ZK_REGISTER_KIND(T_boxesCounter);

// Common ground for the container tests, most of them tables of drops. Expected points are in the
// container's own coordinates and mean the item's bottom, whatever its anchor.
class BoxesTest : public containers::ContainerTest {
 protected:
  template <class T>
  T* openAtBox(int floor, float x) {
    return openAround<T>(floor, x);
  }
  // Both conditions are needed: a node hanging directly on the root could still stand outside the
  // floor's outline, and one inside the outline could belong to a container.
  static bool onFreeFloorPoint(const zk::SceneObject* n) {
    return n->parent() == root() && zk::pointInPolygon(main()->getFloorEdgePos(), floorBottom(n), 1) >= 0;
  }
};

TEST_F(BoxesTest, LaundryBasketTakesClothesDroppedHighAndSetsTheRestDownInFront) {
  auto* basket = openAtBox<lavira::S_cloth_basket>(2, 444);
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->_categoryName, "s_cloth_basket");
  const float width = basket->contentSize().width;
  // The layout's clothes lie between back and front and are never offered anything.
  size_t layoutClothes = 0;
  // The order follows the height: a position y of 75.4 gives -999 + 75 = -924. Clothes higher up
  // in the basket thus stand in front of lower ones.
  for (auto& c : basket->children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->_categoryName == "d_clothes") {
      ++layoutClothes;
      EXPECT_TRUE(o->_ignoreDetect);
      EXPECT_EQ(o->localZOrder(), -999 + static_cast<int>(std::floor(o->position().y)));
    }
  // Without any clothes in the layout the loop above would pass without checking a thing.
  EXPECT_GT(layoutClothes, 0u);

  const float front = root()->convertToNodeSpace({0, basket->getBottomY()}).y - 20;
  enum Lands { In, Front, Refused };
  struct Case {
    const char* what;
    const char* kind;
    Vec2 drop;
    Lands lands;
    Vec2 in{};
  };
  // Clothes need a drop above y 70; at exactly 70 they are set down in front. The rim row shows
  // both clamps: x 30 rises to the left bound 22.9 plus half the width of 30, which is 37.9, and y
  // 100 comes down to 79.8.
  const Case cases[] = {
      {"clothes high: in as dropped", "D_clothes", {70, 75}, In, {70, 75}},
      {"clothes higher than the rim: clamped", "D_clothes", {30, 100}, In, {22.9f + 15, 79.8f}},
      {"clothes at y 70: floor", "D_clothes", {80, 70}, Front},
      {"another item: floor", "D_toy", {80, 90}, Front},
      {"within 20 of the left side: refused", "D_toy", {15, 90}, Refused},
      {"within 20 of the right side: refused", "D_clothes", {width - 15, 90}, Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::DynamicNode* item = makeItem(c.kind, 30, 20, {700, 330});
    dropOn(item, basket, c.drop);
    switch (c.lands) {
      case In:
        expectIn(item, basket, c.in);
        EXPECT_TRUE(item->_ignoreDetect);
        EXPECT_EQ(item->localZOrder(), -999 + static_cast<int>(std::floor(item->position().y)));
        EXPECT_GT(item->localZOrder(), -999);  // above the back picture, below the front
        expectSavedZ(item);                    // it once kept z 0 in its entry
        break;
      case Front: {
        ASSERT_EQ(item->parent(), root());
        // The landing height is a range, not a fixed value: anywhere from the front line to 10
        // below it passes.
        const float lowered = front - floorBottom(item).y;
        EXPECT_GE(lowered, -1e-3);
        EXPECT_LE(lowered, 10 + 1e-3);
        break;
      }
      case Refused:
        EXPECT_NE(item->parent(), basket);
        // The entry is checked along with the node, since an item saved under the basket by
        // mistake would turn up inside it at the next opening.
        EXPECT_FALSE(savedOn(item, basket));
        break;
    }
  }
  // Picked up again, the item may be stacked on once more.
  // (Tall enough to stand out above the front picture, where the finger finds it.)
  zk::DynamicNode* taken = makeItem("D_clothes", 30, 100, {700, 330});
  dropOn(taken, basket, {90, 75});
  ASSERT_EQ(taken->parent(), basket);
  // The flag that kept other drops off the item while it lay in the basket has to go as soon as a
  // finger holds it.
  ASSERT_TRUE(pickUp(taken));
  EXPECT_FALSE(taken->_ignoreDetect);
  lift();
  // Characters are offered it too: clear of its sides they land in front, near a side they are
  // refused and land on the floor under the drop point.
  for (float x : {80.f, 15.f}) {
    SCOPED_TRACE(testing::Message() << "character at x " << x);
    zk::RoleNode* role = makeRole({700, 330});
    // The basket's local point is taken through world space into the root's, where the floor
    // outline lies, to work out the landing point for the refused character.
    const Vec2 drop = root()->convertToNodeSpace(basket->convertToWorldSpace({x, 90}));
    dropOn(role, basket, {x, 90});
    ASSERT_EQ(role->parent(), root());
    if (x == 80.f) {
      const float lowered = front - floorBottom(role).y;
      EXPECT_GE(lowered, -1e-3);
      EXPECT_LE(lowered, 10 + 1e-3);
    } else {
      EXPECT_NEAR(floorBottom(role).y, zk::floorPointBelow(main()->getFloorEdgePos(), drop).y, 1e-2)
          << "the floor under the drop point";
    }
  }
}

TEST_F(BoxesTest, WindowSillPutsItemsOnItsStripAndSetsLargerNodesDown) {
  auto* sill = openAtBox<lavira::S_window>(2, 1388);
  ASSERT_NE(sill, nullptr);
  EXPECT_EQ(sill->_categoryName, "s_window");
  struct Case {
    float w, h;
    Vec2 drop;
    std::optional<Vec2> in;  // none: on the floor
  };
  // The size limits are inclusive: 250 by 150 is still taken, and one more in either direction
  // sends the item to the floor. Wherever it was dropped, the bottom ends between y 20 and 27. For
  // the largest item the right bound is 360 - 250/2 = 235.
  const Case cases[] = {
      {40, 30, {120, 24}, Vec2{120, 24}},
      {40, 30, {150, 150}, Vec2{150, 27}},      // high on the window: down to its strip
      {40, 30, {10, 5}, Vec2{45, 20}},          // left bound 25 + w/2, strip from 20
      {250, 150, {240, 100}, Vec2{235, 27}},    // the largest it takes: x to 360 - w/2
      {251, 40, {200, 100}, std::nullopt},
      {40, 151, {200, 100}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " at " << c.drop);
    zk::DynamicNode* item = makeItem("D_toy", c.w, c.h, {1100, 330});
    dropOn(item, sill, c.drop);
    if (c.in) {
      expectIn(item, sill, *c.in);
    } else {
      EXPECT_TRUE(onFreeFloorPoint(item)) << floorBottom(item);
    }
  }
  // Characters go to the floor even from a spot where a small item would have been put on the
  // strip.
  zk::RoleNode* role = makeRole({1100, 330});
  dropOn(role, sill, {120, 60});
  EXPECT_TRUE(onFreeFloorPoint(role)) << floorBottom(role);
}

TEST_F(BoxesTest, WardrobeShelfTakesItemsDroppedAboveFiftyAndRefusesLowerDrops) {
  auto* wardrobe = openAtBox<lavira::S_wardrobe>(2, 3650);
  ASSERT_NE(wardrobe, nullptr);
  ASSERT_NE(wardrobe->_mask, nullptr);
  EXPECT_EQ(wardrobe->_mask->parent(), wardrobe);
  const float width = wardrobe->contentSize().width;
  enum Lands { In, Floor, Refused };
  struct Case {
    const char* what;
    float w, h;
    Vec2 drop;
    Lands lands;
    Vec2 in{};
  };
  // The shelf is the narrow band from y 95 to 110, and a drop must be above 50 to reach it. Size
  // is judged after that: a drop in range but too wide goes to the floor, while a drop out of
  // range is refused whatever the size.
  const Case cases[] = {
      {"low on the shelf: raised to 95", 40, 30, {60, 60}, In, {60, 95}},
      {"high: down to 110", 40, 30, {80, 200}, In, {80, 110}},
      {"just under 300 x 350 still fits", 299.5f, 349.5f, {60, 80}, In, {width - 299.5f / 2, 95}},  // crossing x bounds: the upper wins
      {"too wide: floor", 301, 40, {60, 80}, Floor},
      {"at y 50: refused", 40, 30, {60, 50}, Refused},
      {"within 10 of the right side: refused", 40, 30, {width - 10, 80}, Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::DynamicNode* item = makeItem("D_toy", c.w, c.h, {3300, 330});
    dropOn(item, wardrobe, c.drop);
    switch (c.lands) {
      case In:
        expectIn(item, wardrobe, c.in);
        // Lower items stand in front: y 95 gives z 904, y 110 gives 889.
        EXPECT_EQ(item->localZOrder(), 999 - static_cast<int>(c.in.y));
        expectSavedZ(item);
        break;
      case Floor:
        EXPECT_TRUE(onFreeFloorPoint(item)) << floorBottom(item);
        break;
      case Refused:
        EXPECT_NE(item->parent(), wardrobe);
        EXPECT_FALSE(savedOn(item, wardrobe));
        break;
    }
  }
  // Characters meet the same border as items: at 51 the wardrobe answers and sets them on the
  // floor, at 50 it refuses them.
  zk::RoleNode* high = makeRole({3300, 330});
  dropOn(high, wardrobe, {60, 51});
  EXPECT_TRUE(onFreeFloorPoint(high)) << floorBottom(high);
  zk::RoleNode* low = makeRole({3300, 330});
  dropOn(low, wardrobe, {60, 50});
  EXPECT_NE(low->parent(), wardrobe);
  EXPECT_FALSE(savedOn(low, wardrobe));
}

TEST_F(BoxesTest, ToyBoxTakesToysOfAnySizeAndRefusesLargeOtherItems) {
  auto* box = openAtBox<lavira::S_toy_box>(2, 3900);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->_tag, 2);
  EXPECT_EQ(box->_imgName, "floor2/static/toybox/1.png");
  // What the layout put into the chest must ignore drops just like items added later, or a toy
  // could land on another toy instead of in the chest.
  for (auto& c : box->children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && !o->_myType.empty()) {
      EXPECT_TRUE(o->_ignoreDetect);
    }
  const float width = box->contentSize().width;
  // The limit is the chest's width less 50, and it holds for an item's width and height alike.
  // Half a unit below it passes, and adding 1 goes half a unit over.
  const float big = width - 50 - 0.5f;  // just inside the limit; world boxes carry rounding
  struct Case {
    const char* what;
    const char* kind;
    float w, h;
    Vec2 drop;
    std::optional<Vec2> in;
  };
  // Toys skip the size limit, so their bounds can cross, and then the right one wins. In a chest
  // 300 wide a toy of 340 would get 45 + 170 = 215 from the left and 300 - 170 - 15 = 115 from the
  // right, and stand at 115.
  const Case cases[] = {
      {"toy in the middle", "D_toy", 30, 30, {120, 30}, Vec2{120, 30}},
      {"toy dropped high: down to 50", "D_toy", 30, 30, {100, 120}, Vec2{100, 50}},
      {"toy near the left: margin 45 for tag 2", "D_toy", 30, 30, {55, 5}, Vec2{60, 10}},
      {"toy larger than the box", "D_toy", width + 40, width + 40, {150, 100}, Vec2{width - (width + 40) / 2 - 15, 50}},
      {"other item at the limit", "D_ball", big, big, {150, 40}, Vec2{width - big / 2 - 15, 40}},
      {"other item too tall", "D_ball", 30, big + 1, {150, 40}, std::nullopt},
      {"other item too wide", "D_ball", big + 1, 30, {150, 40}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::DynamicNode* item = makeItem(c.kind, c.w, c.h, {3700, 330});
    dropOn(item, box, c.drop);
    if (c.in) {
      expectIn(item, box, *c.in);
      EXPECT_TRUE(item->_ignoreDetect);
    } else {
      EXPECT_NE(item->parent(), box);
      EXPECT_FALSE(savedOn(item, box));
      // A refused item must be back at its own size and not keep the scale it had while dragged.
      EXPECT_FLOAT_EQ(item->scale(), item->_size);
    }
  }
}

TEST_F(BoxesTest, WasteBinSetsWhatIsDroppedOnItDownJustLeftOfIt) {
  auto* bin = openAtBox<lavira::S_dustbin>(2, 2975);
  ASSERT_NE(bin, nullptr);
  EXPECT_EQ(bin->_imgName, "floor1/static/dustbin/1.png");  // the upper floor's entry gives no path
  const float binLeft = root()->convertToNodeSpace({bin->worldBoundingBox().minX(), 0}).x;
  // Two widths show that the gap is measured from the item's right edge: placing by the centre
  // would put the wide item 20 closer to the bin than the narrow one.
  for (float w : {20.f, 60.f}) {
    SCOPED_TRACE(w);
    zk::DynamicNode* item = makeItem("D_toy", w, 30, {2800, 330});
    dropOn(item, bin, {bin->contentSize().width / 2, 40});
    ASSERT_EQ(item->parent(), root());
    const float right = root()->convertToNodeSpace({item->worldBoundingBox().maxX(), 0}).x;
    // The gap may fall anywhere from 15 to 20, with a little room for rounding.
    EXPECT_GE(binLeft - right, 15 - 1e-2);
    EXPECT_LE(binLeft - right, 20 + 1e-2);
    EXPECT_LE(item->position().y, 100 + 1e-3);
  }
  // Characters are not the bin's: the floor under the drop takes them.
  zk::RoleNode* role = makeRole({2800, 330});
  dropOn(role, bin, {bin->contentSize().width / 2, 40});
  EXPECT_NEAR(role->dropPoint().x, bin->convertToWorldSpace({bin->contentSize().width / 2, 0}).x, 1e-2);
}

TEST_F(BoxesTest, TissueBoxPopsANewTissueOutWheneverOneIsPulled) {
  auto* box = openAtBox<lavira::S_tissue_box>(2, 2975);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->_ignoreDetect);  // takes no drops
  auto tissues = [&] {
    std::vector<zk::DynamicNode*> out;
    for (auto& c : box->children())
      if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get()); d && d->_categoryName == "d_paper") out.push_back(d);
    return out;
  };
  // Counts the entries next to the live nodes, because a pulled tissue left in the box's entry
  // would come back as a second one when the floor is rebuilt.
  auto savedTissues = [&] {
    size_t n = 0;
    for (auto& e : box->_myInfo->child) n += e->node == "D_paper";
    return n;
  };
  ASSERT_EQ(tissues().size(), 1u);
  // The second pull takes the tissue that the first one brought out, which proves that a refill
  // can be pulled like the original.
  for (int pull = 1; pull <= 2; ++pull) {
    SCOPED_TRACE(pull);
    zk::DynamicNode* pulled = tissues().front();
    ASSERT_TRUE(pickUp(pulled));
    EXPECT_EQ(pulled->picturePath(), "common/paper/3.png");
    // The box is empty from the moment of the pick-up, not from the release.
    EXPECT_TRUE(tissues().empty());
    release(pulled, root()->convertToWorldSpace({2800, 300}));
    // The new tissue appears with a delay: still none after 0.15 s, and in its final place by 0.65
    // s.
    advance(0.15);  // the box still puffing
    EXPECT_TRUE(tissues().empty());
    advance(0.5);   // the new one has risen into place
    ASSERT_EQ(tissues().size(), 1u);
    zk::DynamicNode* fresh = tissues().front();
    EXPECT_NE(fresh, pulled);
    EXPECT_NEAR(fresh->position().x, 32.7, 1e-3);
    EXPECT_NEAR(fresh->position().y, -23.5, 1e-3);
    EXPECT_NEAR(fresh->scale(), 1, 1e-4);
    EXPECT_EQ(fresh->localZOrder(), -1);
    EXPECT_EQ(savedTissues(), 1u);
    // The saved point has to be the resting place. Saving during the rise would bring the tissue
    // back at the wrong height.
    EXPECT_NEAR(fresh->_myInfo->params.point("position").y, -23.5, 1e-3);
    EXPECT_NEAR(box->scale(), 1, 1e-4);
    EXPECT_EQ(box->_paperNum, pull);
  }
}

TEST_F(BoxesTest, ATissuePulledJustBeforeTheHouseClosesIsFollowedByANewOneNextTime) {
  auto* box = openAtBox<lavira::S_tissue_box>(2, 2975);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->sceneState(), (zk::Json{{"tissue", true}}));
  zk::DynamicNode* pulled = nullptr;
  for (auto& c : box->children())
    if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get()); d && d->_categoryName == "d_paper") pulled = d;
  ASSERT_NE(pulled, nullptr);
  const std::string name = "pulledTissue";
  // The name goes into the entry, the one thing that lasts through closing, so the same tissue can
  // be found again among the newly built nodes.
  pulled->_myInfo->params.set("name", name);
  ASSERT_TRUE(pickUp(pulled));
  release(pulled, root()->convertToWorldSpace({2930, 120}));
  EXPECT_FALSE(box->hasPaper());
  // The empty box is saved as such; on the next opening this is what tells it that a tissue is
  // due.
  EXPECT_EQ(box->sceneState(), (zk::Json{{"tissue", false}}));
  leaveApp();  // before the new tissue has come out

  box = openAtBox<lavira::S_tissue_box>(2, 2975);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->hasPaper()) << "refilled when built";
  size_t saved = 0;
  for (auto& e : box->_myInfo->child) saved += e->node == "D_paper";
  EXPECT_EQ(saved, 1u);
  EXPECT_EQ(box->_paperNum, 0) << "a refill is not a pull";
  auto* again = named<zk::DynamicNode>(name);
  ASSERT_NE(again, nullptr);
  // If the tissue hangs somewhere else, the message gives the kind of its holder, or a question
  // mark when that is no scene object.
  EXPECT_EQ(again->parent(), root()) << (dynamic_cast<zk::SceneObject*>(again->parent()) ? dynamic_cast<zk::SceneObject*>(again->parent())->_myInfo->node : std::string("?"));
  EXPECT_EQ(again->picturePath(), "common/paper/3.png") << "the pulled picture was saved";
}

TEST_F(BoxesTest, ContainersReportHowManyItemsTheyHold) {
  struct Row {
    const char* kind;
    int items;  // as the layout fills them
  };
  openAt(2, 2000);
  for (const Row& r : {Row{"S_window", 2}, Row{"S_wardrobe", 0}, Row{"S_toy_box", 5}, Row{"S_cloth_basket", 5}}) {
    SCOPED_TRACE(r.kind);
    auto found = all<zk::StaticNode>([&](zk::StaticNode& o) { return o.kind() == r.kind; });
    ASSERT_EQ(found.size(), 1u);
    // The items are counted by hand, so the layout's number and the reported one are both held
    // against the real children. Covers and other parts do not count.
    int items = 0;
    for (auto& c : found[0]->children())
      if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->isItem()) ++items;
    EXPECT_EQ(items, r.items);
    EXPECT_EQ(found[0]->sceneState(), (zk::Json{{"items", r.items}}));
  }
}

TEST_F(BoxesTest, ItemsStandOnThePointTheyWereClampedToAtEveryScale) {
  // Centre-anchored items: the anchor offset measured at the dragged scale once put them above
  // the rectangle they were clamped into at scale 2.
  struct Case {
    const char* kind;
    const char* item;
    float x;
    Vec2 drop, bottom;
  };
  // Every drop is above its container's upper bound, so the expected y is that bound: 27, 110, 50
  // and 79.8, as in the tests above.
  const Case cases[] = {
      {"S_window", "D_toy", 1388, {120, 60}, {120, 27}},
      {"S_wardrobe", "D_toy", 3650, {60, 200}, {60, 110}},
      {"S_toy_box", "D_toy", 3900, {100, 120}, {100, 50}},
      {"S_cloth_basket", "D_clothes", 444, {70, 100}, {70, 79.8f}},
  };
  for (float scale : {1.0f, 2.0f}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.kind << ", scale " << scale);
      zk::V.set({1024, lavira::Main::kFloorHeight * scale});
      openAt(2, c.x);
      auto found = all<zk::StaticNode>([&](zk::StaticNode& o) { return o.kind() == c.kind; });
      ASSERT_EQ(found.size(), 1u);
      // With the anchor in the centre the position lies half the height, here 10, above the
      // bottom. An offset taken at the wrong scale would therefore show up directly in the
      // measured bottom.
      zk::DynamicNode* item = makeItem(c.item, 20, 20, {c.x - 200, 200}, {0.5f, 0.5f});
      dropOn(item, found[0], c.drop);
      ASSERT_EQ(item->parent(), found[0]);
      const Vec2 b = bottomIn(found[0], item);
      EXPECT_NEAR(b.x, c.bottom.x, 1e-3);
      EXPECT_NEAR(b.y, c.bottom.y, 1e-3);
      expectSavedZ(item);
    }
  }
}

// Builds the objects straight from entries, with no floor open, as the picture is settled in the
// constructor. An imgName wins; otherwise the folder from imgPath is used with 1.png, even when
// the tag is 3; without either, the class falls back to its own path.
TEST(PictureRule, ImgNameElseTheFolderElseTheTagFolder) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<zk::SceneObject>(zk::EntryPtr)> make;
    const char* kind;
    zk::Json params;
    const char* picture;
  };
  auto toyBox = [](zk::EntryPtr e) { return std::make_shared<lavira::S_toy_box>(std::move(e)); };
  auto bin = [](zk::EntryPtr e) { return std::make_shared<lavira::S_dustbin>(std::move(e)); };
  auto chair = [](zk::EntryPtr e) { return std::make_shared<lavira::S_office_chair>(std::move(e)); };
  const Case cases[] = {
      {"toy box, its folder", toyBox, "S_toy_box", {{"imgPath", "floor2/static/toybox/"}, {"tag", 2}}, "floor2/static/toybox/1.png"},
      {"toy box, the default folder", toyBox, "S_toy_box", zk::Json::object(), "home/static/box/1.png"},
      {"toy box, imgName wins", toyBox, "S_toy_box", {{"imgName", "a/b.png"}, {"imgPath", "x/"}}, "a/b.png"},
      {"bin, the default folder", bin, "S_dustbin", {{"tag", 2}}, "floor1/static/dustbin/1.png"},
      {"build-only, imgPath", chair, "S_office_chair", {{"imgPath", "p/"}, {"tag", 3}}, "p/1.png"},
      {"build-only, by tag", chair, "S_office_chair", {{"tag", 3}}, "floor2/static/office_chair/3.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto o = c.make(zk::LayoutEntry::make(c.kind, c.params));
    EXPECT_EQ(o->_imgName, c.picture);
    // An entry without a tag must yield 1.
    EXPECT_EQ(o->_tag, c.params.value("tag", 1)) << "one tag, the object's";
  }
}

class KitchenRackTest : public BoxesTest {
 protected:
  void SetUp() override {
    BoxesTest::SetUp();
    T_boxesCounter::answer = zk::DropAnswer::Refused;
    T_boxesCounter::handed = 0;
    T_boxesCounter::last = nullptr;
    auto rack = zk::LayoutEntry::make("S_kitchen_rack", {{"position", {130, 200}}, {"z", 5}});
    auto counter = zk::LayoutEntry::make("T_boxesCounter", {{"position", {1500, 250}}, {"anchor", {0.5, 0}}});
    counter->child.push_back(rack);
    floorList(1) = minimalGroundFloor();
    floorList(1).push_back(counter);
  }
};

TEST_F(KitchenRackTest, SmallItemsStandOnABoardAndTheRestIsTheCountersToAnswer) {
  auto* rack = openAtBox<lavira::S_kitchen_rack>(1, 1500);
  ASSERT_NE(rack, nullptr);
  // The touch box reaches 500 up whatever the picture's height.
  EXPECT_FLOAT_EQ(rack->getInteractiveBox().size.height, 500);
  struct Case {
    float w;
    Vec2 drop;
    Vec2 in;
  };
  // 54 is the largest width that is taken. On the left board x starts at 5 + 27 = 32 and y ends at
  // 52; on the right one x ends at 220 - 27 = 193, and y stays between 11 and 16.
  const Case cases[] = {
      {54, {60, 49}, {60, 49}},     // left board
      {54, {10, 80}, {32, 52}},     // left board: x from 5 + w/2, y to 52
      {54, {150, 0}, {150, 11}},    // right board
      {54, {219, 40}, {193, 16}},   // right board: x to 220 - w/2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " at " << c.drop);
    zk::DynamicNode* item = makeItem("D_cup", c.w, 20, {1300, 330});
    dropOn(item, rack, c.drop);
    expectIn(item, rack, c.in);
  }
  // Centre-anchored, it stands on the board as well.
  zk::DynamicNode* cup = makeItem("D_cup", 20, 40, {1300, 330}, {0.5f, 0.5f});
  dropOn(cup, rack, {60, 49});
  expectIn(cup, rack, {60, 49});
  // None of the items that fitted may have been offered to the counter, so the count is still zero
  // before the wide one comes.
  EXPECT_EQ(T_boxesCounter::handed, 0);

  // 55 wide: handed to the counter, whose refusal is the rack's.
  zk::DynamicNode* wide = makeItem("D_cup", 55, 20, {1300, 330});
  dropOn(wide, rack, {60, 49});
  // At least once, since one drop may be put to the counter more than once; what matters is that
  // it was asked, and about this very item.
  EXPECT_GE(T_boxesCounter::handed, 1);
  EXPECT_EQ(T_boxesCounter::last, wide);
  EXPECT_NE(wide->parent(), rack);
  EXPECT_FALSE(savedOn(wide, rack));
}

}  // namespace
