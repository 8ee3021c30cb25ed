// The positional-sound unit as the appliances use it: loop sections over a full run, the tail on
// a stop, the distance gain against the listener centre, all on the virtual clock with the
// manifest's lengths.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "house_shell_fixture.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"
#include "zk/positional_sound.h"
#include "zk/sound.h"

namespace {

using eng::Vec2;

class WaterSoundTest : public houseshell::HouseShellTest {
 protected:
  void SetUp() override {
    HouseShellTest::SetUp();
    scene_ = eng::Node::create();
    eng::engine().runScene(scene_);
    root_ = eng::Node::create();
    scene_->addChild(root_);
    zk::OrviTool.init(root_, nullptr);
    source_ = eng::Node::create();
    root_->addChild(source_);
  }
  // Steps the clock for `seconds`, counting the jumps back of `s` (its position falling).
  int runCountingJumps(const zk::PositionalSound& s, double seconds) {
    int jumps = 0;
    std::optional<double> last = s.position();
    const double end = eng::engine().now() + seconds;
    while (eng::engine().now() < end - 1e-9) {
      eng::engine().step();
      auto p = s.position();
      if (p && last && *p < *last) ++jumps;
      last = p;
    }
    return jumps;
  }
  eng::Node::Ptr scene_, root_, source_;
};

TEST_F(WaterSoundTest, LoopSectionsRepeatWhileTheApplianceRunsAndTheTailPlaysOnlyWhenAsked) {
  // The manifest leaves room after every loop point, so the jumps really happen.
  EXPECT_GT(zk::soundEffect.soundDuration("sfx26116097"), 8.4);
  EXPECT_GT(zk::soundEffect.soundDuration("sfx26116098"), 13.5);
  EXPECT_GT(zk::soundEffect.soundDuration("sfx26102011"), 4.2);
  EXPECT_GE(zk::soundEffect.soundDuration("sfx26105023"), 5.5);

  struct Case {
    const char* what;
    const char* id;
    zk::LoopSection loop;
    int jumps;
  };
  const Case cases[] = {{"a 20 s wash", "sfx26116097", {8.322, 0.894}, 2},
                        {"a 20 s drying", "sfx26116098", {13.395, 0.817}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zk::PositionalSound s;
    s.start(c.id, source_.get(), zk::SoundReach::common(), c.loop);
    EXPECT_EQ(runCountingJumps(s, 20), c.jumps);
    ASSERT_TRUE(s.playing());
    EXPECT_LT(*s.position(), c.loop.at);
    s.stopNow(true);  // cut at once: the tail is never heard
    EXPECT_FALSE(zk::sound.isPlaying(s.handle()));
  }
}

TEST_F(WaterSoundTest, SteamerReleasedAfterItsLoopIsSetPlaysItsTailAndOneReleasedBeforePlaysThrough) {
  constexpr zk::LoopSection kLoop{4.147, 1.147};
  const double length = zk::soundEffect.soundDuration("sfx26102011");
  // Released 1 s in: jumps to the tail, then plays out from there with no jump back.
  {
    zk::PositionalSound s;
    s.start("sfx26102011", nullptr, {});
    auto reg = eng::A.at(source_, eng::A.line({{"delay", 0.1}, {"fn", [&] { s.setLoop(kLoop); }}}));
    eng::engine().advance(1.0);
    s.stopWithTail(kLoop.at);
    EXPECT_NEAR(*s.position(), kLoop.at, 1e-6);
    EXPECT_EQ(zk::sound.voiceCallbackTable.count(s.handle().text()), 0u);
    EXPECT_EQ(runCountingJumps(s, length - kLoop.at - 0.05), 0);
    EXPECT_TRUE(s.playing());
    eng::engine().advance(0.1);
    EXPECT_FALSE(s.playing());
  }
  // Released within 0.1 s: the pending registration is cancelled, the effect plays through.
  {
    zk::PositionalSound s;
    s.start("sfx26102011", nullptr, {});
    auto reg = eng::A.at(source_, eng::A.line({{"delay", 0.1}, {"fn", [&] { s.setLoop(kLoop); }}}));
    eng::engine().advance(0.05);
    reg.stop();
    EXPECT_EQ(runCountingJumps(s, length - 0.1), 0);
    EXPECT_GT(*s.position(), kLoop.at);
  }
}

TEST_F(WaterSoundTest, GainIsFullWithinTheInnerDistanceFallsBetweenAndIsSilentBeyondTheOuter) {
  // Scrolled so that floor x 1000 is in the middle of the screen.
  zk::TOLVEN_BG_SCALE2 = 1;
  root_->setPosition(zk::V.w_2 - 1000, 0);
  const zk::SoundReach reach = zk::SoundReach::common();  // 712 / 1424
  ASSERT_DOUBLE_EQ(reach.inner, 712);
  ASSERT_DOUBLE_EQ(reach.outer, 1424);
  struct Case {
    float x;
    double gain;
  };
  const Case cases[] = {{1000, 1}, {1000 + 712, 1}, {1000 - 1068, 0.5}, {1000 + 1424, 0}, {1000 + 3000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    source_->setPosition(c.x, 500);  // the height does not count
    zk::PositionalSound s;
    s.start("sfx26105023", source_.get(), reach);
    EXPECT_EQ(zk::soundSystem().listener(), Vec2(1000, 0));
    eng::engine().step();
    EXPECT_NEAR(*zk::soundSystem().gain(s.handle()), c.gain, 1e-6);
  }
  // The disc programmes keep the source's height.
  source_->setPosition(1000, 400);
  zk::PositionalSound disc;
  disc.start("sfx26105023", source_.get(), zk::SoundReach::disc(), std::nullopt, true);
  EXPECT_EQ(zk::soundSystem().positional(disc.handle())->source, Vec2(1000, 400));
}

TEST_F(WaterSoundTest, AUserThatGoesTakesItsEffectAndCallbacksWithIt) {
  zk::SoundHandle h;
  {
    zk::PositionalSound s;
    h = s.start("sfx26116097", source_.get(), zk::SoundReach::common(), zk::LoopSection{8.322, 0.894});
    ASSERT_TRUE(zk::sound.isPlaying(h));
    ASSERT_EQ(zk::sound.voiceCallbackTable.count(h.text()), 1u);
  }
  EXPECT_FALSE(zk::sound.isPlaying(h));
  EXPECT_EQ(zk::sound.voiceCallbackTable.count(h.text()), 0u);
  // A stopped handle kept by its user may be stopped again without touching a newer effect.
  zk::PositionalSound s;
  s.start("sfx26105023", source_.get(), zk::SoundReach::common());
  const zk::SoundHandle first = s.handle();
  s.stopNow();
  zk::PositionalSound other;
  other.start("sfx26105023", source_.get(), zk::SoundReach::common());
  s.stopNow();
  s.stopWithTail(4.9);
  EXPECT_EQ(s.handle(), first);
  EXPECT_TRUE(other.playing());
}

}  // namespace
