// Option bars: cells in a clipped, scrolling strip, each either scrolling the bar or dragging its
// option out, depending on how the finger sets off.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "house_fixture.h"
#include "zk/base_item.h"
#include "zk/base_scrollview.h"
#include "zk/globals.h"
#include "zk/popup.h"

using namespace testhouse;
using eng::Vec2;

namespace {

// Logs its hooks; drags out a plain sprite; may keep it after the release or leave its bar.
class LogItem : public zk::BaseItem {
 public:
  explicit LogItem(const Params& p) : BaseItem(p) {}
  // The picture sits at the cell's centre and is what the last test checks for being hidden or
  // rescaled while a dragged node is out.
  void createContent() override {
    _content = std::make_shared<zk::BarPicture>();
    _content->setImage(eng::Image::create(20, 20));
    _content->setPosition(contentSize().width / 2, contentSize().height / 2);
    addChild(_content, 1);
  }
  // Setting _isTouch here is what makes endedEvenAll log "all+" instead of "all-".
  void beganEven(float, float) override { log.push_back("began"); _isTouch = true; }
  eng::Node::Ptr createMoveNode(float, float) override {
    log.push_back("create");
    auto s = eng::Sprite::create();
    s->setImage(eng::Image::create(30, 30));
    return s;
  }
  void movedEven(float x, float y) override {
    log.push_back("moved");
    followFinger(x, y);
  }
  // Three outcomes follow a release: a refused node falls back, a kept one stays in _move, and
  // otherwise only the cell's reference is dropped. In that last case the node stays a child of
  // the popup, where the first test finds it.
  void endedEven(float, float) override {
    log.push_back("ended");
    if (removeOnRelease) removeSelf();
    if (refuse) fallDown();
    else if (!keep) _move = nullptr;
  }
  void endedEvenAll(float, float) override { log.push_back(std::string("all") + (_isTouch ? "+" : "-")); }
  void playClickSound() override { log.push_back("click"); }
  std::vector<std::string> log;
  bool removeOnRelease = false, keep = false, refuse = false;
};

class OptionBarTest : public HouseTest {
 protected:
  static constexpr float kCell = 90;  // cells 90 x 90, 100 apart, 4 shown

  // The floor's list is emptied before openFloor reads the house, so no furniture of its own
  // competes for the touches.
  void SetUp() override {
    HouseTest::SetUp();
    zk::V.reset();
    zk::TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {};
    openFloor(1);
    popup = zk::BasePopup::create<zk::BasePopup>("test/popup/frame.png");
    popup->enter();
    eng::engine().advance(0.4);
  }
  // A bar of n cells at world (x, 400), 100 wide and 400 high.
  std::shared_ptr<zk::BaseScrollview> makeBar(int n, float x = 800) {
    // Dropping the previous bar's cells keeps cells[i] pointing at the newest bar, with id i + 1.
    cells.clear();
    zk::BaseScrollview::Params p{{100, 400}, {}, 4, false, 1};
    for (int i = 1; i <= n; ++i) {
      zk::BaseItem::Params c;
      c.id = i;
      c.popup = popup.get();
      auto cell = zk::BaseItem::create<LogItem>(c);
      cell->setImage(eng::Image::create(int(kCell), int(kCell)));
      // The fixture holds its own strong reference, so a cell outlives its bar until it is erased
      // here too.
      cells.push_back(cell);
      p.items.push_back(cell);
    }
    auto bar = zk::BaseScrollview::create<zk::BaseScrollview>(std::move(p));
    bar->setPosition(x, 400);
    popup->addChild(bar, 10);
    return bar;
  }
  static Vec2 at(const zk::BaseItem& c) { return c.worldCentre(); }
  // Each move is an offset from the press point, not from the previous move, and the finger lifts
  // at the last one. So {2, 10}, {2, 60} ends 60 above the start, not 70; with no moves it lifts
  // where it went down.
  static void press(Vec2 p, std::vector<Vec2> moves, int finger = 0) {
    eng::touches().began(finger, p);
    for (Vec2 m : moves) eng::touches().moved(finger, p + m);
    eng::touches().ended(finger, p + (moves.empty() ? Vec2{} : moves.back()));
  }

