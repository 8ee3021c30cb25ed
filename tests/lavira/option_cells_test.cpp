// The drawing and cake bars' cells with a test popup, a test cake and test dragged nodes: the
// protocol of handlers, refreshes and fall-backs, and the piping bag's dwell detection.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/lavira/node/draw/DrawItem.h"
#include "app/lavira/node/draw/DrawScrollview.h"
#include "app/lavira/node/popup/CakeItem.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/touch.h"
#include "house_files.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"
#include "zk/services.h"
#include "zk/sound.h"

namespace {

using eng::Vec2;

// Records its handler calls; takes dragged nodes when told to.
class TestBarPopup : public lavira::OptionBarPopup {
 public:
  TestBarPopup() : OptionBarPopup("test/popup/frame.png") {}
  // The call is recorded before `handles` is looked at, so an unhandled offer still shows in
  // `calls`. An empty optional means the bar has no handler; otherwise a tap gives true and a
  // dropped node gives `take`. Option 1 dropped from bar 2 is recorded as "ui2drop1", option 2
  // tapped on bar 1 as "ui1tap2".
  std::optional<bool> uiEvent(int barId, int id, const eng::Node::Ptr& node) override {
    calls.push_back("ui" + std::to_string(barId) + (node ? "drop" : "tap") + std::to_string(id));
    if (!handles) return std::nullopt;
    return node ? take : true;
  }
  // With no id the record ends after the bar, as "update2"; with one it reads "update1:2". Tests
  // tell by this whether a refresh named an option.
  void updateTouchItem(int barId, std::optional<int> id) override {
    calls.push_back("update" + std::to_string(barId) + (id ? ":" + std::to_string(*id) : ""));
  }
  std::vector<std::string> calls;
  bool handles = true, take = false;
};

// A cake that answers as the test says and notes the engine time of each judgement. It never ends
// the piping by itself: the test does so by calling `done`.
class TestCake : public eng::Node, public lavira::CakeCream {
 public:
  bool judgeCream(const eng::Node::Ptr& bag, std::function<void()> fn) override {
    judged.push_back(eng::engine().now());
    // Kept, not called: piping lasts until the test runs it. It is stored even when `spot` is
    // false, so a filled `done` alone does not show that piping began.
    done = std::move(fn);
    return spot;
  }
  void creamStartShow() override { ++shows; }
  void creamStopShow() override { ++stops; }
  std::vector<double> judged;
  std::function<void()> done;
  bool spot = true;
  int shows = 0, stops = 0;
};

// A blank 40 by 40 picture that counts the calls to start and remove its cream particles.
class TestBag : public eng::Sprite, public lavira::CreamBag {
 public:
  TestBag() { setImage(eng::Image::create(40, 40)); }
  void loadCreamParticle() override { ++loads; }
  void removeCreamParticle() override { ++removes; }
  int loads = 0, removes = 0;
};

class OptionCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Services, manifest and error hook come first, so that errors reported while the scene and
    // the popup are built reach `errors` as well.
    houseshell::freshServicesWithHouseFiles();
    eng::assets().loadManifest("manifest.json");
    eng::engine().setErrorHook([this](std::string_view m) { errors.emplace_back(m); });
    scene = eng::Node::create();
    eng::engine().runScene(scene);
    popup = zk::BasePopup::create<TestBarPopup>();
    popup->enter();
    cake = std::make_shared<TestCake>();
    popup->addChild(cake);
    popup->_cake = cake;
    eng::engine().advance(0.4);
    for (const char* name : {"CakeMove", "DrawMove", "DrawPen"}) {
      // `replace` hands back the maker it displaced, or nothing if the name had none; TearDown
      // needs that to put things back. Each new bag is appended, so `bags[0]` belongs to the first
      // drag of a test, `bags[1]` to the second.
      saved_.emplace_back(name, lavira::moveNodeClasses().replace(name, [this](const lavira::MoveNodeParams& p) {
        auto bag = std::make_shared<TestBag>();
        bags.push_back(bag);
        EXPECT_EQ(p.popup, popup.get());
        return bag;
      }));
    }
  }
  void TearDown() override {
    // The test makers hold `this` and must not outlive the fixture. A name that had a maker gets
    // it back; one that had none is removed altogether.
    for (auto& [name, maker] : saved_) {
      if (maker) lavira::moveNodeClasses().replace(name, *maker);
      else lavira::moveNodeClasses().remove(name);
    }
    // Dropping the scene and flushing the removals comes before the touch reset, so no finger or
    // node of one test is carried into the next.
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
    eng::touches().reset();
  }

  // A bar `barId` of four cells of class T at world (800, 400).
  template <class T>
  std::vector<std::shared_ptr<T>> makeBar(int barId) {
    // Cells are returned in option order with ids from 1, so option `id` is at index `id - 1`.
    std::vector<std::shared_ptr<T>> out;
    zk::BaseScrollview::Params p{{108, 377}, {}, 2, false, barId};
    for (int i = 1; i <= 4; ++i) {
      zk::BaseItem::Params c;
      c.imgName = "floor1/static/popup/puzzles/ui/grid.png";
      c.image = "test/option.png";
      c.id = i;
      c.barId = barId;
      c.popup = popup.get();
      auto cell = zk::BaseItem::create<T>(c);
      out.push_back(cell);
      p.items.push_back(cell);
    }
    // `bar` holds only the latest bar. A test that makes several must take the old one off the
    // popup before the next call, since all of them are put at the same point.
    bar = zk::BaseScrollview::create<zk::BaseScrollview>(std::move(p));
    bar->setPosition(800, 400);
    popup->addChild(bar, 10);
    return out;
  }
  static bool playing(const std::string& sound) {
    // Asking moves the engine on by one step before the voices are read, so each call also costs a
    // little engine time.
    eng::engine().step();
    for (auto& v : zk::soundSystem().silentBackend()->voices())
      if (v.name == sound) return true;
    return false;
  }
  static void advance(double s) { eng::engine().advance(s); }

  eng::Node::Ptr scene;
  std::shared_ptr<TestBarPopup> popup;
  std::shared_ptr<TestCake> cake;
  std::shared_ptr<zk::BaseScrollview> bar;
  std::vector<std::shared_ptr<TestBag>> bags;
  std::vector<std::string> errors;

 private:
  std::vector<std::pair<std::string, std::optional<lavira::MoveNodeMaker>>> saved_;
};

