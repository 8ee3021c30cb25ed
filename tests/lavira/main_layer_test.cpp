// The house scene and its main layer on the virtual clock: the cover and the reveal, the music
// switch, the floor's analytics, the other floor's pictures, the popup launchers, the sparkle,
// the re-entry at another floor and the back button.
#include <cmath>

#include "app/lavira/layer/ButtonLayer.h"
#include "engine/actions.h"
#include "engine/particles.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "house_shell_fixture.h"

namespace {

using houseshell::HouseShellTest;
using houseshell::ScopedKind;
using lavira::LaviraScene;
using lavira::Main;

// Records the hooks the scene hands to it, and what the main layer had done by then.
class S_hookProbe : public zk::StaticNode {
 public:
  explicit S_hookProbe(zk::EntryPtr e) : StaticNode(std::move(e)) { setContentSize({50, 50}); }
  // Looks at the cover at the very moment of the call. An action running on it shows that the main
  // layer has already begun its reveal. With several probes the last one called decides the flag.
  void onEnterTransitionFinish() override {
    ++enters;
    auto* m = Main::current();
    auto cover = m ? m->_mask.lock() : nullptr;
    coverRunning = cover && cover->runningActionCount() > 0;
  }
  // The flag needs a music handle that is no longer alive; a missing main layer or an empty music
  // table leaves it false, so the test cannot pass for want of music.
  void onExitTransitionStart() override {
    ++exits;
    auto* m = Main::current();
    musicStopped = m && !m->_musicTable.empty() && !zk::soundSystem().isAlive(m->_musicTable[0]);
  }
  // Shared by all probes, so two probes on a floor raise a count by two for one round of calls.
  // The test zeroes the counts before it opens the floor.
  static inline int enters = 0, exits = 0;
  static inline bool coverRunning = false, musicStopped = false;
};

class MainLayerTest : public HouseShellTest {
 protected:
  // A finger dragged sideways high on the screen, clear of objects and the character bar.
  static void dragSideways(float dx) {
    // The finger travels in two moves, half of dx and then the whole, so the total shift is dx.
    eng::touches().began(0, {600, 600});
    eng::touches().moved(0, {600 + dx / 2, 600});
    eng::touches().moved(0, {600 + dx, 600});
    eng::touches().ended(0, {600 + dx, 600});
  }
  static float rootX() { return main()->_bg->position().x; }
  // Keeps the order of recording and drops the other events, so a test can compare the whole list
  // of floor begins and ends.
  static std::vector<std::string> floorEvents() {
    std::vector<std::string> out;
    for (auto& n : eventNames())
      if (n.starts_with("recordLaviraFloor")) out.push_back(n);
    return out;
  }
};

// The transition is not finished here, which is why the cover is still expected to be opaque.
TEST_F(MainLayerTest, BuildsCoverRootAndFloorsInPlace) {
  for (int floor : {1, 2}) {
    SCOPED_TRACE(floor);
    LaviraScene* scene = openFloor(floor);
    ASSERT_NE(scene, nullptr);
    Main* m = scene->getMainLayer();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->parent(), scene);
    EXPECT_EQ(m->_nowIndex, floor);
    EXPECT_EQ(m->_sceneId, 11);
    EXPECT_FALSE(m->_noTouch);

    auto cover = m->_mask.lock();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->parent(), scene);
    EXPECT_EQ(cover->localZOrder(), 9990000);
    EXPECT_EQ(cover->opacity(), 255);
    EXPECT_EQ(cover->worldBoundingBox(), eng::Rect(0, 0, 1024, 768));

    // The floor is scaled to fill the 768 high screen. Its width of 5050 is scaled and rounded
    // down before use, and minX is the root position at which the right end of the floor meets the
    // right edge of the screen.
    const float s = 768.f / Main::kFloorHeight;
    EXPECT_FLOAT_EQ(zk::TOLVEN_BG_SCALE2, s);
    EXPECT_FLOAT_EQ(m->_bg->scale(), s);
    EXPECT_FLOAT_EQ(m->myWidth, std::floor(5050 * s));
    EXPECT_FLOAT_EQ(m->minX, 1024 - std::floor(5050 * s));
    EXPECT_EQ(m->maxX, 0);
    EXPECT_EQ(zk::OrviTool.rootNode(), m->_bg.get());
    EXPECT_EQ(zk::OrviTool.mainLayer(), m);

