// The mini-game openers and the picture puzzles, played with fingers on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "program/app.h"
#include "puzzles_fixture.h"
#include "zk/services.h"

namespace {

using eng::Vec2;
using puzzles::PuzzlesHouseTest;
using puzzles::ScopedPopupClass;

// A popup the launcher can open in place of the real one: closes on quit().
class StandInPopup : public zk::BasePopup {
 public:
  // Adds only a frame picture to BasePopup, so the opener tests depend on the launcher and the
  // base class and not on the puzzles.
  StandInPopup() : BasePopup("floor1/static/popup/puzzles/ui/frame.png") {}
};
// The maker ignores the layer and the parameters and builds a new popup on each call, which the
// case that opens a second one after closing the first relies on.
lavira::PopupMaker standIn() {
  return [](lavira::Main&, const zk::Json&) { return zk::BasePopup::create<StandInPopup>(); };
}

class OpenersTest : public PuzzlesHouseTest {};

// The mat is on floor 1 and the carpet on floor 2, so all checks of the mat come before
// openAtCarpet opens the other floor; the mat pointer is not used after that.
TEST_F(OpenersTest, MatAndCarpetGlowTakeNoDropsAndKeepTheirPictures) {
  auto* mat = openAtMat();
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->_categoryName, "s_puzzle");
  EXPECT_TRUE(mat->_ignoreDetect);
  EXPECT_EQ(mat->contentSize(), (eng::Size{203, 100}));
  ASSERT_NE(mat->_light, nullptr);
  EXPECT_EQ(mat->_light->position(), lavira::S_puzzle::kGlowAt);
  // From a fresh start: 50 after 1 s, 255 after 2 s, and again.
  mat->lightAct();
  // The second round expects the same values at 3 s and 4 s, which shows that the glow repeats
  // every 2 seconds.
  for (int round = 0; round < 2; ++round) {
    advance(1);
    EXPECT_NEAR(mat->_light->opacity(), 50, 1);
    advance(1);
    EXPECT_NEAR(mat->_light->opacity(), 255, 1);
  }
  // The state is compared whole, so a key added to it fails here.
  EXPECT_EQ(mat->sceneState(), (zk::Json{{"pressing", false}}));

  // An item dropped over the mat is not offered to it: it lands on the floor.
  auto* toy = named<zk::DynamicNode>("puzzle");
  ASSERT_NE(toy, nullptr);
  // The point (100, 60) lies inside the mat's 203 by 100 box, so the toy would end up on the mat
  // if the mat took drops.
  ASSERT_TRUE(dropAt(toy, mat->convertToWorldSpace({100, 60})));
  EXPECT_EQ(toy->parent(), zk::OrviTool.rootNode());

  // Leaving writes the status into the mat's entry.
  mat->_status = 3;
  // The hook is called by hand so that the entry can be read while the mat is still there.
  mat->onExitTransitionStart();
  EXPECT_EQ(mat->_myInfo->params.integer("status"), 3);