TEST_F(OptionCellsTest, CellPicturesAreScaledAndPlacedByBarAndOption) {
  struct Case {
    int bar, id;
    bool cake;
    float scale;
    Vec2 offset;
  };
  // Offsets are added to the common place (52, 46): drawing bar 1 option 1 must sit at (72, 46),
  // and cake bar 3 option 4 at (54, 46) with scale 0.5. An empty offset means the common place
  // itself.
  const Case cases[] = {
      {1, 1, false, 1, {20, 0}}, {2, 2, false, 0.9f, {}}, {3, 1, false, 1, {}},
      {1, 1, true, 0.23f, {}},   {2, 1, true, 0.6f, {2, 0}}, {3, 4, true, 0.5f, {2, 0}},
      {4, 1, true, 0.45f, {}},   {4, 3, true, 0.8f, {}},    {4, 4, true, 0.7f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.cake ? "cake" : "draw") << " bar " << c.bar << " option " << c.id);
    // One branch is cast to the base type so that both branches of the conditional have a common
    // type; the other then converts by itself.
    std::shared_ptr<zk::BaseItem> cell = c.cake ? std::static_pointer_cast<zk::BaseItem>(makeBar<lavira::CakeItem>(c.bar)[c.id - 1])
                                                : makeBar<lavira::DrawItem>(c.bar)[c.id - 1];
    EXPECT_FLOAT_EQ(cell->_content->scaleX(), c.scale);
    EXPECT_FLOAT_EQ(cell->_content->_size, c.scale);
    EXPECT_EQ(cell->_content->position(), (Vec2{52, 46} + c.offset));
    bar->removeFromParent();
  }
}