    // The current floor has its backdrop; the other is a node of the root one floor away.
    const int other = 3 - floor;
    ASSERT_TRUE(m->_floors.count(floor) && m->_floors.count(other));
    EXPECT_NE(m->_floors[floor].backdrop, nullptr);
    eng::Node* otherNode = m->_floors[other].node.get();
    ASSERT_NE(otherNode, nullptr);
    EXPECT_EQ(otherNode->parent(), m->_bg.get());
    // Floor 2 lies one floor height above an open floor 1, and floor 1 the same distance below an
    // open floor 2.
    EXPECT_EQ(otherNode->position(), eng::Vec2(0, Main::kFloorHeight * float(other - floor)));
    EXPECT_GE(m->getFloorEdgePos().size(), 3u);
    EXPECT_EQ(m->getFloorNode(), m->_bg.get());
    // The index is picked at random, so either value is right.
    EXPECT_TRUE(m->_randMonoIndex == 1 || m->_randMonoIndex == 2);
  }
}

TEST_F(MainLayerTest, SceneParameters) {
  struct Case {
    nlohmann::json params;
    int floor;
    bool arriving;
    float rootX;
    bool reported;
  };
  const float minX = 1024 - std::floor(5050 * 768.f / Main::kFloorHeight);
  // A missing value falls back silently to floor 1 and position 0. An unknown floor, a number
  // given as text or a point that is not a pair falls back the same way but is reported. A point
  // too far left, such as -99999, is held at minX without a report.
  const std::vector<Case> cases = {
      {nlohmann::json::object(), 1, false, 0, false},
      {{{"nowIndex", 2}, {"arriveFloor", true}}, 2, true, 0, false},
      {{{"nowIndex", 3}}, 1, false, 0, true},
      {{{"nowIndex", "2"}}, 1, false, 0, true},
      {{{"nowIndex", 2}, {"nowBgPoint", {-300, 0}}}, 2, false, -300, false},
      {{{"nowIndex", 1}, {"nowBgPoint", {-99999, 0}}}, 1, false, minX, false},
      {{{"nowBgPoint", "left"}}, 1, false, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.dump());
    // Cleared for each case, or a report from an earlier one would count for the next.
    errors.clear();
    LaviraScene* scene = open(c.params);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->_nowIndex, c.floor);
    EXPECT_EQ(main()->_nowIndex, c.floor);
    EXPECT_EQ(scene->_arriveFloor, c.arriving);
    EXPECT_FLOAT_EQ(rootX(), c.rootX);
    EXPECT_EQ(!errors.empty(), c.reported);
  }
}

TEST_F(MainLayerTest, NoScrollBeforeRevealCoverGoneByHalfASecond) {
  openFloor(1);
  finishTransition();
  // All times below count from the end of the transition: reveal at 0.3, cover fading at 0.45 and
  // gone at 0.5.
  const double t0 = eng::engine().now();
  // The main layer holds the cover weakly. This strong pointer keeps it alive, so that it can
  // still be asked for its parent once it has been removed.
  auto cover = main()->_mask.lock();
  ASSERT_NE(cover, nullptr);

  // 0.05 s before the reveal, so the drag must have no effect.
  eng::engine().advance(0.25);
  dragSideways(-200);
  EXPECT_EQ(rootX(), 0) << "scrolled before the floor was revealed";
  EXPECT_FALSE(main()->revealed());
  EXPECT_EQ(cover->opacity(), 255);
  EXPECT_TRUE(floorEvents().empty());

  eng::engine().advance(0.1);  // t0 + 0.35
  dragSideways(-200);
  // The root follows the finger one to one. It is at -200 and not -400 because the earlier drag
  // was dropped, not saved up.
  EXPECT_FLOAT_EQ(rootX(), -200);
  ASSERT_EQ(floorEvents(), std::vector<std::string>{"recordLaviraFloor1Begin"});
  // The small allowance is for rounding in the clock's sums.
  EXPECT_GE(zk::umengOP.events().back().time, t0 + 0.3 - 1e-6);
  EXPECT_NE(main()->_fixedNode.lock(), nullptr) << "play starts with the character bar";

  eng::engine().advance(0.1);  // t0 + 0.45: fading
  EXPECT_NE(cover->parent(), nullptr);
  EXPECT_LT(cover->opacity(), 255);
  eng::engine().advance(0.05);  // t0 + 0.5
  EXPECT_EQ(cover->parent(), nullptr);
}

