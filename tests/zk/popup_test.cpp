#include <algorithm>

#include "house_fixture.h"
#include "zk/globals.h"
#include "zk/popup.h"
#include "zk/sprite_touch.h"

using namespace testhouse;
using eng::Vec2;
using zk::TOLVEN_NOW_UI_CONFIGS;

namespace {

// Counts what it hears; claims every finger that goes down on it.
class CountingSprite : public zk::SpriteTouch {
 public:
  CountingSprite() { setImage(eng::Image::create(40, 40)); }
  bool onTouchBegan(float, float, eng::Touch&) override { ++began; return true; }
  void onTouchMoved(float, float, eng::Touch&) override { ++moved; }
  void onTouchEnded(float, float, eng::Touch&) override { ++ended; }
  int began = 0, moved = 0, ended = 0;
};

class TestPopup : public zk::BasePopup {
 public:
  explicit TestPopup(zk::MultistoreyMainLayer* layer) : BasePopup("test/popup/frame.png"), layer_(layer) {}
  void onRender() override {
    BasePopup::onRender();
    loadButton();
    knob = std::make_shared<CountingSprite>();
    knob->setPosition(100, 600);  // on the popup, away from the frame
    addChild(knob, 10);
  }
  void playPopupSnd(bool isEnd) override {
    sounds.push_back(isEnd);
    BasePopup::playPopupSnd(isEnd);
  }
  void afterQuit() override {
    ++afterQuits;
    attachedAtAfterQuit = parent() != nullptr;
  }
  void onEnterTransitionFinish() override { ++entered; }

  std::shared_ptr<CountingSprite> knob;
  std::vector<bool> sounds;
  int afterQuits = 0, entered = 0;
  bool attachedAtAfterQuit = false;