TEST_F(OptionCellsTest, ACakeColourDroppedOffTheCakeFallsBackAndTheBarIsRefreshed) {
  auto cells = makeBar<lavira::CakeItem>(2);
  const Vec2 p = cells[0]->worldCentre();
  eng::touches().began(0, p);
  EXPECT_EQ(cells[0]->picturePath(), lavira::CakeItem::kTouchedGrid);
  // Twenty points sideways pull the option out of the bar and make the dragged node; a vertical
  // move scrolls instead, as the next test has it.
  eng::touches().moved(0, p + Vec2{-20, 0});
  ASSERT_EQ(bags.size(), 1u);
  EXPECT_FLOAT_EQ(bags[0]->scaleX(), 1.1f);
  EXPECT_TRUE(playing(lavira::CakeItem::kMadeSound));
  eng::touches().moved(0, {300, 300});
  EXPECT_EQ(bags[0]->worldPosition(), (Vec2{300, 300}));
  eng::touches().ended(0, {300, 300});
  // The drop is offered to the popup first and the bar refreshed after it, with no option named.
  EXPECT_EQ(popup->calls, (std::vector<std::string>{"ui2drop1", "update2"}));
  EXPECT_TRUE(playing(lavira::CakeItem::kRefusedSound));
  advance(0.5);
  EXPECT_EQ(bags[0]->parent(), nullptr);  // the bowl went
  EXPECT_TRUE(cells[0]->_content->isVisible());

  // Taken: the popup keeps it; no sound of refusal.
  popup->calls.clear();
  // From here uiEvent answers true to a drop, so the popup owns the node: the cell must let go of
  // it and the node must keep its parent.
  popup->take = true;
  eng::touches().began(0, p);
  eng::touches().moved(0, p + Vec2{-20, 0});
  eng::touches().ended(0, {300, 300});
  EXPECT_EQ(popup->calls, (std::vector<std::string>{"ui2drop1", "update2"}));
  EXPECT_EQ(cells[0]->_move, nullptr);
  EXPECT_NE(bags[1]->parent(), nullptr);

  // No handler for the bar: a refusal.
  popup->handles = false;
  // uiEvent now gives an empty optional, which the cell must treat like a plain false: the third
  // bag is gone within half a second.
  eng::touches().began(0, p);
  eng::touches().moved(0, p + Vec2{-20, 0});
  eng::touches().ended(0, {300, 300});
  advance(0.5);
  EXPECT_EQ(bags[2]->parent(), nullptr);
}

TEST_F(OptionCellsTest, ScrollingSelectsNothingOnACakeBarButTheOptionOnADrawingBar) {
  struct Case {
    bool cake;
    bool scroll;
    bool canTouch;
    std::vector<std::string> calls;
  };
  // Only the drawing bar selects when scrolled, and its refresh names the option, while the cake
  // bar's never does. With `_canTouch` off neither handler nor refresh is called on either bar.
  const Case cases[] = {
      {true, false, true, {"ui1tap2", "update1"}},
      {true, true, true, {"update1"}},
      {true, false, false, {}},
      {false, false, true, {"ui1tap2", "update1:2"}},
      {false, true, true, {"ui1tap2", "update1:2"}},
      {false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.cake ? "cake" : "draw") << (c.scroll ? " scrolled" : " tapped"));
    std::shared_ptr<zk::BaseItem> cell = c.cake ? std::static_pointer_cast<zk::BaseItem>(makeBar<lavira::CakeItem>(1)[1])
                                                : makeBar<lavira::DrawItem>(1)[1];
    // The popup is shared by all the cases, so what an earlier one recorded has to go before the
    // calls are compared.
    popup->calls.clear();
    popup->_canTouch = c.canTouch;
    const Vec2 p = cell->worldCentre();
    eng::touches().began(0, p);
    if (c.scroll) eng::touches().moved(0, p + Vec2{0, 30});
    eng::touches().ended(0, p + Vec2{0, c.scroll ? 30.f : 0.f});
    EXPECT_EQ(popup->calls, c.calls);
    bar->removeFromParent();
  }
  popup->_canTouch = true;
}

