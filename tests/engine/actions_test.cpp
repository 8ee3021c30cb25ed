#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/services.h"

using namespace eng;

namespace {

// Remembers every picture it is asked to show.
class RecordingNode : public Node {
 public:
  bool setPicture(const std::string& path) override {
    pictures.push_back(path);
    return true;
  }
  std::vector<std::string> pictures;
};

class ActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::resetServices();
    engine().setErrorHook([this](std::string_view m) { errors.emplace_back(m); });
    scene = Node::create();
    engine().runScene(scene);
    node = std::make_shared<RecordingNode>();
    scene->addChild(node);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine().step();
  }
  Node::Ptr scene;
  std::shared_ptr<RecordingNode> node;
  std::vector<std::string> errors;
};

void expectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol) << got << " vs " << want;
  EXPECT_NEAR(got.y, want.y, tol) << got << " vs " << want;
}

// ---------------------------------------------------------------------------------------------
// Timing on the virtual clock

TEST_F(ActionsTest, OneSecondStepsEndOnTheSixtiethClockStepAndNotBefore) {
  struct Case {
    const char* what;
    Step step;
    Vec2 half;  // where the node is after 0.5 s
    Vec2 end;
  };
  const std::vector<Case> cases = {
      {"moveBy", {"moveBy", 1.0, Vec2{60, 0}}, {30, 0}, {60, 0}},
      {"moveTo", {"moveTo", 1.0, Vec2{60, -30}}, {30, -15}, {60, -30}},
      {"jumpBy", {"jumpBy", 1.0, Vec2{60, 0}, 20, 1}, {30, 20}, {60, 0}},
      {"jumpTo", {"jumpTo", 1.0, Vec2{60, 0}, 20, 2}, {30, 0}, {60, 0}},
      {"bezierBy", {"bezierBy", 1.0, Vec2{0, 40}, Vec2{60, 40}, Vec2{60, 0}}, {30, 30}, {60, 0}},
      {"bezierTo", {"bezierTo", 1.0, Vec2{0, 40}, Vec2{60, 40}, Vec2{60, 0}}, {30, 30}, {60, 0}},
      // One whole sway across a move to the right: the sway side is to the left (up) first.
      {"sinBy", {"sinBy", 1.0, Vec2{60, 0}, 1, 5}, {30, 0}, {60, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    node->setPosition(0, 0);
    auto h = A.at(node, A.one(c.step));
    ASSERT_TRUE(h.isRunning());
    steps(30);
    expectNear(node->position(), c.half);
    steps(29);
    EXPECT_TRUE(h.isRunning());
    EXPECT_NE(node->position(), c.end);
    steps(1);
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(node->position(), c.end);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(ActionsTest, SinBySwaysAcrossTheMoveAtTheQuarter) {
  A.at(node, A.one({"sinBy", 1.0, Vec2{60, 0}, 1, 5}));
  steps(15);
  expectNear(node->position(), {15, 5});
  steps(30);
  expectNear(node->position(), {45, -5});
}

TEST_F(ActionsTest, OtherTimedStepsReachTheirValueExactlyAtTheirEnd) {
  node->setOpacity(0).setRotation(10);
  A.at(node, A.union_({{"fadeTo", 0.5, 200},
                       {"rotateBy", 0.5, 90},
                       {"scaleTo", 0.5, 2, 3},
                       {"skewTo", 0.5, 10, -10}}));
  steps(29);
  EXPECT_LT(node->opacity(), 200);
  EXPECT_LT(node->rotation(), 100);
  steps(1);
  EXPECT_EQ(node->opacity(), 200);
  EXPECT_FLOAT_EQ(node->rotation(), 100);
  EXPECT_FLOAT_EQ(node->scaleX(), 2);
  EXPECT_FLOAT_EQ(node->scaleY(), 3);
  EXPECT_FLOAT_EQ(node->skewX(), 10);
  EXPECT_FLOAT_EQ(node->skewY(), -10);
  // scaleBy multiplies what is there; fadeOut and fadeIn go to 0 and 255.
  node->line({{"scaleBy", 0.1, 0.5}, {"fadeOut", 0.1}, {"fadeIn", 0.1}, {"rotateTo", 0.1, -90}});
  steps(6);
  EXPECT_FLOAT_EQ(node->scaleX(), 1);
  EXPECT_FLOAT_EQ(node->scaleY(), 1.5);
  steps(6);
  EXPECT_EQ(node->opacity(), 0);
  steps(12);
  EXPECT_EQ(node->opacity(), 255);
  EXPECT_FLOAT_EQ(node->rotation(), -90);
}

TEST_F(ActionsTest, ListHandsLeftoverTimeOnAndRunsInstantStepsOnTheirStep) {
  std::vector<std::pair<std::string, uint64_t>> log;
  auto mark = [&](std::string what) { return [&log, what] { log.emplace_back(what, engine().frame()); }; };
  node->line({{"fn", mark("start")},
              {"delay", 0.3},
              {"fn", mark("a")},
              {"fn", mark("b")},
              {"delay", 0.26},
              {"moveBy", 0.5, Vec2{30, 0}},
              {"fn", mark("end")}});
  steps(1);
  EXPECT_EQ(log, (decltype(log){{"start", 1}}));
  steps(16);
  EXPECT_EQ(log.size(), 1u);
  steps(1);  // 0.3 s: both instant steps run in this very step
  EXPECT_EQ(log, (decltype(log){{"start", 1}, {"a", 18}, {"b", 18}}));
  // The move began at 0.56 s, within step 34 (0.5667 s), and got the rest of that step.
  steps(16);
  EXPECT_NEAR(node->position().x, 30 * (34 / 60.0 - 0.56) / 0.5, 1e-3);
  steps(29);  // 0.56 + 0.5 = 1.06 s is step 63.6: the move ends at step 64
  EXPECT_EQ(log.size(), 3u);
  steps(1);
  EXPECT_EQ(log.back(), (std::pair<std::string, uint64_t>{"end", 64}));
  EXPECT_EQ(node->position(), Vec2(30, 0));
}

TEST_F(ActionsTest, ListStartedByATimerCountsFromTheTimersTime) {
  // Timers run before lists in a clock step; the list must not get that step's time as well.
  uint64_t endedAt = 0;
  engine().schedule(0.5, [&] {
    node->line({{"moveBy", 0.5, Vec2{10, 0}}, {"fn", [&] { endedAt = engine().frame(); }}});
  });
  uint64_t inList = 0;
  node->line({{"delay", 0.5}, {"moveBy", 0.5, Vec2{0, 10}}, {"fn", [&] { inList = engine().frame(); }}});
  steps(59);
  EXPECT_EQ(endedAt, 0u);
  steps(1);
  EXPECT_EQ(endedAt, 60u);
  EXPECT_EQ(inList, 60u);
  EXPECT_EQ(node->position(), Vec2(10, 10));
}

TEST_F(ActionsTest, CycleWithTimesRepeatsExactlyAndNestedListsRun) {
  int ticks = 0, inner = 0;
  auto h = node->cycle({{"moveBy", 0.1, Vec2{1, 0}},
                        {"line", {{"cycle", {{"delay", 0.05}, {"fn", [&] { ++inner; }}}, 2}}},
                        {"fn", [&] { ++ticks; }}},
                       3);
  steps(11);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(inner, 1);
  steps(1);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(inner, 2);
  steps(24);  // three rounds of 0.2 s
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(inner, 6);
  EXPECT_FALSE(h.isRunning());
  EXPECT_EQ(node->position(), Vec2(3, 0));
  steps(60);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(node->position(), Vec2(3, 0));
}

// One long clock step runs through whole rounds of a cycle, timed and instant steps alike, and
// hands the rest to the round it ends in.
TEST_F(ActionsTest, OneLongStepRunsThroughWholeRoundsOfACycle) {
  for (bool counted : {true, false}) {
    SCOPED_TRACE(counted ? "cycle of 3" : "cycle for ever");
    node->setPosition(0, 0).setRotation(0);
    int ticks = 0;
    std::vector<Step> round = {{"moveBy", 0.1, Vec2{1, 0}}, {"fn", [&] { ++ticks; }}, {"rotateBy", 0.1, 10}};
    auto h = counted ? A.at(node, A.cycle(round, 3)) : A.at(node, A.cycle(round));
    engine().step(0.45);  // two rounds and half a move
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(node->position().x, 2.5f);
    EXPECT_FLOAT_EQ(node->rotation(), 20);
    EXPECT_TRUE(h.isRunning());
    engine().step(0.3);  // the third round ends at 0.6 s; a fourth gets the last 0.15 s
    EXPECT_EQ(ticks, counted ? 3 : 4);
    EXPECT_FLOAT_EQ(node->position().x, counted ? 3 : 4);
    EXPECT_FLOAT_EQ(node->rotation(), counted ? 30 : 35);
    EXPECT_EQ(h.isRunning(), !counted);
    h.stop();
  }
}

TEST_F(ActionsTest, ForeverCycleKeepsItsPhaseAndAnInstantOnlyCycleRunsOncePerStep) {
  int beats = 0, spins = 0;
  A.at(node, A.cycle({{"delay", 0.8}, {"fn", [&] { ++beats; }}}));
  A.at(node, A.cycle({{"fn", [&] { ++spins; }}}));
  engine().advance(0.8 * 100);
  EXPECT_EQ(beats, 100);
  EXPECT_EQ(spins, 4800);
}

TEST_F(ActionsTest, UnionEndsWithItsLongestStep) {
  uint64_t endedAt = 0;
  node->setOpacity(255);
  node->line({{"union", {{"moveBy", 0.5, Vec2{10, 0}}, {"fadeTo", 1.0, 0}, {"show"}}},
              {"fn", [&] { endedAt = engine().frame(); }}});
  steps(30);
  EXPECT_EQ(node->position(), Vec2(10, 0));
  EXPECT_GT(node->opacity(), 0);
  steps(30);
  EXPECT_EQ(endedAt, 60u);
  EXPECT_EQ(node->opacity(), 0);
}

TEST_F(ActionsTest, CloudCycleComesBackToItsStartEveryFortySeconds) {
  // A move and a scale together, three times: the whole turn adds up to nothing.
  node->setPosition(100, 200);
  const double s = 1.2;
  node->cycle({{"union", {Step{"sinBy", 10, Vec2{-40, -10}, 2, 2}, Step{"scaleTo", 10, s}}},
               {"union", {Step{"sinBy", 20, Vec2{80, 20}, 2, 2}, Step{"scaleTo", 20, 0.9 * s}}},
               {"union", {Step{"sinBy", 10, Vec2{-40, -10}, 2, 2}, Step{"scaleTo", 10, 0.95 * s}}}});
  engine().advance(10);
  expectNear(node->position(), {60, 190});
  engine().advance(30);
  expectNear(node->position(), {100, 200});
  EXPECT_NEAR(node->scale(), 0.95 * s, 1e-5);
  engine().advance(40 * 5);
  expectNear(node->position(), {100, 200});
}

// ---------------------------------------------------------------------------------------------
// Easing

TEST(Easing, KnownValues) {
  struct Case {
    Ease ease;
    double rate, t, want;
  };
  const double pi = std::acos(-1.0);
  const Case cases[] = {
      {Ease::In, 2, 0.5, 0.25},
      {Ease::In, 3, 0.5, 0.125},
      {Ease::Out, 2, 0.25, 0.5},
      {Ease::Out, 3, 0.125, 0.5},
      {Ease::SineIn, 0, 0.5, 1 - std::cos(pi / 4)},
      {Ease::SineOut, 0, 0.5, std::sin(pi / 4)},
      {Ease::SineOut, 0, 1.0 / 3, 0.5},
      {Ease::SineInOut, 0, 0.25, 0.5 * (1 - std::cos(pi / 4))},
      {Ease::SineInOut, 0, 0.5, 0.5},
      {Ease::BackOut, 0, 0.5, 1.0876975},  // overshoots past the end
      {Ease::BackOut, 0, 0.25, 0.8174097},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(easeValue(c.ease, c.t, c.rate), c.want, 1e-6);
    EXPECT_NEAR(easeValue(c.ease, 0, c.rate == 0 ? 2 : c.rate), 0, 1e-12);
    EXPECT_NEAR(easeValue(c.ease, 1, c.rate == 0 ? 2 : c.rate), 1, 1e-12);
  }
}

TEST_F(ActionsTest, EasedStepFollowsItsCurveAndEndsOnTarget) {
  A.at(node, A.one({"easing", "in", Step{"moveBy", 1.0, Vec2{60, 0}}, 2}));
  node->setRotation(0);
  A.at(node, A.one({"easing", "BackOut", Step{"rotateTo", 1.0, 100}}));
  steps(30);
  EXPECT_NEAR(node->position().x, 15, 1e-3);
  EXPECT_NEAR(node->rotation(), 108.76975, 1e-3);
  steps(30);
  EXPECT_EQ(node->position(), Vec2(60, 0));
  EXPECT_FLOAT_EQ(node->rotation(), 100);
  // Reversed, an eased move retraces its path backwards in time.
  A.at(node, A.reverse({"easing", "in", Step{"moveBy", 1.0, Vec2{60, 0}}, 2}));
  steps(30);
  EXPECT_NEAR(node->position().x, 15, 1e-3);
  steps(30);
  EXPECT_EQ(node->position(), Vec2(0, 0));
  EXPECT_TRUE(errors.empty());
}

TEST_F(ActionsTest, EasedUnionAndLineShareTheEasedTime) {
  // A union of a move and a scale: both at in(0.5) = 0.25 of their way half-way through.
  node->setPosition({0, 0});
  node->setScale(1);
  A.at(node, A.one({"easing", "in", Step{"union", {{"moveBy", 1.0, Vec2{60, 0}}, {"scaleTo", 1.0, 3}}}, 2}));
  EXPECT_EQ(node->position(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(node->scaleX(), 1);
  steps(30);
  EXPECT_NEAR(node->position().x, 15, 1e-3);
  EXPECT_NEAR(node->scaleX(), 1.5, 1e-4);
  steps(30);
  EXPECT_EQ(node->position(), Vec2(60, 0));
  EXPECT_FLOAT_EQ(node->scaleX(), 3);
  EXPECT_FLOAT_EQ(node->scaleY(), 3);

  // A shorter step of a union runs on the same clock and rests at its end.
  node->setPosition({0, 0});
  A.at(node, A.one({"easing", "in", Step{"union", {{"moveBy", 1.0, Vec2{60, 0}}, {"moveBy", 0.25, Vec2{0, 40}}}}, 2}));
  steps(30);  // eased progress 0.25: the short move has just ended
  EXPECT_NEAR(node->position().x, 15, 1e-3);
  EXPECT_NEAR(node->position().y, 40, 1e-3);
  steps(30);
  EXPECT_EQ(node->position(), Vec2(60, 40));

  // A line: its steps one after the other along the eased time, its fn once, in its place.
  node->setPosition({0, 0});
  int fired = 0;
  A.at(node, A.one({"easing", "in",
                    Step{"line", Step{"moveBy", 0.5, Vec2{40, 0}}, Step{"fn", [&] { ++fired; }},
                         Step{"moveBy", 0.5, Vec2{0, 40}}},
                    2}));
  steps(42);  // 0.7 s: eased 0.49, still in the first move
  EXPECT_NEAR(node->position().x, 40 * 0.98, 0.05);
  EXPECT_EQ(fired, 0);
  steps(18);
  EXPECT_EQ(node->position(), Vec2(40, 40));
  EXPECT_EQ(fired, 1);
  // Backwards with the reverse: ends where the line began.
  A.at(node, A.reverse({"easing", "in", Step{"union", {{"moveBy", 1.0, Vec2{60, 0}}, {"moveBy", 0.5, Vec2{0, 40}}}}, 2}));
  steps(60);
  EXPECT_EQ(node->position(), Vec2(-20, 0));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---------------------------------------------------------------------------------------------
// Frames and reverses

TEST_F(ActionsTest, FrameAnimationsPlayForwardsAndBackwards) {
  struct Case {
    const char* what;
    ActionPtr action;
    std::vector<std::string> frames;
  };
  const std::vector<Case> cases = {
      {"image", A.one({"image", "floor2/static/tap/", 3, 0.1}),
       {"floor2/static/tap/1.png", "floor2/static/tap/2.png", "floor2/static/tap/3.png"}},
      {"reversed image", A.reverse({"image", "f/", 3, 0.1}), {"f/3.png", "f/2.png", "f/1.png"}},
      {"imagerange down", A.one({"imagerange", "p", 12, 10, 0.1}), {"p12.png", "p11.png", "p10.png"}},
      {"reversed imagerange", A.reverse({"imagerange", "p", 12, 10, 0.1}), {"p10.png", "p11.png", "p12.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    node->pictures.clear();
    auto h = A.at(node, c.action);
    steps(1);  // the first frame shows at once
    EXPECT_EQ(node->pictures, std::vector<std::string>(c.frames.begin(), c.frames.begin() + 1));
    steps(4);
    EXPECT_EQ(node->pictures.size(), 1u);
    steps(1);  // 0.1 s
    EXPECT_EQ(node->pictures.size(), 2u);
    steps(12);  // 0.3 s: the last frame stays
    EXPECT_EQ(node->pictures, c.frames);
    EXPECT_FALSE(h.isRunning());
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(ActionsTest, ReverseOfMovesGoesBackTheWayItCame) {
  node->setPosition(0, 0);
  A.at(node, A.reverse({"line", {{"moveBy", 0.5, Vec2{10, 0}}, {"moveBy", 0.5, Vec2{0, 10}}}}));
  steps(30);
  expectNear(node->position(), {0, -10});
  steps(30);
  EXPECT_EQ(node->position(), Vec2(-10, -10));
  // A union reversed keeps each part ending where it began: the short move now waits.
  node->setPosition(0, 0).setScale(1);
  A.at(node, A.reverse({"union", {Step{"moveBy", 0.5, Vec2{10, 0}}, Step{"scaleBy", 1.0, 2}}}));
  steps(30);
  expectNear(node->position(), {0, 0});
  steps(30);
  EXPECT_EQ(node->position(), Vec2(-10, 0));
  EXPECT_FLOAT_EQ(node->scale(), 0.5);
  // Steps with no way back are reported and skipped.
  EXPECT_EQ(A.reverse({"moveTo", 1.0, Vec2{1, 1}}), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("moveTo"), std::string::npos) << errors[0];
}

// ---------------------------------------------------------------------------------------------
// Lists on nodes, handles and lifetime

TEST_F(ActionsTest, SeveralListsRunOnOneNodeAndRelativeMovesAddUp) {
  auto a = node->line({{"moveBy", 1.0, Vec2{10, 0}}});
  auto b = node->line({{"moveBy", 0.5, Vec2{0, 20}}});
  auto c = node->line({{"fadeTo", 1.0, 0}});
  EXPECT_EQ(node->runningActionCount(), 3u);
  steps(30);
  expectNear(node->position(), {5, 20});
  EXPECT_FALSE(b.isRunning());
  steps(30);
  expectNear(node->position(), {10, 20}, 1e-4f);
  EXPECT_EQ(node->opacity(), 0);
  EXPECT_FALSE(a.isRunning());
  EXPECT_FALSE(c.isRunning());
}

TEST_F(ActionsTest, StoppingAHandleTwiceOrAfterItsEndDoesNothingElse) {
  int other = 0;
  auto stopped = node->line({{"delay", 0.5}, {"moveBy", 0.5, Vec2{10, 0}}});
  auto finished = node->line({{"delay", 0.1}});
  auto running = node->cycle({{"delay", 0.1}, {"fn", [&] { ++other; }}});
  steps(12);
  EXPECT_FALSE(finished.isRunning());
  stopped.stop();
  stopped.stop();
  finished.stop();
  ActionHandle{}.stop();
  EXPECT_FALSE(stopped.isRunning());
  EXPECT_TRUE(running.isRunning());
  steps(60);
  EXPECT_EQ(node->position(), Vec2(0, 0));
  EXPECT_EQ(other, 12);
  EXPECT_EQ(node->runningActionCount(), 1u);
}

TEST_F(ActionsTest, ListStoppedFromItsOwnStep) {
  int after = 0;
  ActionHandle h;
  h = node->line({{"fn", [&] { h.stop(); }}, {"fn", [&] { ++after; }}});
  steps(2);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(h.isRunning());
}

TEST_F(ActionsTest, NodeRemovedInTheMiddleOfAListStopsAllItsLists) {
  int ran = 0;
  auto child = Node::create();
  node->addChild(child);
  auto a = node->line({{"moveBy", 1.0, Vec2{60, 0}}, {"fn", [&] { ++ran; }}});
  auto b = child->cycle({{"moveBy", 0.1, Vec2{1, 0}}, {"fn", [&] { ++ran; }}});
  engine().schedule(0.5, [&] { node->removeFromParent(); });
  steps(30);
  Vec2 frozen = node->position();
  EXPECT_GT(frozen.x, 0);
  EXPECT_LT(frozen.x, 60);
  int ranBefore = ran;
  steps(60);
  EXPECT_EQ(node->position(), frozen);
  EXPECT_EQ(ran, ranBefore);
  EXPECT_FALSE(a.isRunning());
  EXPECT_FALSE(b.isRunning());
  EXPECT_EQ(engine().actions().size(), 0u);
  // Stopping the handles of a removed node's lists is harmless.
  a.stop();
  b.stop();
}

TEST_F(ActionsTest, RemoveStepEndsTheListAtOnce) {
  int after = 0;
  std::weak_ptr<Node> weak = node;
  node->line({{"delay", 0.1}, {"remove"}, {"fn", [&] { ++after; }}});
  node.reset();
  steps(6);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(scene->children().empty());
  steps(6);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine().actions().size(), 0u);
}

TEST_F(ActionsTest, ListsWaitWhileTheirNodeIsOutOfTheTree) {
  auto loose = Node::create();
  auto h = loose->line({{"moveBy", 0.5, Vec2{10, 0}}});
  steps(60);
  EXPECT_EQ(loose->position(), Vec2(0, 0));
  scene->addChild(loose);
  steps(30);
  EXPECT_EQ(loose->position(), Vec2(10, 0));
  EXPECT_FALSE(h.isRunning());
}

TEST_F(ActionsTest, BuiltActionsAreStepsAndRunIndependentlyOnTwoNodes) {
  auto other = Node::create();
  scene->addChild(other);
  auto move = std::make_shared<MoveBy>(0.5, Vec2{10, 0});
  auto list = A.line({move, {"moveBy", 0.5, Vec2{0, 10}}, move});
  A.at(node, list);
  A.at(other, list);
  steps(60);
  EXPECT_EQ(other->position(), Vec2(10, 10));
  steps(30);
  EXPECT_EQ(node->position(), Vec2(20, 10));
  EXPECT_EQ(other->position(), Vec2(20, 10));
}

// ---------------------------------------------------------------------------------------------
// Names and bad input

TEST_F(ActionsTest, StepNamesIgnoreLetterCase) {
  for (const char* name : {"moveBy", "MOVEBY", "moveby", "MoveBy"}) {
    SCOPED_TRACE(name);
    node->setPosition(0, 0);
    A.at(node, A.one({name, 0.1, Vec2{5, 5}}));
    steps(6);
    EXPECT_EQ(node->position(), Vec2(5, 5));
  }
  int n = 0;
  A.at(node, A.line({{"DELAY", 0.1}, {"Fn", [&] { ++n; }}, {"EASING", "SineInOut", Step{"FadeOut", 0.1}}}));
  steps(12);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(node->opacity(), 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(ActionsTest, ArgumentFormsModuleCodeWrites) {
  // {x, y} is a point, a braced step inside a step is one nested step, names may be strings,
  // functions may be std::function values, and steps may be put together at run time.
  int calls = 0;
  std::function<void()> count = [&] { ++calls; };
  std::string name = "moveBy";
  std::vector<Step> built;
  built.push_back({name, 0.1, {10, 0}});
  built.push_back({"easing", "sineout", {"moveBy", 0.1, Vec2{0, 10}}});
  built.push_back({"fn", count});
  built.push_back({"line", {"fn", count}});
  node->line(built);
  steps(12);
  EXPECT_EQ(node->position(), Vec2(10, 10));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ActionsTest, BadStepsAreReportedByNameAndSkipped) {
  struct Case {
    Step step;
    std::vector<std::string> inMessage;
  };
  const std::vector<Case> cases = {
      {{"mvoeBy", 1.0, Vec2{1, 0}}, {"\"mvoeBy\"", "unknown"}},
      {{"moveBy", 1.0}, {"\"moveBy\"", "missing"}},
      {{"moveBy", 1.0, Vec2{1, 0}, 3}, {"\"moveBy\"", "too many"}},
      {{"moveTo", "soon", Vec2{1, 0}}, {"\"moveTo\"", "seconds", "a text"}},
      {{"delay", -1}, {"\"delay\"", "negative"}},
      {{"scaleTo", 0.2, "big"}, {"\"scaleTo\"", "x"}},
      {{"fadeTo", 0.2, 300}, {"\"fadeTo\"", "0 to 255"}},
      {{"image", "f/", 0, 0.1}, {"\"image\"", "count"}},
      {{"imagerange", "f/", 1.5, 3, 0.1}, {"\"imagerange\"", "whole"}},
      {{"jumpBy", 1.0, Vec2{1, 0}, 10, -1}, {"\"jumpBy\"", "jumps"}},
      {{"fn", 3}, {"\"fn\"", "function"}},
      {{"easing", "bounce", Step{"moveBy", 1.0, Vec2{1, 0}}}, {"\"easing\"", "bounce"}},
      {{"easing", "in", Step{"moveBy", 1.0, Vec2{1, 0}}}, {"\"easing\"", "rate"}},
      {{"easing", "sineout", Step{"cycle", Step{"delay", 1}}}, {"\"easing\"", "cycle"}},
      {{"cycle", Step{"delay", 1}, 1.5}, {"\"cycle\"", "times"}},
      {{"line", Step{"delay", 1}, 7}, {"\"line\"", "step"}},
      {{"union", {{"delay", 1}, {"wobble"}}}, {"\"wobble\"", "unknown"}},
      {{42, 1.0}, {"name"}},
  };
  for (const auto& c : cases) {
    errors.clear();
    int ran = 0;
    auto h = node->line({c.step, {"fn", [&] { ++ran; }}});
    steps(1);
    ASSERT_EQ(errors.size(), 1u);
    SCOPED_TRACE(errors[0]);
    for (auto& part : c.inMessage) EXPECT_NE(errors[0].find(part), std::string::npos) << part;
    // Only the bad step is left out; a bad part of a nested list leaves the rest of it.
    steps(60);
    EXPECT_EQ(ran, 1);
    h.stop();
  }
  // A built step that failed is reported once, where it was built, and left out of the list.
  errors.clear();
  int ran = 0;
  ActionPtr bad = A.one({"fadeTo", "x", 1});
  EXPECT_EQ(bad, nullptr);
  node->line({bad, {"fn", [&] { ++ran; }}});
  steps(1);
  EXPECT_EQ(ran, 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"fadeTo\""), std::string::npos);
}

TEST_F(ActionsTest, ExceptionInAStepReachesTheHookAndTheNextStepStillRuns) {
  int next = 0, rounds = 0;
  node->line({{"fn", [] { throw std::runtime_error("boom in fn"); }}, {"fn", [&] { ++next; }}});
  node->cycle({{"delay", 0.1}, {"fn", [&] {
                 ++rounds;
                 throw 7;
               }}});
  steps(1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "boom in fn");
  EXPECT_EQ(next, 1);  // in the same clock step
  steps(29);
  EXPECT_EQ(rounds, 5);
  EXPECT_EQ(errors.size(), 6u);
}

TEST_F(ActionsTest, ExceptionFromAPictureChangeIsReportedAndTheAnimationGoesOn) {
  struct Fussy : Node {
    bool setPicture(const std::string& path) override {
      if (path == "x/2.png") throw std::runtime_error("no picture " + path);
      shown.push_back(path);
      return true;
    }
    std::vector<std::string> shown;
  };
  auto f = std::make_shared<Fussy>();
  scene->addChild(f);
  int after = 0;
  f->line({{"image", "x/", 3, 0.1}, {"fn", [&] { ++after; }}});
  steps(18);
  EXPECT_EQ(f->shown, (std::vector<std::string>{"x/1.png", "x/3.png"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("x/2.png"), std::string::npos);
  EXPECT_EQ(after, 1);
}

}  // namespace

namespace {

// The manager keeps its lists indexed by node and by action; these cases change the lists from
// inside a step, where a stale index would lose or double-count a list.
TEST_F(ActionsTest, ListsStoppedOrAddedFromInsideAStepStayCountedRight) {
  auto other = Node::create();
  scene->addChild(other);
  ActionHandle late;
  int lateRuns = 0;
  auto otherMove = other->line({{"moveBy", 1.0, Vec2{10, 0}}});
  node->line({{"moveBy", 1.0, Vec2{5, 0}}});
  // A list that, in one step, stops everything on the other node, stops its own node's lists
  // (itself included) and starts a new list on the other node.
  node->line({{"delay", 0.1}, {"fn", [&] {
                 other->stopAllActions();
                 node->stopAllActions();
                 late = other->cycle({{"delay", 0.05}, {"fn", [&] { ++lateRuns; }}});
               }}});
  EXPECT_EQ(node->runningActionCount(), 2u);
  EXPECT_EQ(engine().actions().size(), 3u);
  steps(7);
  EXPECT_EQ(node->runningActionCount(), 0u);
  EXPECT_EQ(other->runningActionCount(), 1u);
  EXPECT_FALSE(otherMove.isRunning());
  EXPECT_TRUE(late.isRunning());
  EXPECT_EQ(engine().actions().size(), 1u);
  const Vec2 stoppedAt = other->position();
  steps(30);
  EXPECT_EQ(other->position(), stoppedAt);
  EXPECT_GT(lateRuns, 5);
  // A list already running elsewhere is copied on a second start; stopping one leaves the other.
  auto list = A.line({{"moveBy", 1.0, Vec2{0, 10}}});
  auto first = A.at(node.get(), list);
  auto second = A.at(other.get(), list);
  EXPECT_TRUE(first.isRunning());
  EXPECT_TRUE(second.isRunning());
  first.stop();
  EXPECT_FALSE(first.isRunning());
  EXPECT_TRUE(second.isRunning());
  EXPECT_EQ(node->runningActionCount(), 0u);
  EXPECT_EQ(other->runningActionCount(), 2u);
}

// One action object run straight on two nodes: it runs twice, and its handle stops both.
// Clearing the manager frees a list whose step holds the last reference to a node with lists
// of its own: that node's destructor must find its lists already gone.
TEST_F(ActionsTest, OneActionOnTwoNodesAndAClearThatFreesANode) {
  auto other = Node::create();
  scene->addChild(other);
  auto move = A.line({{"moveBy", 1.0, Vec2{10, 0}}});
  auto onNode = node->runAction(move);
  other->runAction(move);
  EXPECT_EQ(engine().actions().size(), 2u);
  onNode.stop();
  EXPECT_EQ(node->runningActionCount(), 0u);
  EXPECT_EQ(other->runningActionCount(), 0u);
  EXPECT_EQ(engine().actions().size(), 0u);

  auto held = Node::create();  // not in the tree: its lists wait
  held->cycle({{"moveBy", 1.0, Vec2{1, 0}}});
  std::weak_ptr<Node> weak = held;
  node->cycle({{"delay", 1.0}, {"fn", [keep = held] {}}});
  held.reset();
  EXPECT_FALSE(weak.expired());
  EXPECT_EQ(engine().actions().size(), 2u);
  engine().actions().clear();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(engine().actions().size(), 0u);
  EXPECT_EQ(node->runningActionCount(), 0u);
  // The manager works on after the clear.
  auto again = node->line({{"moveBy", 1.0, Vec2{3, 0}}});
  steps(61);
  EXPECT_FALSE(again.isRunning());
  EXPECT_EQ(engine().actions().size(), 0u);
}

// A list that the manager alone holds, stopped or cleared away from inside its own step, lives
// until that step returns (the step still reads it) and no longer: what it holds is freed
// before the next list steps.
TEST_F(ActionsTest, ListEndedFromItsOwnStepLivesUntilThatStepReturns) {
  struct Held {
    explicit Held(std::vector<std::string>* l) : log(l) {}
    ~Held() { log->push_back("freed"); }
    std::vector<std::string>* log;
  };
  struct Case {
    const char* what;
    bool clear;
    std::vector<std::string> log;
  };
  const std::vector<Case> cases = {
      {"stopped by its handle", false, {"ended", "freed", "next list"}},
      {"manager cleared", true, {"ended", "freed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> log;
    auto held = std::make_shared<Held>(&log);
    ActionHandle h;
    h = node->line({{"fn", [&] {
                       if (c.clear) engine().actions().clear();
                       else h.stop();
                       log.push_back("ended");
                     }},
                    {"fn", [held] {}}});
    held.reset();
    auto other = Node::create();
    scene->addChild(other);
    other->line({{"fn", [&] { log.push_back("next list"); }}});
    steps(1);
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(h.isRunning());
    other->removeFromParent();
    engine().actions().clear();
  }
}

TEST_F(ActionsTest, NodesLeavingOneByOneTakeTheirListsAndTheRestRunOn) {
  std::vector<Node::Ptr> nodes;
  for (int i = 0; i < 50; ++i) {
    auto n = Node::create();
    scene->addChild(n);
    n->cycle({{"moveBy", 0.5, Vec2{1, 0}}, {"moveBy", 0.5, Vec2{-1, 0}}});
    n->line({{"fadeTo", 10.0, 0}});
    nodes.push_back(n);
  }
  steps(3);
  // Removed between steps, without a step to sweep in between.
  for (int i = 0; i < 50; i += 2) {
    nodes[static_cast<size_t>(i)]->removeFromParent();
    nodes[static_cast<size_t>(i)].reset();
  }
  EXPECT_EQ(engine().actions().size(), 50u);
  for (int i = 1; i < 50; i += 2) EXPECT_EQ(nodes[static_cast<size_t>(i)]->runningActionCount(), 2u);
  steps(30);
  for (int i = 1; i < 50; i += 2) EXPECT_LT(nodes[static_cast<size_t>(i)]->opacity(), 255);
  EXPECT_EQ(engine().actions().size(), 50u);
}

}  // namespace