TEST_F(MainLayerTest, EntryHookActsOnceEvenWhenCalledTwice) {
  ScopedKind probe("S_hookProbe", houseshell::factoryOf<S_hookProbe>());
  S_hookProbe::enters = S_hookProbe::exits = 0;
  // Two probes, so that a count of 2 means one call for each object and 4 would mean the entry was
  // handled twice.
  floorList(1) = {zk::LayoutEntry::make("S_hookProbe", {{"position", {300, 300}}}),
                  zk::LayoutEntry::make("S_hookProbe", {{"position", {600, 300}}})};
  LaviraScene* scene = openFloor(1);
  finishTransition();
  EXPECT_EQ(S_hookProbe::enters, 2);
  EXPECT_TRUE(S_hookProbe::coverRunning) << "objects hear of the entry after the main layer";
  auto cover = main()->_mask.lock();
  // Part of the way into the reveal. Were the second call to start it anew, the cover would stay
  // until 0.2 + 0.5 = 0.7 s, and the check at 0.5 s would fail.
  eng::engine().advance(0.2);
  scene->onEnterTransitionFinish();  // the framework calling it again
  EXPECT_EQ(S_hookProbe::enters, 2);
  eng::engine().advance(0.3);  // 0.5 after the first call: the first reveal is not restarted
  EXPECT_EQ(cover->parent(), nullptr);
  EXPECT_EQ(floorEvents().size(), 1u);

  // Opening the house again leaves the running one, which is what sends the exit hook to both
  // probes.
  zk::scenes().open(LaviraScene::kName, {{"nowIndex", 2}});
  EXPECT_EQ(S_hookProbe::exits, 2);
  EXPECT_TRUE(S_hookProbe::musicStopped) << "objects hear of the exit after the music stopped";
}

TEST_F(MainLayerTest, MusicSwitch) {
  struct Case {
    std::optional<double> stored;
    double wantStored, wantVolume;
  };
  // With nothing stored the switch becomes 2, which is on, and is written back. Values 0 and 1 are
  // kept as they are and both mute.
  for (const Case& c : std::vector<Case>{{std::nullopt, 2, 1}, {1, 1, 0}, {2, 2, 1}, {0, 0, 0}}) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "none");
    // Opening a floor writes the switch, so the store is emptied for each case; the value must be
    // in place before the floor opens.
    zk::ST.reset();
    if (c.stored) zk::ST.setNumber(Main::kSoundStatusKey, *c.stored);
    openFloor(1);
    Main* m = main();
    EXPECT_EQ(zk::ST.getNumber(Main::kSoundStatusKey), c.wantStored);
    EXPECT_EQ(m->_bgmStatus, int(c.wantStored));
    ASSERT_EQ(m->_musicTable.size(), 1u);
    eng::engine().step();
    // Switched off means volume 0, not stopped: the music has to be alive in every case.
    EXPECT_TRUE(zk::soundSystem().isAlive(m->_musicTable[0]));
    EXPECT_EQ(zk::soundSystem().volume(m->_musicTable[0]), c.wantVolume);
  }
}