TEST_F(OptionCellsTest, APipingBagHeldStillForAMomentPipesAndStaysWhilePiping) {
  auto cells = makeBar<lavira::CakeItem>(3);
  lavira::CakeItem& cell = *cells[0];
  const Vec2 p = cell.worldCentre();
  const double t0 = eng::engine().now();
  eng::touches().began(0, p);
  EXPECT_EQ(cake->shows, 1);
  EXPECT_TRUE(cell.dwellPending());
  // No bag yet: the check finds none and waits another round.
  advance(0.2);
  EXPECT_TRUE(cake->judged.empty());
  EXPECT_TRUE(cell.dwellPending());
  eng::touches().moved(0, p + Vec2{-20, 0});
  ASSERT_EQ(bags.size(), 1u);
  const Vec2 hold{400, 400};
  eng::touches().moved(0, hold);  // far: the detection starts again here
  // The wait counts from this far move, not from the touch. Checks fall 0.15 s apart, so without
  // the restart the next would come about 0.30 s after the touch; with it, about 0.35 s.
  const double restart = eng::engine().now();
  // Creeping by 5 in all keeps the count; the bag pipes 0.15 s after the last restart.
  eng::touches().moved(0, hold + Vec2{3, 0});
  advance(0.05);
  // Travel since the restart is now 3 + 2 = 5, which is still allowed. The clock reaches 0.05 +
  // 0.07 = 0.12 s without a check, then 0.17 s, past the 0.15 s mark.
  eng::touches().moved(0, hold + Vec2{3, 2});
  advance(0.07);
  EXPECT_TRUE(cake->judged.empty());
  advance(0.05);
  ASSERT_EQ(cake->judged.size(), 1u);
  // The margin is one and a half frames at 60 a second, 0.025 s, since a check can only fall on an
  // engine step.
  EXPECT_NEAR(cake->judged[0], restart + 0.15, 1.5 / 60);
  EXPECT_GT(cake->judged[0], t0 + 0.3);
  EXPECT_EQ(bags[0]->loads, 1);
  EXPECT_FALSE(cell._canMove);
  // While it pipes it does not follow the finger.
  const Vec2 bagAt = bags[0]->worldPosition();
  eng::touches().moved(0, hold + Vec2{80, 0});
  EXPECT_EQ(bags[0]->worldPosition(), bagAt);
  // Piping over: it follows again; the hints come back while the finger is still down.
  ASSERT_TRUE(cake->done);
  // The test ends the piping here by running the callback the cell gave to judgeCream; following,
  // particles and hints all hang on it.
  cake->done();
  EXPECT_TRUE(cell._canMove);
  EXPECT_EQ(bags[0]->removes, 1);
  EXPECT_EQ(cake->shows, 2);
  eng::touches().moved(0, hold + Vec2{90, 0});
  EXPECT_EQ(bags[0]->worldPosition(), (hold + Vec2{90, 0}));
  eng::touches().ended(0, hold + Vec2{90, 0});
  EXPECT_EQ(cake->stops, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(OptionCellsTest, TravelOverFiveRestartsTheWait) {
  struct Case {
    float creep;  // travelled in two steps after the restart
    double firstCheck;  // seconds after the restart
  };
  // Travel of exactly 5 keeps the first wait, so the check comes at 0.15 s. With 5.1 the wait
  // starts again at 0.05 s, giving 0.05 + 0.15 = 0.20 s.
  const Case cases[] = {{5, 0.15}, {5.1f, 0.20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.creep);
    auto cells = makeBar<lavira::CakeItem>(3);
    cake->judged.clear();
    cake->spot = false;
    const Vec2 p = cells[0]->worldCentre();
    eng::touches().began(0, p);
    eng::touches().moved(0, p + Vec2{-20, 0});
    const Vec2 hold{400, 400};
    eng::touches().moved(0, hold);
    const double restart = eng::engine().now();
    advance(0.05);
    // Each half is well under 5, so only the travel added up can restart the wait, not the length
    // of a single move.
    eng::touches().moved(0, hold + Vec2{c.creep / 2, 0});
    eng::touches().moved(0, hold + Vec2{c.creep, 0});  // at 0.05 s: over 5 restarts the wait
    // Long enough to catch a repeat: in the first case a second check would fall at 0.30 s, before
    // this ends at 0.35 s.
    advance(0.3);
    ASSERT_FALSE(cake->judged.empty());
    EXPECT_NEAR(cake->judged[0] - restart, c.firstCheck, 1.5 / 60);
    // No spot found: no more checks until the bag travels again.
    EXPECT_EQ(cake->judged.size(), 1u);
    eng::touches().ended(0, hold);
    bar->removeFromParent();
    advance(0.5);
    // `cells` still owns the cell after its bar has left the popup, so it can be asked here.
    EXPECT_FALSE(cells[0]->dwellPending());  // the timer went with its cell
  }
}

TEST_F(OptionCellsTest, DrawingBarIsShapedByItsPicture) {
  // The size is left empty on purpose: the 130 by 400 expected below has to come from the bar's
  // picture.
  zk::BaseScrollview::Params p{{}, {}, 4, false, 2};
  auto draw = zk::BaseScrollview::create<lavira::DrawScrollview>(std::move(p));
  EXPECT_EQ(draw->contentSize(), (eng::Size{130, 400}));
  EXPECT_FLOAT_EQ(draw->_itemsSpace, 100);
  ASSERT_NE(draw->_mclip, nullptr);
  EXPECT_EQ(draw->_mclip->localZOrder(), zk::BaseScrollview::kClipZ);
  draw->setPosition(500, 400);
  popup->addChild(draw);
  // The window is the picture's opaque part (an ellipse): not its corners.
  EXPECT_TRUE(draw->inWindow({500, 400}));
  // `inWindow` takes world points, so the local point (2, 2), just inside the box's corner, is
  // converted first.
  EXPECT_FALSE(draw->inWindow(draw->convertToWorldSpace({2, 2})));
}

}  // namespace