  std::shared_ptr<zk::BasePopup> popup;
  std::vector<std::shared_ptr<LogItem>> cells;
};

TEST_F(OptionBarTest, TheFirstTenPointsDecideBetweenScrollAndDragOut) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;
    std::vector<std::string> log;
    float scroll;
  };
  // Scroll is the full vertical offset from the press, including the first ten points: a last move
  // of {2, 60} scrolls 60. A move of 900 stops at the bar's limit of 200.
  const Case cases[] = {
      {"tap", {{4, 3}}, {"began", "all+", "click"}, 0},
      {"along", {{2, 10}, {2, 60}}, {"began", "all+"}, 60},
      {"along past the end", {{0, 10}, {0, 900}}, {"began", "all+"}, 200},
      {"diagonal counts as along", {{8, 8}, {30, 30}}, {"began", "all+"}, 30},
      {"across", {{-10.5f, 2}, {-200, 50}}, {"began", "create", "moved", "moved", "ended", "all+"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bar = makeBar(6);
    // Six cells 100 apart take 600, and the window shows 400, which leaves 200 to scroll.
    EXPECT_FLOAT_EQ(bar->_itemsSpace, 100);
    EXPECT_FLOAT_EQ(bar->maxScroll(), 200);
    LogItem& cell = *cells[1];
    const Vec2 from = at(cell);
    press(from, c.moves);
    EXPECT_EQ(cell.log, c.log);
    EXPECT_FLOAT_EQ(bar->scrollOffset(), c.scroll);
    // The log ends in "all+", so the flag was still set when endedEvenAll ran; it must be cleared
    // by the time the touch has returned.
    EXPECT_FALSE(cell._isTouch);
    // Only the drag-out logs more than three hooks: it has six, the tap three and the scrolls two.
    const bool out = c.log.size() > 3;
    EXPECT_EQ(cell._isMoveUi, out);
    EXPECT_EQ(cell._isMoveBar, !out && c.scroll > 0);
    if (out) {
      // The dragged node went to the popup at z 999 and followed the finger.
      auto moved = std::find_if(popup->children().begin(), popup->children().end(),
                                [](const eng::Node::Ptr& n) { return n->localZOrder() == zk::BaseItem::kMoveZ; });
      ASSERT_NE(moved, popup->children().end());
      // The press began at the cell's centre, so the node must end at that point plus the last
      // offset.
      EXPECT_EQ((*moved)->worldPosition(), from + c.moves.back());
      (*moved)->removeFromParent();
    }
    // Every case puts its bar at the same place, so the old one must go before the next press.
    bar->removeFromParent();
  }
}

TEST_F(OptionBarTest, CellsOutsideTheWindowOrOfABarThatIsOffTakeNoTouches) {
  auto bar = makeBar(6);
  // Cells 5 and 6 hang below the window: the popup swallows the finger.
  ASSERT_FALSE(bar->inWindow(at(*cells[4])));
  // A sideways move of 30 would drag the option out if the cell took the finger.
  press(at(*cells[4]), {{-30, 0}});
  EXPECT_TRUE(cells[4]->log.empty());
  // Scrolled into view they take it.
  auto p = bar->cellPoint(6);
  ASSERT_TRUE(p.has_value());
  // Cell 6 has its centre 550 below the top of the strip and its bottom at 595, so 595 - 400 =
  // 195, five short of the limit.
  EXPECT_FLOAT_EQ(bar->scrollOffset(), 195);  // just enough: its bottom on the window's
  press(*p, {});
  EXPECT_EQ(cells[5]->log.front(), "began");

  // Taken after the scroll to 195, which leaves cell 4 inside the window; the taps below do not
  // scroll, so the point holds for every turn.
  const Vec2 first = at(*cells[3]);
  // Each entry switches the bar off one way when given true and undoes it when given false.
  auto offs = std::vector<std::function<void(bool)>>{
      [&](bool off) { bar->_canTouch = !off; },
      [&](bool off) { off ? bar->unbindTouch() : bar->bindTouch(); },
      [&](bool off) { bar->setVisible(!off); },
  };
  for (auto& turn : offs) {
    cells[3]->log.clear();
    turn(true);
    press(first, {});
    EXPECT_TRUE(cells[3]->log.empty());
    // Either answer alone may still be positive while the bar is off, but not both.
    EXPECT_FALSE(bar->cellPoint(4).has_value() && bar->takesTouches());
    turn(false);
    press(first, {});
    EXPECT_FALSE(cells[3]->log.empty());
  }
}

TEST_F(OptionBarTest, ACellLeavingItsBarInItsOwnHandlerClosesTheGap) {
  auto bar = makeBar(4);
  const Vec2 third = cells[2]->position(), fourth = cells[3]->position();
  // A weak pointer, so the test can see the cell freed without keeping it alive.
  std::weak_ptr<LogItem> gone = cells[1];
  cells[1]->removeOnRelease = true;
  press(at(*cells[1]), {{-12, 0}, {-100, 0}});
  // The item leaves the list at once; only the closing of the gap takes time.
  EXPECT_EQ(bar->_items.size(), 3u);
  // With the fixture's reference gone, cells[1] and cells[2] are now the old third and fourth,
  // each expected one step of 100 higher.
  cells.erase(cells.begin() + 1);
  eng::engine().advance(zk::BaseScrollview::kCloseGapSeconds + 0.02);
  EXPECT_TRUE(gone.expired());  // freed once the touch had returned
  EXPECT_EQ(cells[1]->position(), (third + Vec2{0, 100}));
  EXPECT_EQ(cells[2]->position(), (fourth + Vec2{0, 100}));

  // A cell put back grows in at the end and is scrolled into view.
  zk::BaseItem::Params c;
  c.id = 9;
  c.popup = popup.get();
  auto back = zk::BaseItem::create<LogItem>(c);
  back->setImage(eng::Image::create(int(kCell), int(kCell)));
  bar->addItemFromScrollView(back);
  // The cell joins the list immediately but starts at zero width until the growth has run.
  EXPECT_EQ(bar->_items.back(), back);
  EXPECT_EQ(back->scaleX(), 0);
  eng::engine().advance(zk::BaseScrollview::kGrowSeconds + 0.02);
  EXPECT_EQ(back->scaleX(), 1);
  EXPECT_TRUE(bar->inWindow(at(*back)));
  EXPECT_TRUE(errors.empty());
}

TEST_F(OptionBarTest, AKeptNodeIsNeverMovedByALaterTouchAndARefusedOneFallsBack) {
  auto bar = makeBar(4);
  LogItem& cell = *cells[0];
  cell.keep = true;
  press(at(cell), {{-15, 0}, {-150, 20}});
  ASSERT_NE(cell._move, nullptr);
  const Vec2 kept = cell._move->worldPosition();
  EXPECT_FALSE(cell._content->isVisible() && cell._content->scaleX() == 1);
  cell.log.clear();
  // The first move is upwards, so no node is created and nothing may touch the one still held in
  // _move.
  press(at(cell), {{0, 12}, {0, 40}});  // a scroll
  EXPECT_EQ(cell.log, (std::vector<std::string>{"began", "all+"}));
  EXPECT_EQ(cell._move->worldPosition(), kept);

  // Refused: the node flies back onto the cell and goes; the option shows again.
  LogItem& other = *cells[1];
  other.refuse = true;
  bar->setScrollOffset(0);
  press(at(other), {{-15, 0}, {-200, 0}});
  // The cell lets go of the node at the release, while the node itself is still flying back in the
  // popup.
  EXPECT_EQ(other._move, nullptr);
  eng::engine().advance(zk::BaseItem::kFallSeconds + zk::BaseItem::kAppearSeconds + 0.05);
  size_t dragged = std::count_if(popup->children().begin(), popup->children().end(),
                                 [](const eng::Node::Ptr& n) { return n->localZOrder() == zk::BaseItem::kMoveZ; });
  EXPECT_EQ(dragged, 1u);  // only the kept one
  EXPECT_TRUE(other._content->isVisible());
  EXPECT_FLOAT_EQ(other._content->scaleX(), 1);
}

}  // namespace