TEST_F(MainLayerTest, FloorAnalyticsAndLeavingTheScene) {
  zk::scenes().factories().replace("testElsewhere", [](const nlohmann::json&) { return std::make_shared<zk::Scene>(); });
  openFloor(2);
  // Copied out now, because the main layer is gone from the running scene by the time the handle
  // is checked.
  zk::SoundHandle music = main()->_musicTable.at(0);
  finishTransition();
  // Waits for the reveal, since that is when the begin event is counted.
  eng::engine().advance(0.6);
  zk::scenes().open("testElsewhere");
  EXPECT_EQ(floorEvents(), (std::vector<std::string>{"recordLaviraFloor2Begin", "recordLaviraFloor2End"}));
  EXPECT_FALSE(zk::soundSystem().isAlive(music));
  // The house was saved as it was left.
  EXPECT_EQ(zk::savedFloor, 2);
  // The file is looked for after the pending writes are through.
  zk::finishWrites();
  EXPECT_TRUE(std::filesystem::exists(zk::runningListsPath()));
}

TEST_F(MainLayerTest, MissingFloorAnalyticsAreSkipped) {
  // The definitions are shared with other tests, so a destructor puts them back however this test
  // ends.
  struct Undefine {
    ~Undefine() {
      zk::umengOP.define("recordLaviraFloor1Begin", "floorBegin");
      zk::umengOP.define("recordLaviraFloor1End", "floorEnd");
    }
  } restore;
  zk::umengOP.undefine("recordLaviraFloor1Begin");
  zk::umengOP.undefine("recordLaviraFloor1End");
  openFloor(1);
  finishTransition();
  eng::engine().advance(0.35);
  dragSideways(-100);
  EXPECT_FLOAT_EQ(rootX(), -100) << "the floor is revealed all the same";
  // Leaves floor 1, where its end event would be counted. Floor 2 is not revealed, so its own
  // begin event cannot appear and the list stays empty.
  openFloor(2);
  EXPECT_TRUE(floorEvents().empty());
  // The message is evaluated just when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MainLayerTest, FalseFloorScreensInView) {
  struct Case {
    eng::Size screen;
    int floor;
    float x;
    std::vector<int> screens;
  };
  const float s = 768.f / Main::kFloorHeight;
  // Positions are of the scaled root. Screen 1 is still in view at -1056 and has left it at -1100;
  // the wider 1600 by 900 screen takes in two screens from the start.
  const std::vector<Case> cases = {
      {{1024, 768}, 1, 0, {1}},  // narrower than 1024 x s: screen 1 only
      {{1024, 768}, 1, -1100, {2, 3}},
      {{1024, 768}, 1, 1024 - std::floor(5050 * s), {4, 5}},  // the right end
      {{1024, 768}, 2, -2000, {2, 3}},
      {{1024, 768}, 2, -1056, {1, 2}},
      {{1600, 900}, 1, 0, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.floor) + " at " + std::to_string(c.x));
    // The screen size has to be set before the floor opens, as the scale and the scroll limits are
    // worked out from it.
    zk::V.set(c.screen);
    openFloor(c.floor);
    Main* m = main();
    // The root is put in place directly, without a drag, so the pictures are then asked for by
    // hand.
    m->_bg->setPosition(c.x, 0);
    m->loadFalseFloor(false);
    m->loadFalseFloor(true);  // a second call adds nothing twice
    const int other = 3 - c.floor;
    eng::Node* node = m->_floors[other].node.get();
    ASSERT_NE(node, nullptr);
    // Compared as whole lists, so a picture loaded twice, missing or out of left to right order
    // fails the test.
    std::vector<std::string> want, got;
    for (int j : c.screens) want.push_back("init/" + std::to_string(other) + "_" + std::to_string(j) + ".png");
    for (auto& child : node->children()) {
      got.push_back(child->name());
      // In init/2_3.png the screen number begins at character 7, so this reads 3, and that picture
      // must stand at x 2048.
      int j = std::stoi(child->name().substr(7));
      EXPECT_EQ(child->anchorPoint(), eng::Vec2(0, 0));
      EXPECT_EQ(child->position(), eng::Vec2(1024.f * float(j - 1), 0));
      EXPECT_EQ(child->contentSize(), eng::Size(Main::kScreenWidth, Main::kFloorHeight));
    }
    EXPECT_EQ(got, want);
    EXPECT_TRUE(m->_floors[c.floor].node == nullptr) << "nothing is added to the current floor";
  }
}