  auto* carpet = openAtCarpet();
  ASSERT_NE(carpet, nullptr);
  EXPECT_TRUE(carpet->_ignoreDetect);
  EXPECT_EQ(carpet->anchorPoint(), (Vec2{0.5f, 0}));  // its entry gives none
  EXPECT_EQ(carpet->contentSize(), (eng::Size{400, 200}));
  ASSERT_NE(carpet->_light, nullptr);
  EXPECT_EQ(carpet->_light->localZOrder(), -1);
  // This is the middle of the 400 by 200 content size.
  EXPECT_EQ(carpet->_light->position(), (Vec2{200, 100}));
  EXPECT_EQ(carpet->children().size(), 3u);  // the glow and two playing pieces
  // The message is built only when the check fails, which is when the list has an entry, so
  // front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Each case opens the house at the mat, brings about one situation in the switch and taps the mat
// in it. The shared wait after the switch lets the last press run out, and the same four checks
// follow for all cases.
TEST_F(OpenersTest, ATapPressesThenOpensOnlyWhenTheHouseIsFree) {
  ScopedPopupClass cls("PuzzlesPopup", standIn());
  enum class Before { Free, DuringPress, FingerDragging, PopupOpen, AfterClosing, Busy };
  struct Case {
    const char* name;
    Before before;
    size_t popups;  // open after the second tap and its press
    bool locked;    // _noTouch afterwards
  };
  const Case cases[] = {
      {"free", Before::Free, 1, true},
      {"during the press", Before::DuringPress, 1, true},
      {"while a finger drags", Before::FingerDragging, 0, false},
      {"popup open", Before::PopupOpen, 1, true},
      {"after closing", Before::AfterClosing, 1, true},
      {"busy", Before::Busy, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* mat = openAtMat();
    ASSERT_NE(mat, nullptr);
    auto* layer = main();
    const Vec2 p = tapPoint(mat);
    // Waits for both halves of the press animation and a little more, because the popup is
    // launched only after the mat has come back up.
    auto pressAndOpen = [&] { advance(lavira::MiniGameEntry::kPressDown + lavira::MiniGameEntry::kPressUp + 0.02); };
    switch (c.before) {
      case Before::Free:
        tap(p);
        // The house is locked by the tap itself, before the clock moves, so a second touch cannot
        // start anything during the press.
        EXPECT_TRUE(layer->_noTouch);  // at once
        EXPECT_EQ(mat->sceneState()["pressing"], true);
        advance(0.2);
        // At 0.2 s the mat is pressed down to nine tenths of its own _size and nothing is open
        // yet; the wait after the switch covers the rest.
        EXPECT_NEAR(mat->scaleX(), mat->_size * 0.9f, 0.01);
        EXPECT_EQ(popupCount(), 0u);
        break;
      case Before::DuringPress:
        tap(p);
        // The second tap falls 0.1 s into the first press. One popup is expected, not two.
        advance(0.1);
        tap(p);
        break;
      // Finger 1 holds the toy while finger 0 taps the mat. The drag must have begun before the
      // tap and last through the whole wait, otherwise the house would be free when the press is
      // due to open the popup.
      case Before::FingerDragging: {
        auto* toy = named<zk::DynamicNode>("puzzle");
        ASSERT_NE(toy, nullptr);
        eng::touches().began(1, toy->getInteractiveBox().center());
        eng::touches().moved(1, toy->getInteractiveBox().center() + Vec2{30, 40});
        // Makes sure that the move really started a drag; without one this case would be the same
        // as the free one.
        ASSERT_GT(zk::OrviTool._fingerNum, 0);
        tap(p);
        pressAndOpen();
        eng::touches().ended(1, toy->getInteractiveBox().center());
        break;
      }
      case Before::PopupOpen:
        tap(p);
        pressAndOpen();
        ASSERT_EQ(popupCount(), 1u);
        // Gives the popup time to come up before the mat beneath it is tapped again.
        advance(0.4);
        tap(p);  // the popup swallows it
        break;
      case Before::AfterClosing:
        tap(p);
        pressAndOpen();
        ASSERT_NE(openPopup(), nullptr);
        openPopup()->quit();
        advance(0.3);
        // popupCount also counts popups that are no longer open, so zero means that the old one is
        // gone and not merely closing.
        ASSERT_EQ(popupCount(), 0u);
        EXPECT_FALSE(layer->_noTouch);
        tap(p);
        break;
      case Before::Busy:
        // Setting the flag by hand marks the mat as busy; the tap then neither locks the house nor
        // opens a popup.
        mat->_isTouch = true;
        tap(p);
        break;
    }
    pressAndOpen();
    EXPECT_EQ(popupCount(), c.popups);
    EXPECT_EQ(layer->_noTouch, c.locked);
    // Whatever the outcome, the mat ends at its full size and no longer counts as pressed.
    EXPECT_EQ(mat->sceneState()["pressing"], false);
    EXPECT_FLOAT_EQ(mat->scaleX(), mat->_size);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// A tap locks the house before the launcher runs, so a launch that yields no popup has to release
// the lock again; otherwise the house would take no more touches. The cases cover a class that is
// not registered and a maker that throws.
TEST_F(OpenersTest, AnOpenerWhoseLauncherOpensNothingLeavesTheHouseFree) {
  struct Case {
    const char* name;
    bool carpet;
    lavira::PopupMaker maker;  // null: no class of that name
  };
  const Case cases[] = {
      {"carpet: no board game", true, nullptr},
      {"mat: no puzzle popup", false, nullptr},
      {"mat: the popup fails", false, [](lavira::Main&, const zk::Json&) -> std::shared_ptr<zk::BasePopup> {
         throw std::runtime_error("no frame");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null maker takes the registered class out and any other replaces it. The object lives for
    // one pass of the loop, so the former class is back before the next case starts.
    ScopedPopupClass cls(c.carpet ? "MonopolyPopup" : "PuzzlesPopup", c.maker);
    zk::StaticNode* o = c.carpet ? static_cast<zk::StaticNode*>(openAtCarpet()) : openAtMat();
    ASSERT_NE(o, nullptr);
    // The count is taken before the taps and compared after them, because the event list may
    // already hold entries.
    const size_t events = zk::umengOP.events().size();
    // The second round shows that the first left neither the lock nor the pressed state behind.
    for (int round = 0; round < 2; ++round) {
      tap(tapPoint(o));
      EXPECT_TRUE(main()->_noTouch);
      EXPECT_EQ(o->sceneState()["pressing"], true);  // the next tap works again
      advance(0.32);
      EXPECT_FALSE(main()->_noTouch);
      EXPECT_EQ(o->sceneState()["pressing"], false);
    }
    EXPECT_EQ(popupCount(), 0u);
    EXPECT_EQ(zk::umengOP.events().size(), events);  // nothing counted
    errors.clear();
  }
}

TEST_F(OpenersTest, IllTypedParamsAreDefaultedAndReported) {
  ScopedPopupClass cls("PuzzlesPopup", nullptr);
  // The floor is reduced to one mat whose tag is a string and whose status is an array, where both
  // should be whole numbers. The position is good, so the mat can still be opened.
  floorList(1) = {zk::LayoutEntry::make("S_puzzle", {{"position", {3250, 35}}, {"tag", "two"}, {"status", {1}}})};
  auto* mat = openAtMat();
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->_tag, 1);
  EXPECT_EQ(mat->_status, 1);
  // There is one report for each bad value, in the order tag, then status.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("tag"), std::string::npos);
  EXPECT_NE(errors[1].find("status"), std::string::npos);
}

}  // namespace

namespace {

using puzzles::PuzzlesPopupTest;
using Popup = lavira::PuzzlesPopup;

// Unfinished puzzles come first in number order and complete ones follow, also in number order:
// with 2 and 4 complete the list is 1, 3, 5, 2, 4. With all five complete it is the plain order
// again.
TEST_F(PuzzlesPopupTest, OpensWithTheUnfinishedPuzzlesFirstAndOnlyTheFrontBar) {
  struct Case {
    const char* name;
    std::vector<int> completeSet;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"none complete", {}, {1, 2, 3, 4, 5}},
      {"2 and 4 complete", {2, 4}, {1, 3, 5, 2, 4}},
      {"all complete", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Progress has to be set before openPuzzles, since the popup builds its boards, bars and order
    // from it.
    lavira::PUZZLES_CONFIG = {};
    for (int p : c.completeSet) complete(p);
    Popup* p = openPuzzles();
    ASSERT_NE(p, nullptr);
    const zk::Json s = p->popupState();
    EXPECT_EQ(p->popupKind(), "PuzzlesPopup");
    EXPECT_TRUE(playing(Popup::kOpenSound));
    EXPECT_EQ(zk::stepNames().back().name, "puzzlesPopupBegin");
    EXPECT_EQ(s["order"].get<std::vector<int>>(), c.order);
    EXPECT_EQ(s["front"], c.order[0]);
    // Dots are numbered by place in the list and not by puzzle, so the front dot is 1 at every
    // opening.
    EXPECT_EQ(frontDots(p), (std::vector<int>{1}));
    EXPECT_EQ(touchableBars(p), (std::vector<int>{c.order[0]}));
    for (int puzzle = 1; puzzle <= 5; ++puzzle) {
      const bool done = std::count(c.completeSet.begin(), c.completeSet.end(), puzzle) > 0;
      // A complete puzzle has nothing left to place, so its bar is empty; an untouched one offers
      // all twelve pieces.
      EXPECT_EQ(barIds(p, puzzle).size(), done ? 0u : 12u);
      EXPECT_EQ(s["boards"][std::to_string(puzzle)]["complete"], done);
      // The dot is looked up through the order: with 2 and 4 complete, puzzle 2 stands fourth in
      // the list and its dot is _dots[3].
      EXPECT_EQ(p->_dots[size_t(std::find(c.order.begin(), c.order.end(), puzzle) - c.order.begin())]->isComplete(), done);
    }
    // The frame where the launcher's popup puts it, the window on it.
    EXPECT_EQ(p->_frame->position(), (Vec2{zk::V.w_2, zk::V.h_2}));
    EXPECT_EQ(p->front()->worldPosition(), p->_frame->convertToWorldSpace(Popup::kWindowCentre));
    p->quit();
    EXPECT_TRUE(playing(Popup::kCloseSound));
    advance(zk::BasePopup::kCloseSeconds + 0.05);
    EXPECT_EQ(zk::stepNames().back().name, "puzzlesPopupEnd");
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The five pages form a ring, and a turn of +n moves the front n places back in the list. From
// place 1, +1 wraps to 5; +1 +1 -3 goes 5, 4 and then three forward past the end to 2; -4 -4 goes
// to 5 and then to 4.
TEST_F(PuzzlesPopupTest, PageTurnsBringTheRightPageInAndLeaveOneDotAndOneBar) {
  struct Case {
    const char* name;
    std::vector<int> turns;
    int frontPosition;  // list position in front afterwards
  };
  const Case cases[] = {
      {"+1", {1}, 5},       {"-1", {-1}, 2},          {"-2", {-2}, 3},
      {"+1 +1 -3", {1, 1, -3}, 2}, {"-4 -4", {-4, -4}, 4}, {"+3 -1 +2", {3, -1, 2}, 2},
  };
  lavira::PUZZLES_CONFIG = {};
  // With one puzzle complete, list places and puzzle numbers differ (place 2 holds puzzle 3), so
  // mixing up the two would show.
  complete(2);  // page list 1, 3, 4, 5, 2
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Popup* p = openPuzzles();
    ASSERT_NE(p, nullptr);
    for (int t : c.turns) {
      p->pageChange(t);
      EXPECT_TRUE(p->popupState()["turning"]);
      // No bar takes touches during a turn, so a piece cannot be pulled out of a page that is
      // moving.
      EXPECT_TRUE(touchableBars(p).empty());
      settleTurn();
    }
    // Turns a place counted from 1 into the puzzle number at that place.
    const int puzzle = p->_orderIdTb[size_t(c.frontPosition - 1)];
    EXPECT_EQ(p->popupState()["front"], puzzle);
    EXPECT_FALSE(p->popupState()["turning"]);
    EXPECT_EQ(p->front()->_tbOrder, c.frontPosition);
    EXPECT_EQ(p->front()->position(), (Vec2{330, 222}));
    EXPECT_EQ(frontDots(p), (std::vector<int>{c.frontPosition}));
    EXPECT_EQ(touchableBars(p), (std::vector<int>{puzzle}));
    // Every other page is out of the window.
    for (auto& b : p->_pages)
      if (b.get() != p->front()) {
        // Only the page's centre is tested against the window.
        EXPECT_FALSE(p->inWindow(b->worldBoundingBox().center())) << b->_id;
      }
    closePuzzles(p);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PuzzlesPopupTest, ButtonsTurnByOnePageOnlyWhileThePopupTakesTouches) {
  Popup* p = openPuzzles();
  ASSERT_NE(p, nullptr);
  tap(target(p, "left"));
  // playing() steps the clock once, so the turn is already under way when the next tap comes.
  EXPECT_TRUE(playing(Popup::kTurnSound));
  tap(target(p, "right"));  // during the turn: nothing
  settleTurn();
  // Left acts as a turn of +1, from 1 round to 5. Had the tap on right counted during the turn,
  // the front would be 1 again.
  EXPECT_EQ(p->popupState()["front"], 5);
  tap(target(p, "right"));
  settleTurn();
  tap(target(p, "right"));
  settleTurn();
  // Two turns to the right from 5 pass 1 and end at 2.
  EXPECT_EQ(p->popupState()["front"], 2);
  EXPECT_EQ(touchableBars(p), (std::vector<int>{2}));
}

// The distance is measured to the piece's own slot and the limit itself still counts: the offset
// (60, -80) is exactly 100 long and is taken, 100.5 is refused. Piece 2 released right on slot 6
// is refused although slot 6 is free.
TEST_F(PuzzlesPopupTest, APieceIsTakenWithin100OfItsOwnSlotOnly) {
  struct Case {
    const char* name;
    Vec2 offset;   // from the piece's slot
    int overSlot;  // release over another slot instead (0: none)
    bool taken;
  };
  const Case cases[] = {
      {"on the slot", {0, 0}, 0, true},
      {"exactly 100", {60, -80}, 0, true},
      {"100.5", {100.5f, 0}, 0, false},
      {"over another free slot", {0, 0}, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lavira::PUZZLES_CONFIG = {};
    Popup* p = openPuzzles();
    ASSERT_NE(p, nullptr);
    const int piece = 2;
    const Vec2 slot = target(p, "slot:" + std::to_string(c.overSlot ? c.overSlot : piece));
    dragPiece(p, 1, piece, slot + c.offset);
    // Checked before the clock moves: the release itself stores the piece, without waiting for it
    // to settle. Pieces count from 1 and the array from 0.
    EXPECT_EQ(lavira::PUZZLES_CONFIG[0][piece - 1], c.taken);  // written at once
    EXPECT_EQ(playing(lavira::PuzzlesItem::kRefusedSound), !c.taken);
    // This sound belongs to pulling the piece out of its bar, so it is expected whether the piece
    // is then taken or not.
    EXPECT_EQ(playing(lavira::PuzzlesItem::kMadeSound), true);
    const auto bar = barIds(p, 1);
    EXPECT_EQ(std::count(bar.begin(), bar.end(), piece), c.taken ? 0 : 1);
    EXPECT_EQ(bar.size(), c.taken ? 11u : 12u);
    // Lets the piece finish its way to the slot or back to the bar before the nodes are counted.
    advance(0.3);
    // Taken: on the board in its slot, counted; refused: gone, the cell shows its piece again.
    auto pieces = all<lavira::PuzzlesMove>([&](lavira::PuzzlesMove& m) { return m.isVisible() && m._id == piece; });
    if (c.taken) {
      ASSERT_EQ(pieces.size(), 1u);
      // A taken piece becomes a child of the board, so its position is now in the board's own
      // coordinates and can be compared with kSlots.
      EXPECT_EQ(pieces[0]->parent(), p->front());
      EXPECT_EQ(pieces[0]->position(), lavira::PuzzlesBase::kSlots[piece - 1]);
      EXPECT_EQ(p->front()->_successNum, 1);
    } else {
      EXPECT_TRUE(pieces.empty());
      EXPECT_EQ(p->front()->_successNum, 0);
      auto cell = p->barOf(1)->item(piece);
      ASSERT_NE(cell, nullptr);
      EXPECT_TRUE(cell->_content->isVisible());
    }
    closePuzzles(p);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Finishing a puzzle starts the celebration and a delayed advance to the next unfinished page. The
// second case turns by +1 first, from 1 to 5, so its search for the next page wraps to 1. In the
// third no other page is unfinished and puzzle 1 stays in front.
TEST_F(PuzzlesPopupTest, TheTwelfthPieceCelebratesAndTheNextUnfinishedPageComes) {
  struct Case {
    const char* name;
    std::vector<int> completeSet;
    int turnFirst;         // turn before completing (0: none)
    int finishing;         // puzzle completed
    int next;              // puzzle in front 1.1 s later
    bool pressMeanwhile;   // a button during the wait
  };
  const Case cases[] = {
      {"to the next", {}, 0, 1, 2, false},
      {"skipping complete ones, wrapping", {}, 1, 5, 1, false},
      {"the last unfinished", {2, 3, 4, 5}, 0, 1, 1, false},
      {"a button cancels the advance", {}, 0, 1, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lavira::PUZZLES_CONFIG = {};
    for (int q : c.completeSet) complete(q);
    // Eleven pieces are stored before the popup is built, so the one placed by finger completes
    // the picture.
    for (int i = 1; i <= 11; ++i) lavira::PUZZLES_CONFIG[c.finishing - 1][i - 1] = true;
    Popup* p = openPuzzles();
    ASSERT_NE(p, nullptr);
    if (c.turnFirst) {
      p->pageChange(c.turnFirst);
      settleTurn();
    }
    ASSERT_EQ(p->popupState()["front"], c.finishing);
    // The board is kept in a pointer because front() gives another page once the advance has
    // happened.
    lavira::PuzzlesBase* board = p->front();
    placeByFinger(p, c.finishing, 12);
    // At once: sound, picture, streamer, particle, dot; the board takes no pieces.
    const zk::Json s = p->popupState();
    EXPECT_TRUE(playing(lavira::PuzzlesBase::kDoneSound));
    EXPECT_TRUE(s["boards"][std::to_string(c.finishing)]["showing"]);
    EXPECT_TRUE(s["boards"][std::to_string(c.finishing)]["complete"]);
    EXPECT_TRUE(s["advancePending"]);
    EXPECT_NE(board->_complete->childByName("streamer"), nullptr);
    EXPECT_FALSE(all<eng::ParticleSystem>([&](eng::ParticleSystem& ps) { return ps.parent() == board; }).empty());
    // The board holds its dot weakly, so the dot has to be locked before it is read.
    EXPECT_TRUE(board->_dot.lock()->isComplete());
    EXPECT_FALSE(board->_canTouch);
    if (c.pressMeanwhile) {
      advance(0.5);
      // The button turns the page at once, from 1 to 5, and drops the pending advance; if both
      // ran, the page would turn twice.
      tap(target(p, "left"));
      EXPECT_FALSE(p->popupState()["advancePending"]);
    }
    // Stops 0.05 s short of the delay, counting the half second already spent in the button case,
    // and the next step of 0.1 s crosses it. The page must still be the old one before that point
    // and the advance no longer pending after it.
    advance(Popup::kAdvanceSeconds - (c.pressMeanwhile ? 0.5 : 0) - 0.05);
    EXPECT_EQ(p->popupState()["front"], c.pressMeanwhile ? c.next : c.finishing);
    advance(0.1);
    EXPECT_FALSE(p->popupState()["advancePending"]);
    settleTurn();
    EXPECT_EQ(p->popupState()["front"], c.next);
    EXPECT_EQ(frontDots(p), (std::vector<int>{p->front()->_tbOrder}));
    if (c.pressMeanwhile) {
      // showOver was cancelled with the advance: the picture stays up on the page turned away.
      EXPECT_FALSE(board->_canTouch);
      EXPECT_TRUE(board->showingComplete());
    } else {
      EXPECT_FALSE(board->showingComplete());
      if (c.next == c.finishing) {
        // When the same page stays in front, its pieces can be taken again once the picture is
        // gone.
        EXPECT_TRUE(board->_canTouch);
      }
    }
    closePuzzles(p);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Seven of the twelve pieces are stored, so each opening must show those seven on the board and
// offer 2, 5, 6, 8 and 11 in the bar, in whatever order.
TEST_F(PuzzlesPopupTest, ProgressHoldsAcrossOpeningsAndTheBarIsShuffledEachTime) {
  place(1, {1, 3, 4, 7, 9, 10, 12});
  std::vector<std::vector<int>> orders;
  for (int opening = 0; opening < 3; ++opening) {
    Popup* p = openPuzzles();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(placed(p, 1), (std::vector<int>{1, 3, 4, 7, 9, 10, 12}));
    EXPECT_EQ(p->board(1)->_successNum, 7);
    auto pieces = all<lavira::PuzzlesMove>([&](lavira::PuzzlesMove& m) { return m.isVisible() && m.parent() == p->board(1); });
    EXPECT_EQ(pieces.size(), 7u);
    auto bar = barIds(p, 1);
    EXPECT_EQ(bar.size(), 5u);
    // The order is saved before the sort, which is there only to compare the contents.
    orders.push_back(bar);
    std::sort(bar.begin(), bar.end());
    EXPECT_EQ(bar, (std::vector<int>{2, 5, 6, 8, 11}));
    closePuzzles(p);
    // Closing has to free the house, or the tap of the next round would not open the popup.
    EXPECT_FALSE(main()->_noTouch);
  }
  // Fails only if all three openings gave the same order. Five pieces have 120 orders, so two
  // equal neighbours may happen by chance, while three alike would come about once in 14400 even
  // shuffles.
  EXPECT_TRUE(orders[0] != orders[1] || orders[1] != orders[2]);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PuzzlesPopupTest, APlacedPieceTakenOffGoesBackToTheBarUnlessPutBack) {
  for (int q = 1; q <= 5; ++q) complete(q);
  Popup* p = openPuzzles();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->popupState()["front"], 1);
  lavira::PuzzlesBase* board = p->front();
  ASSERT_TRUE(board->_dot.lock()->isComplete());
  // Gives the piece only if exactly one visible, touchable node with that number sits on this
  // board; a piece in flight or in the bar gives null.
  auto pieceAt = [&](int i) {
    auto found = all<lavira::PuzzlesMove>([&](lavira::PuzzlesMove& m) { return m.isVisible() && m._id == i && m._canTouch && m.parent() == board; });
    return found.size() == 1 ? found[0] : nullptr;
  };
  // Lifted and put back within 100: in place again, the picture done again.
  const Vec2 slot5 = target(p, "slot:5");
  ASSERT_NE(pieceAt(5), nullptr);
  eng::touches().began(0, slot5);
  // Touching the piece is enough to lift it: the stored progress, the dot and the count change
  // before the finger moves.
  EXPECT_FALSE(lavira::PUZZLES_CONFIG[0][4]);
  EXPECT_FALSE(board->_dot.lock()->isComplete());
  EXPECT_EQ(board->_successNum, 11);
  eng::touches().moved(0, slot5 + Vec2{50, 50});
  // The offset (50, 50) is about 71 long, inside the limit of 100.
  eng::touches().ended(0, slot5 + Vec2{50, 50});
  EXPECT_TRUE(lavira::PUZZLES_CONFIG[0][4]);
  advance(0.25);
  // The stored progress is back at the release, but the count is checked only after the piece has
  // had time to fly into its slot.
  EXPECT_EQ(board->_successNum, 12);
  EXPECT_TRUE(barIds(p, 1).empty());
  EXPECT_TRUE(board->showingComplete());  // finished again: celebrated again
  advance(Popup::kAdvanceSeconds + 0.05);    // no other page is unfinished: no turn
  EXPECT_EQ(p->popupState()["front"], 1);
  // The board takes no touches while the finished picture shows, so this must be over before piece
  // 9 can be lifted.
  EXPECT_FALSE(board->showingComplete());
  // Taken off and dropped far away: back into the bar.
  const Vec2 slot9 = target(p, "slot:9");
  eng::touches().began(0, slot9);
  eng::touches().moved(0, slot9 + Vec2{0, 150});
  // 150 above the slot is beyond the limit of 100, so the piece returns to the bar instead of the
  // board.
  eng::touches().ended(0, slot9 + Vec2{0, 150});
  advance(0.3);
  EXPECT_FALSE(lavira::PUZZLES_CONFIG[0][8]);
  EXPECT_EQ(board->_successNum, 11);
  EXPECT_EQ(barIds(p, 1), (std::vector<int>{9}));
  EXPECT_EQ(pieceAt(9), nullptr);
  EXPECT_FALSE(board->_dot.lock()->isComplete());
  EXPECT_EQ(p->barOf(1)->item(9)->scaleX(), 1);  // grown in
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// There are five puzzles of twelve pieces, so puzzles 0, 6 and 9 and piece 13 lie outside.
TEST_F(PuzzlesPopupTest, OutOfRangeNumbersAndTargetsAreReportedAndChangeNothing) {
  Popup* p = openPuzzles();
  ASSERT_NE(p, nullptr);
  const auto before = p->popupState();
  p->addNewItem(6, 1);
  p->addNewItem(1, 13);
  auto piece = std::make_shared<lavira::PuzzlesMove>(lavira::PuzzlesMove::Params{1, 1, p});
  EXPECT_FALSE(p->judgeEvent(0, piece, 1, nullptr));
  EXPECT_FALSE(p->judgeEvent(1, piece, 9, nullptr));
  // Adds no report: the two calls to addNewItem, the two refused judgements and setConfig account
  // for the five errors below.
  EXPECT_TRUE(p->judgeEvent(1, nullptr, 1, nullptr));  // no node: counts as placed
  p->front()->setConfig(13, true);
  EXPECT_EQ(errors.size(), 5u);
  EXPECT_EQ(p->popupState(), before);
  // A target that does not exist gives an empty optional. cell:2:1 names a real piece, but puzzle
  // 2 is not the page in front; cell:1 lacks the piece number.
  for (const char* name : {"slot:0", "slot:13", "slot:x", "cell:2:1", "cell:1:13", "cell:1", "nothing"})
    EXPECT_FALSE(p->popupTarget(name).has_value()) << name;
  EXPECT_TRUE(p->popupTarget("close").has_value());
}

}  // namespace

namespace {

// The puzzles played through a scripted session: the popup's selectors and its dump.
TEST(PuzzlesSession, PiecesPlacedByScriptShowInTheDump) {
  namespace fs = std::filesystem;
  // The process number keeps runs at the same time apart, and the folder is emptied first in case
  // an earlier process with that number left one.
  const fs::path dir = fs::temp_directory_path() / ("lavira-puzzles-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The waits leave time for the popup to open, the pieces to settle and the page to turn before
  // the next command. Piece 3 goes to its own slot and piece 8 to slot 2, so the session has one
  // piece taken and one refused. The first dump is made with the popup open, the second after
  // closing it.
  std::ofstream(dir / "s.txt") << "tap S_puzzle\nwait 0.8\n"
                                  "press popup:cell:1:3\nmove popup:slot:3 0.3\nrelease\nwait 0.3\n"
                                  "press popup:cell:1:8\nmove popup:slot:2 0.3\nrelease\nwait 0.5\n"
                                  "tap popup:left\nwait 0.6\n"
                                  "dump " + (dir / "d.json").string() + "\n"
                                  "tap popup:close\nwait 0.5\ndump " + (dir / "e.json").string() + "\n";
  // The run shares this process with the other tests, so the services are reset before it starts.
  zk::resetServices();
  ASSERT_EQ(lavira::runProgram({"--headless", "--seed", "3", "--floor", "1", "--data-dir", (dir / "data").string(),
                                "--script", (dir / "s.txt").string()}),
            0);
  auto read = [&](const char* name) {
    std::ifstream f(dir / name);
    // Parsing without exceptions turns a missing or broken dump into a discarded value, which the
    // is_object check catches.
    return nlohmann::json::parse(f, nullptr, false);
  };
  const auto d = read("d.json");
  ASSERT_TRUE(d.is_object());
  const auto& popup = d["scene"]["popup"];
  ASSERT_TRUE(popup.is_object());
  EXPECT_EQ(popup["kind"], "PuzzlesPopup");
  EXPECT_EQ(popup["phase"], "open");
  EXPECT_EQ(popup["state"]["boards"]["1"]["placed"], nlohmann::json::array({3}));  // 8 was refused over slot 2
  // Twelve less the one piece placed; the refused piece 8 is back in the bar.
  EXPECT_EQ(popup["state"]["bars"]["1"].size(), 11u);
  // One tap on left turns from puzzle 1 round to 5.
  EXPECT_EQ(popup["state"]["front"], 5);
  // Both indexes count from 0: this is puzzle 1, piece 3.
  EXPECT_EQ(d["puzzles"][0][2], true);
  const auto e = read("e.json");
  EXPECT_TRUE(e["scene"]["popup"].is_null());
  EXPECT_EQ(e["puzzles"][0][2], true);  // held for the run
  fs::remove_all(dir);
}

}  // namespace
