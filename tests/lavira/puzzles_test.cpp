// The mini-game openers and the picture puzzles, played with fingers on the virtual clock.
#include <gtest/gtest.h>

#include "puzzles_fixture.h"

namespace {

using eng::Vec2;
using puzzles::PuzzlesHouseTest;
using puzzles::ScopedPopupClass;

// A popup the launcher can open in place of the real one: closes on quit().
class StandInPopup : public zk::BasePopup {
 public:
  StandInPopup() : BasePopup("floor1/static/popup/puzzles/ui/frame.png") {}
};
lavira::PopupMaker standIn() {
  return [](lavira::Main&, const zk::Json&) { return zk::BasePopup::create<StandInPopup>(); };
}

class OpenersTest : public PuzzlesHouseTest {};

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
  for (int round = 0; round < 2; ++round) {
    advance(1);
    EXPECT_NEAR(mat->_light->opacity(), 50, 1);
    advance(1);
    EXPECT_NEAR(mat->_light->opacity(), 255, 1);
  }
  EXPECT_EQ(mat->sceneState(), (zk::Json{{"pressing", false}}));

  // Leaving writes the status into the mat's entry.
  mat->_status = 3;
  mat->onExitTransitionStart();
  EXPECT_EQ(mat->_myInfo->params.integer("status"), 3);

  auto* carpet = openAtCarpet();
  ASSERT_NE(carpet, nullptr);
  EXPECT_TRUE(carpet->_ignoreDetect);
  EXPECT_EQ(carpet->anchorPoint(), (Vec2{0.5f, 0}));  // its entry gives none
  EXPECT_EQ(carpet->contentSize(), (eng::Size{400, 200}));
  ASSERT_NE(carpet->_light, nullptr);
  EXPECT_EQ(carpet->_light->localZOrder(), -1);
  EXPECT_EQ(carpet->_light->position(), (Vec2{200, 100}));
  EXPECT_EQ(carpet->children().size(), 3u);  // the glow and two playing pieces
  EXPECT_TRUE(errors.empty()) << errors.front();
}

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
    auto pressAndOpen = [&] { advance(lavira::MiniGameEntry::kPressDown + lavira::MiniGameEntry::kPressUp + 0.02); };
    switch (c.before) {
      case Before::Free:
        tap(p);
        EXPECT_TRUE(layer->_noTouch);  // at once
        EXPECT_EQ(mat->sceneState()["pressing"], true);
        advance(0.2);
        EXPECT_NEAR(mat->scaleX(), mat->_size * 0.9f, 0.01);
        EXPECT_EQ(popupCount(), 0u);
        break;
      case Before::DuringPress:
        tap(p);
        advance(0.1);
        tap(p);
        break;
      case Before::FingerDragging: {
        auto* toy = named<zk::DynamicNode>("puzzle");
        ASSERT_NE(toy, nullptr);
        eng::touches().began(1, toy->getInteractiveBox().center());
        eng::touches().moved(1, toy->getInteractiveBox().center() + Vec2{30, 40});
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
        advance(0.4);
        tap(p);  // the popup swallows it
        break;
      case Before::AfterClosing:
        tap(p);
        pressAndOpen();
        ASSERT_NE(openPopup(), nullptr);
        openPopup()->quit();
        advance(0.3);
        ASSERT_EQ(popupCount(), 0u);
        EXPECT_FALSE(layer->_noTouch);
        tap(p);
        break;
      case Before::Busy:
        mat->_isTouch = true;
        tap(p);
        break;
    }
    pressAndOpen();
    EXPECT_EQ(popupCount(), c.popups);
    EXPECT_EQ(layer->_noTouch, c.locked);
    EXPECT_EQ(mat->sceneState()["pressing"], false);
    EXPECT_FLOAT_EQ(mat->scaleX(), mat->_size);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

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
    ScopedPopupClass cls(c.carpet ? "MonopolyPopup" : "PuzzlesPopup", c.maker);
    zk::StaticNode* o = c.carpet ? static_cast<zk::StaticNode*>(openAtCarpet()) : openAtMat();
    ASSERT_NE(o, nullptr);
    const size_t events = zk::umengOP.events().size();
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
  floorList(1) = {zk::LayoutEntry::make("S_puzzle", {{"position", {3250, 35}}, {"tag", "two"}, {"status", {1}}})};
  auto* mat = openAtMat();
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->_tag, 1);
  EXPECT_EQ(mat->_status, 1);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("tag"), std::string::npos);
  EXPECT_NE(errors[1].find("status"), std::string::npos);
}

}  // namespace