// A popup that notes when it is entered.
class FakePopup : public zk::BasePopup {
 public:
  // The base is built first and reads the frame name while p is still whole; p is moved into
  // params after that.
  FakePopup(lavira::Main& layer, zk::Json p)
      : BasePopup(p.value("frameName", "")), layer(&layer), params(std::move(p)) {}
  void enter() override {
    // Counted before the base enters, so the event list shows where the entry falls among the
    // launcher's own events.
    zk::umengOP.count("enter");
    BasePopup::enter();
  }
  lavira::Main* layer;
  zk::Json params;
};

class ScopedPopupClass {
 public:
  // Puts the fake maker in place and keeps the one it displaced, if there was one.
  explicit ScopedPopupClass(std::string name) : name_(std::move(name)) {
    saved_ = lavira::popupClasses().replace(name_, [](lavira::Main& layer, const zk::Json& p) -> std::shared_ptr<zk::BasePopup> {
      return zk::BasePopup::create<FakePopup>(layer, p);
    });
  }
  // Restores the displaced maker, or removes the name if there was none, so later tests see the
  // register as it was.
  ~ScopedPopupClass() {
    if (saved_) lavira::popupClasses().replace(name_, *saved_);
    else lavira::popupClasses().remove(name_);
  }

 private:
  std::string name_;
  std::optional<lavira::PopupMaker> saved_;
};

