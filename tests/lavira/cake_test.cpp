// Cake making: the cake popup opened from the kitchen's cake book and tray, played with fingers on
// the virtual clock; the photo, the hand-over to the tray, the cap on listed cakes, and the cake
// coming back after floor changes and a restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/lavira/item/D_foodCake.h"
#include "app/lavira/node/S_cake_tray.h"
#include "app/lavira/node/popup/CakePopup.h"
#include "puzzles_fixture.h"
#include "zk/store.h"

namespace {

using eng::Vec2;
using lavira::Cake;
using lavira::CakePopup;
using lavira::D_foodCake;
using lavira::S_cake_book;
using lavira::S_cake_tray;
namespace fs = std::filesystem;

// Fixture for the cake tests. The lookups search the live scene again on each call and give null
// unless exactly one object matches, so tests check the result before using it. Bars are numbered
// 1 to 4 here: shapes, colours, cream bags, decorations.
class CakeTest : public puzzles::PuzzlesHouseTest {
 protected:
  static constexpr float kKitchenX = 545;

  // Builds floor 1 around the kitchen and finds its tray. Entries planted in floorList(1), photos
  // and the stored index have to be in place before this call, because the scene is built from
  // them.
  S_cake_tray* openAtTray() {
    openAt(1, kKitchenX);
    return tray();
  }
  // Two trays give null just as none does, so a doubled tray fails the test instead of one being
  // picked at random.
  static S_cake_tray* tray() {
    auto found = all<S_cake_tray>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  static S_cake_book* book() {
    auto found = all<S_cake_book>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  static CakePopup* current() {
    auto found = all<CakePopup>([](CakePopup& p) { return p.isOpen(); });
    return found.size() == 1 ? found[0] : nullptr;
  }
  // A tap on the book (or another opener) and the opening.
  CakePopup* tapOpen(zk::StaticNode* opener) {
    // A missing opener comes back as a missing popup, so callers check one result for both.
    if (!opener) return nullptr;
    tap(tapPoint(opener));
    advance(0.32 + zk::BasePopup::kOpenSeconds + 0.05);
    return current();
  }
  // The launcher with a recipe.
  CakePopup* openWith(int shape, int color, zk::Json cream, zk::Json dec) {
    // Calls the launcher directly, without an opener's tap, so only the popup's own opening time
    // has to pass.
    main()->loadCakePopup(shape, color, cream, dec);
    advance(zk::BasePopup::kOpenSeconds + 0.05);
    return current();
  }
  // Closes and waits until the closing has run out; the cake is on the tray by then. Tests that
  // look at the moments in between call quit() themselves.
  static void closeCake(CakePopup* p) {
    p->quit();
    advance(zk::BasePopup::kCloseSeconds + 0.1);
  }

  // Names a touch target. Bars and options count from 1 here but from 0 in _bars and _items:
  // cell(1, 4) is _bars[0]->_items[3].
  static std::string cell(int bar, int n) { return "cell:" + std::to_string(bar) + ":" + std::to_string(n); }
  static void tapCell(CakePopup* p, int bar, int n) { tap(target(p, cell(bar, n))); }
  // Drags option n of a bar out sideways and to `to`; lifted unless told not to.
  static void dragCell(CakePopup* p, int bar, int n, Vec2 to, bool lift = true) {
    const Vec2 from = target(p, cell(bar, n));
    eng::touches().began(0, from);
    // The first step goes 20 across and only 2 up, so it reads as pulling the option out of its
    // bar: to the right for bars 1 and 2, to the left for bars 3 and 4.
    eng::touches().moved(0, from + Vec2{bar <= 2 ? 20.f : -20.f, 2});
    eng::touches().moved(0, (from + to) * 0.5f);
    eng::touches().moved(0, to);
    // With lift false finger 0 stays down, and the caller has to end touch 0 before starting
    // another drag with it.
    if (lift) eng::touches().ended(0, to);
  }
  // Holds bag n over spot s until the piping has ended (the tip is under the finger), and lifts.
  static void pipe(CakePopup* p, int bag, int spot) {
    const Vec2 at = target(p, "spot:" + std::to_string(spot));
    dragCell(p, 3, bag, at, false);
    // 0.95 s in all, with the finger down throughout; the last 0.05 s is slack so that the piping
    // is over before the lift.
    advance(0.2 + 0.2 + 0.5 + 0.05);  // dwell, the move onto the spot, the frames
    eng::touches().ended(0, at);
  }
  static zk::Json state(CakePopup* p) { return p->popupState(); }
  // Counts bowls by the folder of their picture. Only direct children of the popup are looked at,
  // so pictures nested inside the bars' cells are left out.
  static size_t bowlsOn(CakePopup* p) {
    size_t n = 0;
    for (auto& c : p->children())
      if (auto* s = dynamic_cast<eng::Sprite*>(c.get()); s && s->picturePath().find("/cake/2/") != std::string::npos) ++n;
    return n;
  }
  // Reads as 1 when nothing is stored yet, which is why the first cake made gets number 2.
  static int storedIndex() { return int(zk::ST.getNumber(Cake::kIndexKey).value_or(1)); }
  static void writePhoto(int n, const std::string& text = "old") {
    const fs::path p = lavira::cakePhotoPath(n);
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // Tells only that something exists at the path, and a folder counts too; head() is the check on
  // the content.
  static bool photo(int n) { return fs::exists(lavira::cakePhotoPath(n)); }
  // The first four bytes of photo n. A missing file leaves the four NULs the string starts with,
  // and the planted "old" gives "old" and one NUL, so neither can pass for the PNG signature.
  static std::string head(int n) {
    std::ifstream in(lavira::cakePhotoPath(n), std::ios::binary);
    std::string s(4, '\0');
    in.read(s.data(), 4);
    return s;
  }
  // Depth-first search, a parent before its children; gives the first match or null. The pointer
  // belongs to the list and is good only while the entry stays in it.
  static zk::LayoutEntry* findEntry(zk::EntryList& list, const std::string& kind) {
    for (auto& e : list) {
      if (e->node == kind) return e.get();
      if (auto* c = findEntry(e->child, kind)) return c;
    }
    return nullptr;
  }
  // A saved cake as a floor's list holds it: colour 1, cream 2 on spot 1, no decorations. The
  // anchor is at the bottom middle, so the position is the point the cake stands on.
  static zk::EntryPtr cakeEntry(int index, Vec2 at, int shape = 2) {
    return zk::LayoutEntry::make("D_foodCake", {{"position", {at.x, at.y}},
                                                {"anchor", {0.5, 0}},
                                                {"tag", 40},
                                                {"cakeType", shape},
                                                {"cakeColorId", 1},
                                                {"cakeCreamInfoTb", zk::Json::array({{{"index", 1}, {"id", 2}}})},
                                                {"cakeDecInfoTb", zk::Json::array()},
                                                {"cakeIndex", index}});
  }
  void capCase(bool thrownAway);
  // Reads the numbers from the tray's scene state. It uses tray() unchecked, so the tray must
  // already be known to be there.
  static std::vector<int> listed() { return tray()->sceneState()["listed"].get<std::vector<int>>(); }
};

TEST_F(CakeTest, RecipeCreamShowsItsLastEntryAndABadRecipeKeepsItsSoundPart) {
  ASSERT_NE(openAtTray(), nullptr);
  // Both entries are for spot 2. The list keeps the two, but the spot shows only the later one,
  // cream 5.
  CakePopup* p = openWith(1, 2, zk::Json::array({{{"index", 2}, {"id", 3}}, {{"index", 2}, {"id", 5}}}), zk::Json::array());
  ASSERT_NE(p, nullptr);
  Cake* cake = p->_cakeNode.get();
  // The path holds the colour first and then the shape: colour 2 of shape 1.
  EXPECT_EQ(cake->picturePath(), "floor1/static/popup/cake/color/2/1.png");
  EXPECT_EQ(cake->contentSize(), (eng::Size{315, 235}));
  EXPECT_EQ(cake->_creamTb.size(), 8u);
  const auto& spot = cake->_creamTb[1];
  EXPECT_EQ(spot.cream->picturePath(), "floor1/static/popup/cake/cream/5.png");
  EXPECT_EQ(spot.cream->scaleX(), 1);
  // Depth is 500 minus the height on the cake, so what stands lower is drawn in front; decorations
  // follow the same rule.
  EXPECT_EQ(spot.cream->localZOrder(), 500 - 217);
  EXPECT_EQ(state(p)["cream"].size(), 2u) << "shown as it was, nothing appended";
  // Cream restored from a recipe appears silently; the sound belongs to piping by hand.
  EXPECT_FALSE(playing(Cake::kPipeSoundEven));
  EXPECT_TRUE(errors.empty()) << errors.front();
  closeCake(p);

  // Shape out of range: random; spot 9 on an eight-spot shape, cream 7, an unknown colour and a
  // decoration without a place are skipped with a line each.
  errors.clear();
  p = openWith(9, 12,
               zk::Json::array({{{"index", 9}, {"id", 1}}, {{"index", 1}, {"id", 7}}, {{"index", 1}, {"id", 4}}, "x"}),
               zk::Json::array({{{"id", 2}}}));
  ASSERT_NE(p, nullptr);
  const zk::Json s = state(p);
  EXPECT_GE(s["shape"].get<int>(), 1);
  EXPECT_LE(s["shape"].get<int>(), 6);
  EXPECT_EQ(s["color"], 0);
  EXPECT_EQ(s["decorations"].size(), 0u);
  // The entry for spot 1 with cream 4 is sound on any shape. The one for spot 9 survives only if
  // the random shape has nine spots or more, hence two or one.
  const size_t spots = Cake::creamPositions(s["shape"]).size();
  EXPECT_EQ(s["cream"].size(), spots >= 9 ? 2u : 1u);
  // Only a lower bound, because the number of reports depends on the random shape: a shape without
  // a ninth spot adds a line.
  EXPECT_GE(errors.size(), 4u);
}

TEST_F(CakeTest, AShapeChangeClearsCreamColourAndDecorationsAndGrowsTheNewShapeIn) {
  ASSERT_NE(openAtTray(), nullptr);
  CakePopup* p = openWith(2, 3, zk::Json::array({{{"index", 1}, {"id", 2}}}),
                          zk::Json::array({{{"id", 3}, {"pos", {150, 160}}, {"z", 340}}}));
  ASSERT_NE(p, nullptr);
  Cake* cake = p->_cakeNode.get();
  ASSERT_EQ(cake->_decInfoTb.size(), 1u);
  // The cake's list holds the sprite weakly. Keeping it here lets the test still ask for its
  // parent after the scene has let go of it.
  auto dec = cake->_decInfoTb[0].node.lock();
  ASSERT_NE(dec, nullptr);
  EXPECT_EQ(dec->parent(), cake);
  EXPECT_EQ(dec->localZOrder(), 340);
  // The shape change below has to call off this pour as well; otherwise its bowl and colour would
  // carry on over the new shape.
  tapCell(p, 2, 5);  // a pour under way
  advance(0.3);
  ASSERT_TRUE(state(p)["pouring"].get<bool>());

  tapCell(p, 1, 4);
  EXPECT_TRUE(playing(Cake::kShapeSound));
  zk::Json s = state(p);
  EXPECT_EQ(s["shape"], 4);
  EXPECT_EQ(s["color"], 0);
  EXPECT_EQ(s["cream"].size(), 0u);
  EXPECT_EQ(s["decorations"].size(), 0u);
  EXPECT_FALSE(s["pouring"].get<bool>());
  EXPECT_EQ(bowlsOn(p), 0u);
  // The spots are rebuilt for the new shape: ten on shape 4, against eight on shape 1. None shows
  // cream until it is piped.
  EXPECT_EQ(cake->_creamTb.size(), 10u);
  for (auto& spot : cake->_creamTb) EXPECT_FALSE(spot._isShow);
  // A cake without a colour takes its picture from the shape's own folder, not from the color
  // folder.
  EXPECT_EQ(cake->picturePath(), "floor1/static/popup/cake/1/4/1.png");
  EXPECT_NE(cake->_cakeParticle, nullptr);
  EXPECT_EQ(dec->parent(), p) << "jumping down on the layer";
  EXPECT_EQ(dec->localZOrder(), Cake::kFallZ);
  // Checked before the clock moves: the new shape starts almost at nothing and reaches full size
  // in about half a second.
  EXPECT_LT(cake->scaleX(), 0.2f);
  advance(0.52);
  EXPECT_NEAR(cake->scaleX(), 1, 1e-3);
  // 0.72 s have now passed since the tap, more than the longest fall of about 0.63 s.
  advance(0.2);  // 0.3 + 5/15 s at the most
  EXPECT_EQ(dec->parent(), nullptr);
  // The outline has to change with the shape, since decorations are fitted against it.
  EXPECT_EQ(cake->_edgePoly, Cake::edgePoly(4));
  // The shape cell is marked, the colour cells are not.
  EXPECT_EQ(p->_bars[0]->_items[3]->picturePath(), CakePopup::kGridChosen);
  for (auto& c : p->_bars[1]->_items) EXPECT_EQ(c->picturePath(), CakePopup::kGrid);
}

TEST_F(CakeTest, PouringTheSameColourAgainDoesNothingAnotherCutsTheFirstShort) {
  ASSERT_NE(openAtTray(), nullptr);
  CakePopup* p = openWith(3, 0, zk::Json::array(), zk::Json::array());
  ASSERT_NE(p, nullptr);
  Cake* cake = p->_cakeNode.get();
  tapCell(p, 2, 2);
  EXPECT_EQ(bowlsOn(p), 1u);
  // Held so that the bowl can be compared and asked for its parent after a second pour has thrown
  // it out.
  auto first = cake->_moveItem.lock();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->position(), p->convertToNodeSpace(cake->worldPosition() + Cake::kPourOffset));
  advance(0.25);
  EXPECT_TRUE(playing(Cake::kPourSound));
  // Colour 2 is already being poured, so the tap must neither add a bowl nor start the pour over;
  // the bowl stays the same object.
  tapCell(p, 2, 2);
  EXPECT_EQ(bowlsOn(p), 1u);
  EXPECT_EQ(cake->_moveItem.lock(), first);

  tapCell(p, 2, 4);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(bowlsOn(p), 1u);
  // The new colour counts from the tap on, well before the picture shows it. That is what lets a
  // cake closed in the middle of a pour keep its colour.
  EXPECT_EQ(state(p)["color"], 4);
  EXPECT_EQ(p->_bars[1]->_items[3]->picturePath(), CakePopup::kGridChosen);
  // Fade-in 0.2, frames 0.5, the cross-fade 1 s: then the cake itself shows colour 4.
  advance(0.2 + 0.5 + 0.05);
  // During the cross-fade the new look lies over the old in separate sprites. They are dropped
  // once the cake's own picture has been switched.
  EXPECT_NE(cake->_colorChangeCake, nullptr);
  EXPECT_EQ(cake->_colorChangeCake->picturePath(), "floor1/static/popup/cake/color/4/3.png");
  EXPECT_NE(cake->_colorChangeCream, nullptr);
  EXPECT_EQ(cake->_colorChangeCream->parent(), cake);
  EXPECT_NE(cake->_colorParticle, nullptr);
  advance(1.05);
  EXPECT_EQ(cake->picturePath(), "floor1/static/popup/cake/color/4/3.png");
  EXPECT_EQ(cake->_colorChangeCake, nullptr);
  EXPECT_FALSE(state(p)["pouring"].get<bool>());
  EXPECT_EQ(bowlsOn(p), 0u);

  // A bowl dropped beside the cake is refused and goes; dropped on it, it pours from there.
  dragCell(p, 2, 1, target(p, "close"));
  EXPECT_TRUE(playing(lavira::CakeItem::kRefusedSound));
  advance(0.3);
  EXPECT_EQ(bowlsOn(p), 0u);
  // A refused bowl leaves the colour as it was.
  EXPECT_EQ(state(p)["color"], 4);
  dragCell(p, 2, 1, target(p, "cake"));
  EXPECT_EQ(state(p)["color"], 1);
  EXPECT_TRUE(state(p)["pouring"].get<bool>());
}

TEST_F(CakeTest, PipingByAHeldBagAlternatesItsSoundsAndAPipedSpotTakesNewCream) {
  ASSERT_NE(openAtTray(), nullptr);
  CakePopup* p = openWith(2, 0, zk::Json::array(), zk::Json::array());
  ASSERT_NE(p, nullptr);
  Cake* cake = p->_cakeNode.get();
  const Vec2 at = target(p, "spot:2");
  dragCell(p, 3, 4, at, false);
  advance(0.2);
  EXPECT_TRUE(state(p)["piping"].get<bool>());
  // 0.4 s after the drag: the dwell and the move onto the spot are done.
  advance(0.2);  // the bag is on the spot: the cream pops in with the first sound
  EXPECT_TRUE(playing(Cake::kPipeSoundEven));
  EXPECT_FALSE(playing(Cake::kPipeSoundOdd));
  // Brings the total to 0.95 s, the same time pipe() waits.
  advance(0.55);
  EXPECT_FALSE(state(p)["piping"].get<bool>());
  eng::touches().ended(0, at);
  EXPECT_EQ(state(p)["cream"], (zk::Json::array({{{"index", 2}, {"id", 4}}})));
  EXPECT_EQ(cake->_creamTb[1].cream->picturePath(), "floor1/static/popup/cake/cream/4.png");
  advance(lavira::CakeMove::kFadeSeconds + 0.05);
  size_t bags = 0;
  for (auto& c : p->children()) bags += dynamic_cast<lavira::CakeMove*>(c.get()) != nullptr;
  EXPECT_EQ(bags, 0u) << "released, the bag faded out";

  advance(0.6);
  pipe(p, 1, 2);
  // Piping over a used spot appends an entry instead of replacing the old one. The last entry for
  // the spot is the one shown, as when a recipe is loaded.
  EXPECT_EQ(state(p)["cream"], (zk::Json::array({{{"index", 2}, {"id", 4}}, {{"index", 2}, {"id", 1}}})));
  EXPECT_EQ(cake->_creamTb[1].cream->picturePath(), "floor1/static/popup/cake/cream/1.png");
  EXPECT_EQ(cake->_creamEffect, 3);

  // A bag held where no spot lies pipes nothing; a tap on a bag does nothing.
  dragCell(p, 3, 2, target(p, "close"), false);
  // Well past the dwell that starts a piping over a spot, so it would have begun by now if it were
  // going to.
  advance(0.5);
  EXPECT_FALSE(state(p)["piping"].get<bool>());
  eng::touches().ended(0, target(p, "close"));
  tapCell(p, 3, 2);
  EXPECT_EQ(state(p)["cream"].size(), 2u);
}

// Two fingers at work: finger 0 holds the bag while finger 1 taps another shape, and the piping
// must end without leaving cream on the new cake.
TEST_F(CakeTest, AShapeChangeAbandonsAPipingUnderWay) {
  ASSERT_NE(openAtTray(), nullptr);
  CakePopup* p = openWith(1, 0, zk::Json::array(), zk::Json::array());
  ASSERT_NE(p, nullptr);
  auto* bagCell = dynamic_cast<lavira::CakeItem*>(p->_bars[2]->_items[0].get());
  const Vec2 at = target(p, "spot:1");
  dragCell(p, 3, 1, at, false);
  // Late enough for the piping to have begun, but before the 0.4 s at which the cream appears.
  advance(0.17);
  ASSERT_TRUE(state(p)["piping"].get<bool>());
  // While it pipes, the bag is moved by the piping and not by the finger. The abandoned piping has
  // to give this back, or the bag would stay stuck.
  EXPECT_FALSE(bagCell->_canMove);
  const Vec2 shapeCell = target(p, cell(1, 5));
  eng::touches().began(1, shapeCell);
  eng::touches().ended(1, shapeCell);
  EXPECT_FALSE(state(p)["piping"].get<bool>());
  EXPECT_TRUE(bagCell->_canMove) << "the bag follows the finger again";
  // 0.97 s since the drag, longer than a whole piping, so any step still pending would have shown
  // its cream by now.
  advance(0.8);
  EXPECT_EQ(state(p)["cream"].size(), 0u);
  eng::touches().ended(0, at);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CakeTest, DecorationsFitTheTopOutline) {
  // Shape 1 at y 176: the outline's left end is the vertex (-2, 176).
  struct Case {
    const char* name;
    float x, width;
    bool fits;
    // The x expected after the call; it equals x where the width does not fit, since a refusal
    // leaves the position alone.
    float fittedX;
  };
  // The position is the bottom middle, so the corners lie half a width to each side. At x 30 and
  // width 90 the left corner is at -15; the outline begins at -2, so the piece moves right by 13
  // to 43. At -80 the corners are -125 and -35, both outside.
  const Case cases[] = {
      {"both corners in", 158, 90, true, 158},
      {"left corner out: moved right onto the outline", 30, 90, true, 43},
      {"both corners out", -80, 90, false, -80},
      {"wider than the top", 158, 400, false, 158},
  };
  ASSERT_NE(openAtTray(), nullptr);
  CakePopup* p = openWith(1, 0, zk::Json::array(), zk::Json::array());
  ASSERT_NE(p, nullptr);
  for (const auto& c : cases) {
    // Made anew for each case because fitWidth changes it. Only x may move; the height stays where
    // the drop put it.
    Vec2 pos{c.x, 176};
    EXPECT_EQ(p->_cakeNode->fitWidth(c.width, pos), c.fits) << c.name;
    EXPECT_NEAR(pos.x, c.fittedX, 1e-3) << c.name;
    EXPECT_EQ(pos.y, 176) << c.name;
  }
}

TEST_F(CakeTest, ADecorationStandsWhereItFitsCanBeLiftedAgainAndFallsWhereItDoesNot) {
  ASSERT_NE(openAtTray(), nullptr);
  CakePopup* p = openWith(1, 0, zk::Json::array(), zk::Json::array());
  ASSERT_NE(p, nullptr);
  Cake* cake = p->_cakeNode.get();
  // Decoration 3 is 90 high, dragged at 1.1: its bottom is 49.5 below the finger.
  const Vec2 onTop = cake->convertToWorldSpace({30, 176}) + Vec2{0, 49.5f};
  dragCell(p, 4, 3, onTop);
  zk::Json decs = state(p)["decorations"];
  ASSERT_EQ(decs.size(), 1u);
  EXPECT_EQ(decs[0]["id"], 3);
  // Dropped at x 30 with a half width of 45, it is pushed to -2 + 45 = 43, as in the outline test.
  EXPECT_NEAR(decs[0]["pos"][0].get<float>(), 43, 0.1);
  EXPECT_NEAR(decs[0]["pos"][1].get<float>(), 176, 0.1);
  // 500 - 176.
  EXPECT_EQ(decs[0]["z"], 324);
  auto dec = cake->_decInfoTb[0].node.lock();
  ASSERT_NE(dec, nullptr);
  EXPECT_EQ(dec->parent(), cake);
  EXPECT_EQ(dec->anchorPoint(), (Vec2{0.5f, 0}));
  // The enlargement of 1.1 lasts only as long as the drag.
  EXPECT_EQ(dec->scaleX(), 1);

  // Dropped below the cake: refused, back to its cell.
  dragCell(p, 4, 1, cake->convertToWorldSpace({158, -60}));
  EXPECT_TRUE(playing(lavira::CakeItem::kRefusedSound));
  EXPECT_EQ(state(p)["decorations"].size(), 1u);

  // Lifted and set down where it fits: back on the list at its new place.
  const Vec2 grip = dec->worldBoundingBox().center();
  // The finger holds the middle of the picture, but the bottom middle has to land on (200, 150).
  // The distance between those two points is added so that the drop comes out right.
  const Vec2 to = cake->convertToWorldSpace({200, 150}) + (grip - dec->convertToWorldSpace({45, 0}));
  eng::touches().began(0, grip);
  // It leaves the list at touch-down, before any movement, and returns only if it is set down
  // where it fits.
  EXPECT_EQ(state(p)["decorations"].size(), 0u) << "off the list while lifted";
  eng::touches().moved(0, (grip + to) * 0.5f);
  eng::touches().moved(0, to);
  eng::touches().ended(0, to);
  decs = state(p)["decorations"];
  ASSERT_EQ(decs.size(), 1u);
  EXPECT_NEAR(decs[0]["pos"][0].get<float>(), 200, 0.5);
  EXPECT_NEAR(decs[0]["pos"][1].get<float>(), 150, 0.5);
  EXPECT_EQ(dec->parent(), cake);

  // Lifted and let go off the cake: it falls and is gone.
  const Vec2 grip2 = dec->worldBoundingBox().center();
  eng::touches().began(0, grip2);
  eng::touches().moved(0, grip2 + Vec2{0, -200});
  eng::touches().ended(0, grip2 + Vec2{0, -200});
  EXPECT_EQ(state(p)["decorations"].size(), 0u);
  // It falls as a child of the popup, no longer of the cake, and is removed at the end of the
  // fall.
  EXPECT_EQ(dec->parent(), p);
  advance(0.7);
  EXPECT_EQ(dec->parent(), nullptr);
}

// Follows one cake through the closing: quit() takes the photo and stores the number at once, the
// tray receives the cake about 0.1 s later, and touches are let through again when the popup has
// closed.
TEST_F(CakeTest, TheFirstCakeIsPhotographedAndStandsOnTheTray) {
  S_cake_tray* t = openAtTray();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(book(), nullptr);
  EXPECT_EQ(t->sceneState()["cake"], zk::Json());
  CakePopup* p = tapOpen(book());
  ASSERT_NE(p, nullptr);
  // Touches on the house are held off for as long as the popup is up.
  EXPECT_TRUE(main()->_noTouch);
  pipe(p, 2, 1);
  dragCell(p, 4, 3, p->_cakeNode->convertToWorldSpace({158, 170}) + Vec2{0, 49.5f});
  const zk::Json made = state(p);
  ASSERT_EQ(made["decorations"].size(), 1u);
  p->quit();
  EXPECT_TRUE(state(p)["over"].get<bool>());
  EXPECT_TRUE(photo(2)) << "taken as the closing starts";
  EXPECT_EQ(head(2), "\x89PNG");
  EXPECT_EQ(storedIndex(), 2);
  // The photo is there before the cake is: the cake on the tray takes its picture from that file.
  EXPECT_EQ(t->cake(), nullptr);
  advance(0.12);
  D_foodCake* cake = t->cake();
  ASSERT_NE(cake, nullptr);
  EXPECT_TRUE(playing(Cake::kHandOverSound));
  EXPECT_EQ(cake->_cakeIndex, 2);
  EXPECT_EQ(cake->picturePath(), lavira::cakePhotoPath(2));
  EXPECT_NEAR(cake->position().x, 67.3, 1e-3);
  EXPECT_NEAR(cake->position().y, 42.7, 1e-3);
  EXPECT_EQ(cake->localZOrder(), 100);
  // The photo at a third of the cake's size, cream and decoration included.
  EXPECT_NEAR(cake->contentSize().width, 315 * 0.33, 2);
  // The plain cake would be 235 * 0.33, about 78, high. Anything above that is the decoration
  // rising over the top, so the photo must cover more than the cake's own box.
  EXPECT_GT(cake->contentSize().height, 235 * 0.33 + 1);
  // The entry under the tray's own entry is what brings the cake back later, so it must carry the
  // whole recipe and not only the number.
  ASSERT_EQ(t->_myInfo->child.size(), 1u);
  const auto& e = *t->_myInfo->child[0];
  EXPECT_EQ(e.node, "D_foodCake");
  EXPECT_EQ(e.params.integer("cakeIndex"), 2);
  EXPECT_EQ(e.params.integer("cakeType"), made["shape"].get<int>());
  EXPECT_EQ(e.params.at("cakeCreamInfoTb"), made["cream"]);
  EXPECT_EQ(e.params.at("cakeDecInfoTb"), made["decorations"]);
  EXPECT_EQ(e.params.integer("z"), 100);
  EXPECT_EQ(t->sceneState()["cake"], 2);
  EXPECT_EQ(listed(), (std::vector<int>{2}));
  EXPECT_EQ(main()->_newCakes.size(), 1u);
  advance(0.2);
  EXPECT_FALSE(main()->_noTouch);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A cake opened from the tray is the same cake when it comes back: same number, new recipe, new
// photo, and nothing added beside it.
TEST_F(CakeTest, ReEditingTheTraysCakeRewritesItsPhotoAndKeepsItsNumber) {
  zk::LayoutEntry* trayEntry = findEntry(floorList(1), "S_cake_tray");
  ASSERT_NE(trayEntry, nullptr);
  trayEntry->child.push_back(cakeEntry(7, {67.3f, 42.7f}, 5));
  writePhoto(7);
  // Set apart from the cake's 7, so that a number drawn by mistake would show as a changed index.
  zk::ST.setNumber(Cake::kIndexKey, 9);
  S_cake_tray* t = openAtTray();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->cake(), nullptr);
  EXPECT_EQ(t->cake()->_cakeIndex, 7);
  CakePopup* p = tapOpen(t);
  ASSERT_NE(p, nullptr);
  // Tapping the tray opens the popup with the recipe of the cake on it: shape 5, and the colour
  // and cream that cakeEntry() gives.
  EXPECT_EQ(state(p)["shape"], 5);
  EXPECT_EQ(state(p)["color"], 1);
  EXPECT_EQ(state(p)["cream"], (zk::Json::array({{{"index", 1}, {"id", 2}}})));
  tapCell(p, 2, 6);
  // Long enough for the pour to finish: 0.2 s fade-in, 0.5 s of frames and 1 s of cross-fade.
  advance(2);
  closeCake(p);
  EXPECT_EQ(head(7), "\x89PNG") << "written again";
  EXPECT_EQ(storedIndex(), 9);
  ASSERT_NE(t->cake(), nullptr);
  EXPECT_EQ(t->cake()->_cakeIndex, 7);
  EXPECT_EQ(t->cake()->_myInfo->params.integer("cakeColorId"), 6);
  // The old entry is replaced. A second one would bring back two cakes at the next build.
  EXPECT_EQ(t->_myInfo->child.size(), 1u);
  EXPECT_EQ(all<D_foodCake>().size(), 1u);
  EXPECT_EQ(listed(), (std::vector<int>{7}));
}

// Five listed cakes (photos 3 to 7), the tray empty: a new cake takes the oldest with it.
void CakeTest::capCase(bool thrownAway) {
  {
    // Listed out of order on purpose, so that the oldest has to be found by its number and not by
    // its place. The cakes stand 60 apart, from x 480 for number 3 to 720 for number 7.
    for (int i : {6, 3, 5, 7, 4}) {
      floorList(1).push_back(cakeEntry(i, {300.f + 60.f * i, 120}));
      writePhoto(i);
    }
    zk::ST.setNumber(Cake::kIndexKey, 7);
    S_cake_tray* t = openAtTray();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(listed(), (std::vector<int>{3, 4, 5, 6, 7}));
    if (thrownAway) {
      auto found = all<D_foodCake>([](D_foodCake& c) { return c._cakeIndex == 3; });
      ASSERT_EQ(found.size(), 1u);
      // Both steps are needed: removeData takes the entry out of the saved lists, removeFromParent
      // takes the node out of the scene. Photo 3 stays on disk, left for the cap to delete.
      zk::OrviTool.removeData(found[0]);
      found[0]->removeFromParent();
    }
    CakePopup* p = tapOpen(book());
    ASSERT_NE(p, nullptr);
    // Nothing was changed in the popup, yet closing it still yields a cake, number 8.
    closeCake(p);
    EXPECT_FALSE(photo(3));
    for (int i = 4; i <= 8; ++i) EXPECT_TRUE(photo(i)) << i;
    EXPECT_EQ(all<D_foodCake>([](D_foodCake& c) { return c._cakeIndex == 3; }).size(), 0u);
    // Five either way: five cakes and the new one less number 3, or the four left after the
    // throwing away and the new one.
    EXPECT_EQ(all<D_foodCake>().size(), 5u);
    size_t entries = 0;
    // A std::function because it calls itself: the new cake's entry lies under the tray's entry,
    // not at the top of the list.
    std::function<void(const zk::EntryList&)> count = [&](const zk::EntryList& l) {
      for (auto& e : l) {
        entries += e->node == "D_foodCake";
        count(e->child);
      }
    };
    count(floorList(1));
    EXPECT_EQ(entries, 5u);
    EXPECT_EQ(listed(), (std::vector<int>{4, 5, 6, 7, 8}));
    ASSERT_NE(t->cake(), nullptr);
    EXPECT_EQ(t->cake()->_cakeIndex, 8);
  }
}

TEST_F(CakeTest, TheCapTakesTheOldestListedCakeAndItsPhoto) { capCase(false); }
TEST_F(CakeTest, TheCapCostsAThrownAwayOldestCakeOnlyItsPhoto) { capCase(true); }

TEST_F(CakeTest, AFinishedCakeComesBackAfterTwoFloorChangesAndARestart) {
  ASSERT_NE(openAtTray(), nullptr);
  CakePopup* p = tapOpen(book());
  ASSERT_NE(p, nullptr);
  // Shape before colour and cream, because a change of shape clears both.
  tapCell(p, 1, 6);
  advance(0.6);
  tapCell(p, 2, 3);
  advance(2);
  pipe(p, 5, 3);
  const zk::Json made = state(p);
  closeCake(p);
  openAt(2, 3000);
  openAt(1, kKitchenX);
  ASSERT_NE(tray(), nullptr);
  ASSERT_NE(tray()->cake(), nullptr);
  EXPECT_EQ(listed(), (std::vector<int>{2}));
  leaveApp();
  // Ends the scene and empties the lists in memory, so that what is found afterwards can only have
  // come from loadRunningLists(). Without the clearing the old lists could make the test pass.
  eng::engine().runScene(nullptr);
  zk::TOLVEN_NOW_UI_CONFIGS.clear();
  ASSERT_TRUE(zk::loadRunningLists());

  S_cake_tray* t = openAtTray();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->cake(), nullptr);
  EXPECT_EQ(t->cake()->_cakeIndex, 2);
  EXPECT_EQ(t->cake()->picturePath(), lavira::cakePhotoPath(2));
  CakePopup* again = tapOpen(t);
  ASSERT_NE(again, nullptr);
  const zk::Json s = state(again);
  EXPECT_EQ(s["shape"], 6);
  EXPECT_EQ(s["color"], 3);
  EXPECT_EQ(s["cream"], made["cream"]);
  // Guards the comparison above, which would also hold if the cream had been lost on both sides.
  EXPECT_EQ(s["cream"].size(), 1u);
}

TEST_F(CakeTest, ClosingRightAfterTheLastChangeKeepsIt) {
  S_cake_tray* t = openAtTray();
  ASSERT_NE(t, nullptr);
  CakePopup* p = tapOpen(book());
  ASSERT_NE(p, nullptr);
  tapCell(p, 2, 5);  // the pour has only begun
  p->quit();
  // quit() ends the pour itself instead of waiting for it.
  EXPECT_FALSE(state(p)["pouring"].get<bool>());
  advance(0.11);
  ASSERT_NE(t->cake(), nullptr);
  EXPECT_EQ(t->cake()->_myInfo->params.integer("cakeColorId"), 5);
  // Longer than a whole pour and the closing, so a late step of the pour that changed the finished
  // cake would be seen.
  advance(3);
  EXPECT_EQ(t->cake()->_myInfo->params.integer("cakeColorId"), 5);
}

TEST_F(CakeTest, TheTrayTakesOneCakeRefusesTheRestAndLetsGoOfAPickedCake) {
  S_cake_tray* t = openAtTray();
  ASSERT_NE(t, nullptr);
  CakePopup* p = tapOpen(book());
  ASSERT_NE(p, nullptr);
  closeCake(p);
  D_foodCake* cake = t->cake();
  ASSERT_NE(cake, nullptr);
  // Lets the closing and the cake's arrival settle before it is picked up.
  advance(1);
  ASSERT_TRUE(pickUp(cake));
  EXPECT_EQ(t->cake(), nullptr) << "picked up: no longer the tray's";
  // Let go far above the tray, so that the release does not put it straight back.
  release(cake, t->convertToWorldSpace({20, 200}) + Vec2{0, 300});
  advance(0.5);
  EXPECT_NE(cake->parent(), t);
  // An item is refused; the cake dropped over the empty tray stands on it.
  auto toy = all<zk::DynamicNode>([](zk::DynamicNode& d) { return d._myInfo && d._myInfo->node == "D_foodFruit"; });
  ASSERT_FALSE(toy.empty());
  EXPECT_EQ(t->staticJudgeNode(toy[0]), zk::DropAnswer::Refused);
  // Asked directly, without a drag. The answer Taken comes with the cake already placed on the
  // tray's spot and at its depth.
  EXPECT_EQ(t->staticJudgeNode(cake), zk::DropAnswer::Taken);
  EXPECT_EQ(t->cake(), cake);
  EXPECT_NEAR(cake->position().x, 67.3, 1e-3);
  EXPECT_EQ(cake->localZOrder(), 100);
  EXPECT_EQ(t->staticJudgeNode(nullptr), zk::DropAnswer::Refused);
}

TEST_F(CakeTest, ABadCakeItemIsReportedShowsAPlaceholderAndOpensWithWhatIsSound) {
  zk::LayoutEntry* trayEntry = findEntry(floorList(1), "S_cake_tray");
  ASSERT_NE(trayEntry, nullptr);
  auto bad = cakeEntry(11, {67.3f, 42.7f});
  // Three bad values: text where a shape number belongs, a single object where a list belongs, and
  // a picture path of its own. Number and colour stay sound and must survive.
  bad->params.set("cakeType", "round");
  bad->params.set("cakeCreamInfoTb", {{"index", 1}});
  bad->params.set("imgName", "/etc/passwd");
  trayEntry->child.push_back(bad);
  S_cake_tray* t = openAtTray();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->cake(), nullptr);
  EXPECT_EQ(t->cake()->picturePath(), D_foodCake::kNoPhoto) << "no photo 11; never the entry's imgName";
  // Cleared after the floor is built, so that only the reports from opening the popup are counted:
  // one for the shape, one for the cream.
  errors.clear();
  CakePopup* p = tapOpen(t);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(state(p)["color"], 1);
  EXPECT_EQ(state(p)["cream"].size(), 0u);
  closeCake(p);
  EXPECT_EQ(t->cake()->picturePath(), lavira::cakePhotoPath(11)) << "finished again: its photo";
}

}  // namespace

namespace {

// The photo is only the cake's picture. Failing to write it must not cost the player the cake, its
// number or its place on the tray.
TEST_F(CakeTest, APhotoThatCannotBeWrittenIsReportedAndTheCakeArrivesAllTheSame) {
  S_cake_tray* t = openAtTray();
  ASSERT_NE(t, nullptr);
  fs::create_directories(lavira::cakePhotoPath(2));  // a folder stands where photo 2 goes
  CakePopup* p = tapOpen(book());
  ASSERT_NE(p, nullptr);
  errors.clear();
  closeCake(p);
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("SO.shot"), std::string::npos) << errors.front();
  ASSERT_NE(t->cake(), nullptr);
  EXPECT_EQ(t->cake()->_cakeIndex, 2);
  EXPECT_EQ(t->cake()->picturePath(), D_foodCake::kNoPhoto);
  // The number is used up although no photo was written, so the next cake will not share it.
  EXPECT_EQ(storedIndex(), 2);
}

}  // namespace