 private:
  zk::MultistoreyMainLayer* layer_;
};

class PopupTest : public HouseTest {
 protected:
  void SetUp() override {
    HouseTest::SetUp();
    TOLVEN_NOW_UI_CONFIGS.list(11, 1) = {box("box", {100, 50}), item("toy", {600, 20})};
    openFloor(1);
  }
  void tap(Vec2 p) {
    eng::touches().began(0, p);
    eng::touches().ended(0, p);
  }
  int taps() { return int(std::count(hookLog().begin(), hookLog().end(), "box:tap")); }
  Vec2 closeCentre(const zk::BasePopup& p) { return p._closeBtn->worldBoundingBox().center(); }
};

TEST_F(PopupTest, OpensSwallowsTouchesAndClosesByItsButton) {
  layer->_noTouch = true;  // as the opener sets it
  auto popup = zk::BasePopup::create<TestPopup>(layer.get());
  ASSERT_NE(popup->_frame, nullptr);
  ASSERT_NE(popup->_closeBtn, nullptr);
  EXPECT_EQ(popup->_frame->scale(), 0);
  popup->enter();
  EXPECT_EQ(popup->parent(), layer.get());
  EXPECT_EQ(popup->localZOrder(), zk::BasePopup::kZOrder);
  EXPECT_EQ(popup->sounds, (std::vector<bool>{false}));
  eng::engine().advance(zk::BasePopup::kOpenSeconds + 0.05);
  EXPECT_FLOAT_EQ(popup->_frame->scale(), 1);
  EXPECT_EQ(popup->entered, 1);
  EXPECT_EQ(popup->state(), zk::BasePopup::State::Open);

  // Beneath it nothing reacts, even with the lock cleared: no tap, no pick-up, no scroll.
  layer->_noTouch = false;
  tap({150, 100});
  auto* toy = object<zk::DynamicNode>("toy");
  Vec2 toyAt = toy->worldPosition();
  drag(toy->getInteractiveBox().center(), {300, 150});
  EXPECT_EQ(taps(), 0);
  EXPECT_EQ(toy->worldPosition(), toyAt);
  EXPECT_EQ(layer->_bg->position(), (Vec2{0, 0}));
  // Its own touchable sprites still hear theirs.
  tap(popup->knob->worldBoundingBox().center());
  EXPECT_EQ(popup->knob->began, 1);
  EXPECT_EQ(popup->knob->ended, 1);

  // Down on the close button, up elsewhere: no close.
  layer->_noTouch = true;
  eng::touches().began(0, closeCentre(*popup));
  eng::touches().ended(0, {900, 700});
  EXPECT_EQ(popup->state(), zk::BasePopup::State::Open);

  tap(closeCentre(*popup));
  EXPECT_EQ(popup->state(), zk::BasePopup::State::Closing);
  EXPECT_EQ(popup->sounds, (std::vector<bool>{false, true}));
  EXPECT_TRUE(layer->_noTouch);  // cleared only once it has closed
  popup->quit();                  // a second close while closing does nothing
  eng::engine().advance(zk::BasePopup::kCloseSeconds + 0.05);
  EXPECT_EQ(popup->afterQuits, 1);
  EXPECT_TRUE(popup->attachedAtAfterQuit);
  EXPECT_EQ(popup->parent(), nullptr);
  EXPECT_FALSE(layer->_noTouch);
  EXPECT_EQ(popup->sounds.size(), 2u);

  // Gone: the floor hears touches again.
  tap({150, 100});
  EXPECT_EQ(taps(), 1);
  popup->quit();
  EXPECT_EQ(popup->afterQuits, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PopupTest, ClosedWhileStillOpeningAndEnteredWithoutAParent) {
  layer->_noTouch = true;
  auto popup = zk::BasePopup::create<TestPopup>(layer.get());
  popup->enter();  // attached by enter: the main layer, at the popups' z
  EXPECT_EQ(popup->parent(), layer.get());
  eng::engine().advance(0.1);
  popup->quit();
  eng::engine().advance(1);
  EXPECT_EQ(popup->entered, 0);
  EXPECT_EQ(popup->afterQuits, 1);
  EXPECT_FALSE(layer->_noTouch);
  EXPECT_EQ(popup->parent(), nullptr);

  // Never opened: quit does nothing.
  auto idle = zk::BasePopup::create<TestPopup>(layer.get());
  idle->quit();
  EXPECT_EQ(idle->afterQuits, 0);
  EXPECT_TRUE(idle->sounds.empty());
}

TEST_F(PopupTest, SceneGoingAwayWithAPopupOpenIsHarmless) {
  auto popup = zk::BasePopup::create<TestPopup>(layer.get());
  popup->enter();
  eng::engine().advance(0.1);
  leaveFloor();
  eng::engine().advance(1);
  eng::touches().began(0, {500, 400});
  eng::touches().ended(0, {500, 400});
  EXPECT_EQ(popup->afterQuits, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PopupTest, TouchableSpriteHearsOnlyItsOwnAreaAndNotWhileUnbound) {
  auto s = std::make_shared<CountingSprite>();
  s->setPosition(700, 600);
  scene->addChild(s, 100);
  tap({500, 600});  // elsewhere: the floor's
  EXPECT_EQ(s->began, 0);
  eng::touches().began(0, {705, 605});
  eng::touches().moved(0, {900, 300});
  eng::touches().ended(0, {900, 300});
  EXPECT_EQ(s->began, 1);
  EXPECT_EQ(s->moved, 1);
  EXPECT_EQ(s->ended, 1);
  s->unbindTouch();
  tap({705, 605});
  EXPECT_EQ(s->began, 1);
  s->bindTouch();
  // Alpha testing: the picture is fully transparent, so nothing of it takes touches.
  s->setTouchByAlpha(true);
  tap({705, 605});
  EXPECT_EQ(s->began, 1);
  s->setTouchByAlpha(false);
  tap({705, 605});
  EXPECT_EQ(s->began, 2);
}

}  // namespace