TEST_F(MainLayerTest, PopupLaunchersCountInTheirOrder) {
  struct Case {
    std::string className;
    std::function<std::shared_ptr<zk::BasePopup>(Main&)> launch;
    std::vector<std::string> events;
    std::string frame;
  };
  const zk::Json cream = {{{"id", 2}}}, dec = {{{"id", 5}, {"x", 10}}};
  // The order differs by launcher: puzzles and cake count their events before the popup enters,
  // monopoly after it, and draw counts none of its own.
  const std::vector<Case> cases = {
      {"PuzzlesPopup", [](Main& m) { return m.loadPuzzlesPopup(); },
       {"recordlvkatur078", "拼图二级", "enter"}, "floor1/static/popup/puzzles/ui/frame.png"},
      {"CakePopup", [&](Main& m) { return m.loadCakePopup(3, 4, cream, dec); },
       {"recordlvkatur077", "蛋糕二级", "enter"}, "floor1/static/popup/cake/ui/frame.png"},
      {"MonopolyPopup", [](Main& m) { return m.loadMonopolyPopup(); },
       {"enter", "recordlvkatur079", "大富翁二级"}, "floor2/static/popup/monopoly/back.png"},
      {"DrawPopup", [](Main& m) { return m.loadDrawPopup(); }, {"enter"}, "floor1/static/popup/draw/ui/frame.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.className);
    // Lives for one turn of the loop, so the class is put back before the next case.
    ScopedPopupClass fake(c.className);
    openFloor(1);
    finishTransition();
    eng::engine().advance(0.6);
    Main* m = main();
    m->_noTouch = true;  // as the opener sets it
    // Opening and revealing the floor has already recorded events; they are cleared so that the
    // list holds just what the launcher adds.
    zk::umengOP.reset();
    auto popup = std::dynamic_pointer_cast<FakePopup>(c.launch(*m));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(eventNames(), c.events);
    EXPECT_EQ(popup->parent(), m);
    EXPECT_EQ(popup->localZOrder(), 50);
    EXPECT_EQ(popup->anchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(popup->layer, m);
    EXPECT_EQ(popup->params.value("frameName", ""), c.frame);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_TRUE(m->_noTouch) << "the launchers leave the lock alone";
    // The cake launcher alone takes arguments, and they must reach the popup unchanged under these
    // keys.
    if (c.className == "CakePopup") {
      EXPECT_EQ(popup->params["cakeId"], 3);
      EXPECT_EQ(popup->params["cakeColorId"], 4);
      EXPECT_EQ(popup->params["cakeCreamInfoTb"], cream);
      EXPECT_EQ(popup->params["cakeDecInfoTb"], dec);
    }
  }
}

TEST_F(MainLayerTest, LauncherWithoutItsPopupClassDoesNothing) {
  // The test makes sense just as long as no such class is registered, so it stops here once there
  // is one.
  ASSERT_EQ(lavira::popupClasses().find("MonopolyPopup"), nullptr) << "the board game has come: drop this test";
  openFloor(2);
  finishTransition();
  eng::engine().advance(0.6);
  Main* m = main();
  m->_noTouch = true;
  zk::umengOP.reset();
  // Compared after the call to show that no half-made popup was added.
  const size_t children = m->children().size();
  EXPECT_EQ(m->loadMonopolyPopup(), nullptr);
  EXPECT_TRUE(m->_noTouch) << "nothing is cleared";
  EXPECT_TRUE(zk::umengOP.events().empty());
  EXPECT_EQ(m->children().size(), children);
}

TEST_F(MainLayerTest, PopupOpenedAndClosedLeavesTouchUnlocked) {
  ScopedPopupClass fake("PuzzlesPopup");
  openFloor(1);
  finishTransition();
  eng::engine().advance(0.6);
  Main* m = main();
  // The second round shows that closing the popup leaves the launcher fit for use again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    m->_noTouch = true;
    auto popup = m->loadPuzzlesPopup();
    ASSERT_NE(popup, nullptr);
    eng::engine().advance(0.4);
    EXPECT_TRUE(m->_noTouch);
    popup->quit();
    // The lock is released once the closing has run its course, so the clock has to move after
    // quit. The local pointer keeps the popup alive for the check of its parent.
    eng::engine().advance(0.3);
    EXPECT_FALSE(m->_noTouch);
    EXPECT_EQ(popup->parent(), nullptr);
  }
}

TEST_F(MainLayerTest, ChangeParticlesAndPop) {
  openFloor(1);
  finishTransition();
  Main* m = main();
  auto one = eng::Sprite::create("common/demo/box.png");
  auto two = eng::Sprite::create("common/demo/ball.png");
  m->_bg->addChild(one);
  m->_bg->addChild(two);
  // Collects borrowed pointers, good for as long as the node keeps these children.
  auto particlesOf = [](eng::Node& n) {
    std::vector<eng::ParticleSystem*> out;
    for (auto& c : n.children())
      if (auto* p = dynamic_cast<eng::ParticleSystem*>(c.get())) out.push_back(p);
    return out;
  };

  // The first node gets the particles and the second gets the pop.
  m->loadChangeParticleB(one.get(), two.get());
  auto ps = particlesOf(*one);
  ASSERT_EQ(ps.size(), 2u);
  for (auto* p : ps) {
    EXPECT_EQ(p->localZOrder(), 500);
    EXPECT_FLOAT_EQ(p->scale(), 0.6f);
    EXPECT_EQ(p->position(), eng::Vec2(one->contentSize().width / 2, one->contentSize().height / 2));
  }
  // One frame passes before the sound is looked for among the voices.
  eng::engine().step();
  bool heard = false;
  for (auto& v : zk::soundSystem().silentBackend()->voices()) heard |= v.name == Main::kChangeSound;
  EXPECT_TRUE(heard);
  // Just short of the 0.25 s delay, so the second node must still have its plain size.
  eng::engine().advance(0.23);
  EXPECT_FLOAT_EQ(two->scale(), 1);
  eng::engine().advance(0.12);  // 0.35: popping
  EXPECT_GT(two->scale(), 1.02f);
  eng::engine().advance(0.2);  // 0.55: back
  EXPECT_NEAR(two->scale(), 1, 1e-4);
  EXPECT_FLOAT_EQ(one->scale(), 1) << "node one only sparkles";

  auto lone = eng::Sprite::create("common/demo/box.png");
  m->_bg->addChild(lone);
  // Without a second node there is nothing to pop; the particles come all the same and no error is
  // reported.
  m->loadChangeParticleB(lone.get(), nullptr);
  EXPECT_EQ(particlesOf(*lone).size(), 2u);
  m->loadChangeParticle(lone.get());
  eng::engine().advance(0.35);
  EXPECT_GT(lone->scale(), 1.02f) << "the main layer pops the node after 0.25 s";
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MainLayerTest, EnterNextFloorReopensTheHouse) {
  openFloor(1);
  finishTransition();
  eng::engine().advance(0.6);
  LaviraScene* before = running();
  main()->_bg->setPosition(-1500, 0);
  // The change happens within the call, so the scene and the main layer are fetched afresh
  // afterwards and no older pointer to them is used.
  ASSERT_TRUE(main()->enterNextFloor(2, true, true));
  LaviraScene* after = running();
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_EQ(after->_nowIndex, 2);
  EXPECT_TRUE(after->_arriveFloor);
  EXPECT_TRUE(after->_isMulChange);
  EXPECT_TRUE(after->_isFadeWhite);
  EXPECT_FALSE(after->_isFloorMove);
  EXPECT_EQ(after->_preScene, "lavira");
  // The scroll position travels to the new scene as a parameter, the same one that SceneParameters
  // tries out.
  EXPECT_EQ(after->params()["nowBgPoint"], nlohmann::json({-1500, 0}));
  EXPECT_FLOAT_EQ(rootX(), -1500) << "the new floor opens where the old one was left";
  EXPECT_FALSE(main()->_noTouch);
  EXPECT_NE(after->childByName("loadingCover"), nullptr);
  // The end of floor 1 is counted on leaving. Floor 2 has no begin event yet, because it has not
  // been revealed.
  EXPECT_EQ(floorEvents(), (std::vector<std::string>{"recordLaviraFloor1Begin", "recordLaviraFloor1End"}));

  // As the stairs call it: from the last step of an action list on the scroll root being left.
  finishTransition();
  eng::engine().advance(0.6);
  // Looks up the main layer when the step runs, not when the list is made.
  std::function<void()> change = [] { main()->enterNextFloor(1, true, true); };
  // The hard case: the call replaces the scene while an action of its own root is still running.
  // The new house must open and reveal normally after that.
  main()->_bg->line({eng::Step{"delay", 0.1}, eng::Step{"fn", change}});
  eng::engine().advance(0.2);
  ASSERT_NE(running(), nullptr);
  EXPECT_EQ(running()->_nowIndex, 1);
  finishTransition();
  eng::engine().advance(0.6);
  EXPECT_TRUE(main()->revealed());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MainLayerTest, BackButtonTopLeftAndHidden) {
  LaviraScene* scene = openFloor(1);
  finishTransition();
  eng::engine().advance(0.6);
  lavira::ButtonLayer* buttons = scene->getButtonLayer();
  ASSERT_NE(buttons, nullptr);
  lavira::BackButton* back = buttons->backButton();
  // The screen is 768 high with y going up, so a lower edge above 568 and a right edge before 200
  // put the button in the top left corner.
  const eng::Rect box = back->worldBoundingBox();
  EXPECT_LT(box.maxX(), 200);
  EXPECT_GT(box.minY(), 768 - 200);
  const size_t opened = zk::scenes().history().size();

  eng::touches().began(3, box.center());
  eng::touches().ended(3, box.center());
  // The tap is counted even though there is no scene to go back to; scene and history must stay as
  // they were.
  EXPECT_EQ(back->taps(), 1);
  EXPECT_EQ(running(), scene) << "one scene: back leads nowhere";
  EXPECT_EQ(zk::scenes().history().size(), opened);

  buttons->hide();
  EXPECT_TRUE(buttons->isHidden());
  EXPECT_FALSE(buttons->isVisible());
  // The same spot as before, which was a hit while the button was shown. The count staying at 1
  // shows that hiding stops touches as well as drawing.
  eng::touches().began(3, box.center());
  eng::touches().ended(3, box.center());
  EXPECT_EQ(back->taps(), 1);
}

}  // namespace
