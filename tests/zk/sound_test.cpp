/*
 * Drives the sound timeline through the engine's fixed-step clock and checks positions, loop
 * jumps, fades, handle lifetime, distance gain and log lines. The fixture supplies a fresh scene
 * and a table of sound lengths, so the timeline tests need no audio files. They play a sound,
 * advance the clock, then read either the sound API or the voice list held by the silent backend.
 * The mixer tests feed voices and sources in directly, without a clock. The tests at the end go
 * through SDL, with the driver variable changed for the test and put back afterwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/node.h"
#include "zk/audio_sdl.h"
#include "zk/services.h"
#include "zk/sound.h"
#include "zk/sound_mixer.h"

using eng::engine;
using eng::Node;
using zk::sound;
using zk::SoundHandle;
using zk::SoundKind;
using zk::soundEffect;
using zk::soundSystem;

namespace {

// One tick of the engine clock. Tests advance to an end time minus kStep to see the state just
// before it, then call step() to land on it.
constexpr double kStep = eng::Engine::kFixedStep;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  // A new clock, scene and sound system (also between the cases of a table).
  void fresh() {
    zk::resetServices();
    scene = Node::create();
    engine().runScene(scene);
    soundSystem().reset();
    // Plays the part of the manifest. An empty optional means the sound is unknown, which is
    // different from sfxZero: known, but of length 0. The return type is spelled out because
    // nullopt and a double would not deduce to one type. Provider and sink are set after reset(),
    // so whatever the reset clears, these two stay in place.
    soundSystem().setLengthProvider([](const std::string& name) -> std::optional<double> {
      static const std::map<std::string, double> lengths = {
          {"sfx26116097", 20.0}, {"sfx26116098", 20.0}, {"sfx26108005", 3.0}, {"sfx26102011", 6.0},
          {"sfx26109015", 0.5},  {"music/bgm26107001.mp3", 30.0}, {"music/bgm26107002.mp3", 30.0},
          {"sfxZero", 0.0}};
      auto it = lengths.find(name);
      if (it == lengths.end()) return std::nullopt;
      return it->second;
    });
    // fresh() does not empty logLines, so a test that calls it again goes on counting from the
    // earlier lines.
    soundSystem().setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override { soundSystem().reset(); }

  // The pointer is not checked, so this is for tests that stay on the silent backend.
  zk::SilentBackend& silent() { return *soundSystem().silentBackend(); }

  Node::Ptr scene;
  std::vector<std::string> logLines;
};

// The first pass takes t seconds and each later one t - l. For 8.322 and 2.0 the calls fall at
// 8.322, 14.644 and 20.966, so three fit in 21 s. With 0.894 they fall at 8.322 and 15.75, the
// next at 23.178 being too late. With 13.395 and 0.817 the second would come at 25.973, so one
// call is left.
TEST_F(SoundTest, LoopSectionCallbackFiresOnEveryPass) {
  struct Case {
    double t, l, run;
    int calls;
  };
  // An arbitrary seek target, the washer's and the dryer's loop sections over a 20 s run.
  for (auto c : {Case{8.322, 2.0, 21.0, 3}, Case{8.322, 0.894, 20.0, 2}, Case{13.395, 0.817, 20.0, 1}}) {
    SCOPED_TRACE(c.t);
    fresh();
    SoundHandle h = soundEffect.call("playEffectsfx26116097");
    int calls = 0;
    // The false at the end keeps the entry after a call, and the seek back to c.l puts the
    // position before c.t again, which arms it for the next pass.
    sound.setTimeCallback(h, c.t, [&] { ++calls; sound.setCurrentTime(h, c.l); }, false);
    engine().advance(c.run);
    EXPECT_EQ(calls, c.calls);
    EXPECT_TRUE(sound.isPlaying(h));  // never reaches its tail
    sound.stopSound(h);
    EXPECT_FALSE(sound.isPlaying(h));
  }
}

// A callback time seldom falls on a tick. The part of the tick left after the jump must be played
// from the target, or a loop would drift a little on every pass.
TEST_F(SoundTest, JumpBackKeepsTheTimeOfTheStep) {
  SoundHandle h = soundEffect.playEffect("sfx26116097");
  sound.setTimeCallback(h, 8.322, [&] { sound.setCurrentTime(h, 2.0); }, false);
  engine().advance(8.4);
  // The 0.078 s after the jump within the run are played from the new place.
  EXPECT_NEAR(sound.currentTime(h), 2.0 + (8.4 - 8.322), 1e-6);
  // At clock 18.4 two jumps have happened, at 8.322 and 14.644, the loop being 6.322 s long. The
  // position is therefore 2.0 + 3.756 = 5.756.
  engine().advance(10.0);
  EXPECT_NEAR(sound.currentTime(h), 2.0 + (18.4 - 8.322 - 6.322), 1e-6);
}

TEST_F(SoundTest, ClearingTheTableEntryStopsTheJumpsAndTheTailPlaysOut) {
  // Stopping with the tail: jump to T, then clear the entry. Without the clear, the jump back
  // would still happen.
  for (bool clear : {true, false}) {
    SCOPED_TRACE(clear);
    fresh();
    SoundHandle h = soundEffect.playEffect("sfx26102011");  // 6 s
    int calls = 0;
    sound.setTimeCallback(h, 4.147, [&] { ++calls; sound.setCurrentTime(h, 1.147); }, false);
    engine().advance(2.0);
    // The seek lands exactly on the callback's time. That counts as reaching it, not as skipping
    // it: with the entry still in the table the callback fires and jumps to 1.147.
    sound.setCurrentTime(h, 4.147);
    if (clear) {
      // The table is keyed by the handle's text, and erasing that key drops the sound's callbacks
      // while the sound itself plays on.
      EXPECT_EQ(sound.voiceCallbackTable.erase(h.text()), 1u);
    }
    // From 4.147 the tail lasts 1.853 s. This stops 0.1 s short of the end, and the 0.2 s below go
    // past it. In the uncleared case the sound is by then only near 3.1, so it still plays after
    // its one jump.
    engine().advance(6.0 - 4.147 - 0.1);
    EXPECT_TRUE(sound.isPlaying(h));
    engine().advance(0.2);
    EXPECT_EQ(calls, clear ? 0 : 1);
    EXPECT_EQ(sound.isPlaying(h), !clear);
  }
}

// A callback fires when playback runs through its time, not when a seek leaps over it. Jumping
// from 0 to 6.0 passes 5.0 silently; going back to 4.5 and playing 1 s crosses it once, and the
// following second, from 5.5 to 6.5, does not.
TEST_F(SoundTest, SeekOverACallbackDoesNotFireItButASeekBackRearmsIt) {
  SoundHandle h = soundEffect.playEffect("sfx26116097");
  int calls = 0;
  sound.setTimeCallback(h, 5.0, [&] { ++calls; }, false);
  sound.setCurrentTime(h, 6.0);
  engine().advance(1.0);
  EXPECT_EQ(calls, 0);
  sound.setCurrentTime(h, 4.5);
  engine().advance(1.0);
  EXPECT_EQ(calls, 1);
  engine().advance(1.0);
  EXPECT_EQ(calls, 1);  // one pass, one call
}

TEST_F(SoundTest, OnceCallbackIsDroppedAfterItsCall) {
  SoundHandle h = soundEffect.playEffect("sfx26116097");
  int calls = 0;
  // The callback seeks back to 0.5, so playback crosses 1.0 again half a second later. A second
  // call is avoided only because the true at the end removes the entry.
  sound.setTimeCallback(h, 1.0, [&] { ++calls; sound.setCurrentTime(h, 0.5); }, true);
  engine().advance(3.0);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sound.voiceCallbackTable.contains(h.text()));
}

TEST_F(SoundTest, CallbackOfAStoppedSoundNeverActsOnALaterOne) {
  SoundHandle first = soundEffect.playEffect("sfx26116097");
  int calls = 0;
  sound.setTimeCallback(first, 1.0, [&] { ++calls; }, false);
  engine().advance(0.5);
  sound.stopSound(first);  // the entry is not cleared by the caller
  // The same sound is played again and runs past 1.0 s, the time of the old callback. Entries
  // belong to a handle, not to a sound name, so the new playback must not set it off, and the
  // leftover entry must be gone by the end.
  SoundHandle second = soundEffect.playEffect("sfx26116097");
  engine().advance(2.0);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(sound.voiceCallbackTable.contains(first.text()));
  EXPECT_TRUE(sound.isPlaying(second));
}

// The owner has three states here. Before it is in the tree the callback is held back without
// being lost; while it is in the tree the callback fires; once it has left, the entry is removed
// and adding the node again does not bring it back.
TEST_F(SoundTest, CallbackTiedToANodeStopsWhenTheNodeLeavesTheTree) {
  SoundHandle h = soundEffect.playEffect("sfx26116097");
  auto owner = Node::create();  // not in the tree yet: waits
  int calls = 0;
  sound.setTimeCallback(h, 0.5, [&] { ++calls; sound.setCurrentTime(h, 0.0); }, false, owner.get());
  engine().advance(0.6);
  EXPECT_EQ(calls, 0);
  scene->addChild(owner);
  sound.setCurrentTime(h, 0.0);
  engine().advance(0.6);
  EXPECT_EQ(calls, 1);
  owner->removeFromParent();
  // The last call sought to 0.0 at 0.5 s, so the position runs from about 0.1 to 0.7 here. It
  // crosses 0.5 while the owner is out of the tree, and calls must stay at 1.
  engine().advance(0.6);
  scene->addChild(owner);  // it left once: its callback is gone for good
  engine().advance(1.2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(sound.voiceCallbackTable.contains(h.text()));
}

// Callbacks change the set of sounds and callbacks while that set is being worked through. Two
// entries share the time 1.0: one starts a sound, the other stops its own. Both must take effect,
// and the entry at 1.5 must die with its sound.
TEST_F(SoundTest, CallbacksMayStopTheirSoundOrStartOthers) {
  SoundHandle h = soundEffect.playEffect("sfx26116097");
  SoundHandle started;
  sound.setTimeCallback(h, 1.0, [&] { started = soundEffect.playEffect("sfx26108005"); }, false);
  sound.setTimeCallback(h, 1.0, [&] { sound.stopSound(h); }, false);
  sound.setTimeCallback(h, 1.5, [&] { ADD_FAILURE() << "fired after its sound stopped"; }, false);
  engine().advance(2.0);
  EXPECT_FALSE(sound.isPlaying(h));
  ASSERT_TRUE(started.valid());
  EXPECT_TRUE(sound.isPlaying(started));
  // The new sound began at about clock 1.0 and is read at 2.0. The tolerance of two ticks leaves
  // room for it to start on the tick of the callback.
  EXPECT_NEAR(sound.currentTime(started), 1.0, 2 * kStep);
}

TEST_F(SoundTest, FadesReachTheirVolumeAtTheirTimeNotBefore) {
  SoundHandle h = soundEffect.playEffect("sfx26116097");
  engine().advance(1.0);
  sound.voiceFadeTo(h, 0.2, 0.5);
  engine().advance(0.5 - kStep);
  double v = *soundSystem().volume(h);
  EXPECT_GT(v, 0.2 + 1e-6);
  // The fade is linear in time: from 1.0 to 0.2 is a drop of 0.8 over 0.5 s, so halfway through,
  // at 0.25 s, the volume would be 0.6. One tick before the end it must still be above the target.
  EXPECT_NEAR(v, 1.0 - 0.8 * (0.5 - kStep) / 0.5, 1e-6);
  engine().step();
  // Compared exactly: the end of a fade sets the target itself, not the sum of many small steps,
  // and it stays there.
  EXPECT_DOUBLE_EQ(*soundSystem().volume(h), 0.2);
  engine().advance(1.0);
  EXPECT_DOUBLE_EQ(*soundSystem().volume(h), 0.2);

  // Fade-out: playing until its end, then stopped and gone from the output.
  sound.voiceFadeOut(h, 0.3);
  engine().advance(0.3 - kStep);
  EXPECT_TRUE(sound.isPlaying(h));
  EXPECT_NE(silent().find(h.id()), nullptr);
  engine().step();
  EXPECT_FALSE(sound.isPlaying(h));
  EXPECT_EQ(silent().find(h.id()), nullptr);
}

// The stop at the end of a fade-out belongs to that fade. When another fade takes over halfway,
// the stop must be cancelled with it; the 2 s below run well past the moment when the first fade
// would have ended.
TEST_F(SoundTest, ANewFadeReplacesAFadeOut) {
  SoundHandle h = soundEffect.playEffect("sfx26116097");
  sound.voiceFadeOut(h, 1.0);
  engine().advance(0.5);
  sound.voiceFadeTo(h, 1.0, 0.5);  // from the 0.5 reached so far
  EXPECT_NEAR(*soundSystem().volume(h), 0.5, 1e-6);
  engine().advance(2.0);
  EXPECT_TRUE(sound.isPlaying(h));
  EXPECT_DOUBLE_EQ(*soundSystem().volume(h), 1.0);
}

// Four kinds of dead handle are tried: played out, stopped, never known, and default-constructed.
// Scripts may keep handles long after their sound is gone, so calls on them must neither fail nor
// reach a neighbour. The bystander plays the same sound as the stopped one, and its odd volume of
// 0.7 shows up any stray change.
TEST_F(SoundTest, DeadHandlesIgnoreEveryCall) {
  SoundHandle ended = soundEffect.playEffect("sfx26109015");  // 0.5 s
  SoundHandle stopped = soundEffect.playEffect("sfx26116097");
  SoundHandle unknown = soundEffect.playEffect("sfx99999999");
  engine().advance(1.0);
  sound.stopSound(stopped);
  SoundHandle bystander = soundEffect.playEffect("sfx26116097");
  // A fade of 0 seconds sets the volume at once.
  sound.voiceFadeTo(bystander, 0.7, 0);
  engine().advance(0.5);

  using Call = std::function<void(SoundHandle)>;
  const std::vector<std::pair<const char*, Call>> calls = {
      {"stopSound", [](SoundHandle h) { sound.stopSound(h); }},
      {"voiceFadeOut", [](SoundHandle h) { sound.voiceFadeOut(h, 0); }},
      {"voiceFadeTo", [](SoundHandle h) { sound.voiceFadeTo(h, 0.1, 0); }},
      {"setVolume", [](SoundHandle h) { sound.setVolume(h, 0.1); }},
      {"setCurrentTime", [](SoundHandle h) { sound.setCurrentTime(h, 0.1); }},
      {"setTimeCallback", [](SoundHandle h) { sound.setTimeCallback(h, 0.0, [] { ADD_FAILURE(); }, false); }},
      {"setEffect", [](SoundHandle h) { sound.setEffect(h, {5000, 0}, 10, 20); }},
      {"stopMultipleMusic", [](SoundHandle h) { sound.stopMultipleMusic({h}); }},
  };
  for (SoundHandle dead : {ended, stopped, unknown, SoundHandle{}}) {
    for (auto& [name, call] : calls) {
      SCOPED_TRACE(std::string(name) + " on " + dead.text());
      call(dead);
      engine().step();
      EXPECT_FALSE(sound.isPlaying(dead));
      EXPECT_FALSE(sound.voiceCallbackTable.contains(dead.text()));
      EXPECT_TRUE(sound.isPlaying(bystander));
      EXPECT_DOUBLE_EQ(*soundSystem().gain(bystander), 0.7);
    }
  }
  // The bystander alone is left, so none of the calls on dead handles created a voice.
  EXPECT_EQ(silent().voices().size(), 1u);
}

// Ten handles are noted: five effects, one unknown sound, two music tracks, then one after a sound
// reset and one after an engine reset. Numbering must go on through both resets, because a handle
// kept from before could otherwise point at a new sound.
TEST_F(SoundTest, HandlesAreUniqueForTheWholeRun) {
  std::set<uint64_t> ids;
  std::set<std::string> texts;
  auto note = [&](SoundHandle h) {
    EXPECT_TRUE(h.valid());
    ids.insert(h.id());
    texts.insert(h.text());
  };
  for (int i = 0; i < 5; ++i) note(soundEffect.playEffect("sfx26108005"));
  note(soundEffect.playEffect("sfx00000000"));  // unknown: dead, but a handle of its own
  for (auto h : sound.playMultipleMusic({"music/bgm26107001.mp3", "music/bgm26107002.mp3"})) note(h);
  soundSystem().reset();
  note(soundEffect.playEffect("sfx26108005"));
  engine().reset();
  engine().runScene(Node::create());
  note(soundEffect.playEffect("sfx26108005"));
  EXPECT_EQ(ids.size(), 10u);
  EXPECT_EQ(texts.size(), 10u);
  EXPECT_EQ(SoundHandle(17).text(), "snd:17");
}

TEST_F(SoundTest, AnEngineResetEndsTheSoundsOfTheOldClock) {
  SoundHandle h = soundEffect.playEffect("sfx26116097");
  sound.setTimeCallback(h, 0.5, [] { ADD_FAILURE(); }, false);
  // The sound system is not reset here. It has to notice by itself that the clock was replaced,
  // end the old sound and drop its callback, whose time the new clock passes below.
  engine().reset();
  engine().runScene(Node::create());
  EXPECT_FALSE(sound.isPlaying(h));
  SoundHandle next = soundEffect.playEffect("sfx26108005");
  engine().advance(1.0);
  EXPECT_TRUE(sound.isPlaying(next));
  EXPECT_EQ(soundSystem().liveCount(), 1u);
}

TEST_F(SoundTest, EffectsEndAtTheirLengthAndMusicLoops) {
  SoundHandle fx = soundEffect.playEffect("sfx26108005");  // 3 s
  auto music = sound.playMultipleMusic({"music/bgm26107001.mp3"});
  ASSERT_EQ(music.size(), 1u);
  engine().advance(3.0 - kStep);
  EXPECT_TRUE(sound.isPlaying(fx));
  EXPECT_NEAR(sound.currentTime(fx), 3.0 - kStep, 1e-9);
  engine().step();
  EXPECT_FALSE(sound.isPlaying(fx));
  // A sound that has ended reports position 0, not its length.
  EXPECT_EQ(sound.currentTime(fx), 0.0);

  int passes = 0;
  sound.setTimeCallback(music[0], 10.0, [&] { ++passes; }, false);
  // The track started at clock 0, so at clock 31 its position is 31 - 30 = 1. The callback fires
  // at clock 10 and, because the loop brings the position back below 10.0, again at clock 40.
  engine().advance(28.0);  // clock 31 s: one loop of the 30 s track
  EXPECT_TRUE(sound.isPlaying(music[0]));
  EXPECT_NEAR(sound.currentTime(music[0]), 1.0, 1e-6);
  engine().advance(10.0);
  EXPECT_EQ(passes, 2);
}

// A function exists when its name is exactly "playEffect", "sfx" and eight digits, with case
// significant. Whether the sound is known plays no part: the all-zero id has a function and yields
// a valid handle although it has no length.
TEST_F(SoundTest, PlayFunctionsExistOnlyForEightDigitIds) {
  struct Case {
    const char* function;
    bool exists;
  };
  for (auto c : {Case{"playEffectsfx26108005", true}, Case{"playEffectsfx00000000", true},
                 Case{"playEffectsfx2610800", false}, Case{"playEffectsfx261080051", false},
                 Case{"playEffectsfx2610800a", false}, Case{"playEffectSFX26108005", false},
                 Case{"playeffectsfx26108005", false}, Case{"playEffect26108005xyz", false},
                 Case{"playEffectsfx-2610800", false}, Case{"playEffect", false}, Case{"", false}}) {
    SCOPED_TRACE(c.function);
    EXPECT_EQ(soundEffect.has(c.function), c.exists);
    // Counted after has(), so the one extra line expected below comes from call() alone.
    size_t logged = logLines.size();
    SoundHandle h = soundEffect.call(c.function);
    EXPECT_EQ(h.valid(), c.exists);
    if (!c.exists) {
      EXPECT_EQ(logLines.size(), logged + 1);
    }
  }
  SoundHandle h = soundEffect.call("playEffectsfx26108005");
  EXPECT_TRUE(sound.isPlaying(h));
  EXPECT_EQ(soundSystem().length(h), 3.0);
  EXPECT_EQ(zk::SoundEffectApi::soundIdOf("playEffectsfx26108005"), "sfx26108005");
}

TEST_F(SoundTest, DurationsComeFromTheManifestAndUnknownSoundsAreLoggedOnce) {
  EXPECT_DOUBLE_EQ(soundEffect.soundDuration("sfx26116097"), 20.0);
  EXPECT_DOUBLE_EQ(soundEffect.soundDuration("sfx12345678"), 0.0);
  SoundHandle a = soundEffect.playEffect("sfx12345678");
  SoundHandle b = soundEffect.playEffect("sfx12345678");
  SoundHandle zero = soundEffect.playEffect("sfxZero");
  EXPECT_FALSE(sound.isPlaying(a));
  EXPECT_FALSE(sound.isPlaying(b));
  EXPECT_FALSE(sound.isPlaying(zero));
  // The query and both plays of the unknown id share one line, and sfxZero, which cannot play with
  // length 0, accounts for the other.
  ASSERT_EQ(logLines.size(), 2u);
  EXPECT_NE(logLines[0].find("sfx12345678"), std::string::npos);
}

// Layered tracks stay in step because they start on the same tick, which is why the two positions
// are compared exactly. They start at volume 0, and the caller raises the layers it wants to be
// heard.
TEST_F(SoundTest, MusicTracksStartTogetherSilentAndStopTogether) {
  engine().advance(0.5);
  auto tracks = sound.playMultipleMusic({"music/bgm26107001.mp3", "music/bgm26107002.mp3"});
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_NE(tracks[0], tracks[1]);
  EXPECT_DOUBLE_EQ(*soundSystem().volume(tracks[0]), 0.0);
  sound.voiceFadeTo(tracks[0], 1, 0);  // the main layer's "full volume at once"
  EXPECT_DOUBLE_EQ(*soundSystem().volume(tracks[0]), 1.0);
  engine().advance(7.25);
  EXPECT_NEAR(sound.currentTime(tracks[0]), 7.25, 1e-6);
  EXPECT_DOUBLE_EQ(sound.currentTime(tracks[0]), sound.currentTime(tracks[1]));
  ASSERT_EQ(silent().voices().size(), 2u);
  EXPECT_EQ(silent().voices()[0].kind, SoundKind::Music);
  sound.stopMultipleMusic(tracks);
  engine().step();
  EXPECT_FALSE(sound.isPlaying(tracks[0]));
  EXPECT_FALSE(sound.isPlaying(tracks[1]));
  EXPECT_TRUE(silent().voices().empty());
}

// Gain is full up to the inner radius, zero from the outer one, and linear between. At distance
// 1068 it is (1424 - 1068) / (1424 - 712) = 0.5, multiplied by the sound's own volume of 0.8 to
// give 0.4. Out of range the voice stays in the backend with gain 0, so it can be heard again when
// the listener moves.
TEST_F(SoundTest, PositionalEffectsFadeWithDistanceFromTheListener) {
  // The common pair for a 1024-wide screen: inner 512 + 200, outer 1024 + 400.
  const double inner = 712, outer = 1424;
  struct Case {
    float sourceX;
    double gain;
  };
  for (auto c : {Case{1000, 1.0}, Case{1000 + 712, 1.0}, Case{1000 - 712, 1.0}, Case{1000 + 1068, 0.5},
                 Case{1000 - 1424, 0.0}, Case{1000 + 5000, 0.0}}) {
    SCOPED_TRACE(c.sourceX);
    SoundHandle h = soundEffect.playEffect("sfx26108005");
    sound.voiceFadeTo(h, 0.8, 0);
    sound.setEffect(h, {c.sourceX, 0}, inner, outer);
    sound.setSoundAreaCenter({1000, 0});  // set after the effect, as the fixtures do
    engine().step();
    EXPECT_NEAR(*soundSystem().gain(h), 0.8 * c.gain, 1e-6);
    ASSERT_NE(silent().find(h.id()), nullptr);
    EXPECT_NEAR(silent().find(h.id())->gain, 0.8 * c.gain, 1e-6);
    auto p = soundSystem().positional(h);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->source.x, c.sourceX);
    EXPECT_EQ(p->outer, outer);
    sound.stopSound(h);
  }
  // The advertising screen passes its y too: plain distance in the plane.
  SoundHandle h = soundEffect.playEffect("sfx26108005");
  sound.setEffect(h, {300, 400}, 100, 900);
  sound.setSoundAreaCenter({0, 0});
  // The distance is sqrt(300² + 400²) = 500 and (900 - 500) / (900 - 100) = 0.5. No tick runs
  // between the setters and this read, so the gain has to follow the current centre at once.
  EXPECT_NEAR(*soundSystem().gain(h), 0.5, 1e-6);
}

TEST(SoundMixer, FollowsTheTimelinePositionSeeksAndGain) {
  zk::Mixer mixer(48000, 2);
  auto src = zk::makeToneSource("sfx26116097", SoundKind::Effect, 20.0);
  zk::Mixer::Voice v{.id = 7, .kind = SoundKind::Effect, .position = 0, .length = 20, .gain = 1, .seekSerial = 0,
                     .source = src};
  std::vector<float> buf(4800 * 2);
  auto rms = [&] {
    double s = 0;
    for (float x : buf) s += double(x) * x;
    return std::sqrt(s / double(buf.size()));
  };
  mixer.submit({v});
  mixer.mix(buf.data(), 4800);
  EXPECT_GT(rms(), 0.01);
  EXPECT_NEAR(*mixer.cursor(7), 0.1, 1e-6);

  // Close to the timeline: the cursor runs on without a jump.
  v.position = 0.2;
  // The cursor is at 0.1 and the timeline at 0.2. A gap of that size is tolerated, since jumping
  // for it would be heard as a click.
  mixer.submit({v});
  mixer.mix(buf.data(), 480);
  EXPECT_NEAR(*mixer.cursor(7), 0.11, 1e-6);
  // Far from it, or after a seek, it joins the timeline.
  v.position = 5.0;
  mixer.submit({v});
  mixer.mix(buf.data(), 480);
  EXPECT_NEAR(*mixer.cursor(7), 5.01, 1e-6);
  v.position = 5.05;
  // The cursor is at 5.01, so the gap of 0.04 alone would be ignored. The changed seekSerial is
  // what tells a real seek from ordinary lag and forces the jump.
  v.seekSerial = 1;
  mixer.submit({v});
  mixer.mix(buf.data(), 480);
  EXPECT_NEAR(*mixer.cursor(7), 5.06, 1e-6);

  // Silent at gain 0 once the short ramp is over; dropped when the timeline drops it.
  v.gain = 0;
  mixer.submit({v});
  mixer.mix(buf.data(), 4800);
  // The first buffer still holds the ramp down from the old gain; the second overwrites it and
  // must be exactly zero.
  mixer.mix(buf.data(), 4800);
  EXPECT_EQ(rms(), 0.0);
  mixer.submit({});
  mixer.mix(buf.data(), 4800);
  EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST(SoundMixer, PlaceholderTonesLastTheManifestLength) {
  auto fx = zk::makeToneSource("sfx26108005", SoundKind::Effect, 3.0);
  auto peak = [](const zk::SoundSource& s, double from, double to) {
    float p = 0;
    for (double t = from; t < to; t += 1.0 / 8000) p = std::max(p, std::abs(s.sampleAt(t)));
    return p;
  };
  EXPECT_GT(peak(*fx, 0.0, 0.5), 0.05f);
  // The range stops at 2.98, so nothing is demanded of the last 20 ms, while from 3.0 on the
  // samples must be exactly zero.
  EXPECT_GT(peak(*fx, 2.5, 2.98), 0.01f);
  EXPECT_EQ(peak(*fx, 3.0, 4.0), 0.0f);
  auto music = zk::makeToneSource("music/bgm26107001.mp3", SoundKind::Music, 30.0);
  EXPECT_GT(peak(*music, 10.0, 10.5), 0.02f);
  EXPECT_LT(peak(*music, 0.0, 30.0), 0.5f);  // soft
}

// A WAV file on the search paths replaces the placeholder.
TEST(SoundMixer, WavFilesAreDecodedToMonoSamples) {
  namespace fs = std::filesystem;
  // The process id keeps test programs running side by side out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("lavira_sound_" + std::to_string(::getpid()));
  fs::create_directories(root / "sound");
  {
    // 8 kHz, 16-bit stereo, 0.1 s: left 0.5, right 0.25.
    std::ofstream f(root / "sound" / "sfx12345678.wav", std::ios::binary);
    auto u32 = [&](uint32_t x) { f.write(reinterpret_cast<const char*>(&x), 4); };
    auto u16 = [&](uint16_t x) { f.write(reinterpret_cast<const char*>(&x), 2); };
    // One frame is two channels of two bytes, so 800 frames make 3200 data bytes and the RIFF size
    // field holds 3236.
    const uint32_t frames = 800, dataBytes = frames * 4;
    f.write("RIFF", 4); u32(36 + dataBytes); f.write("WAVE", 4);
    f.write("fmt ", 4); u32(16); u16(1); u16(2); u32(8000); u32(8000 * 4); u16(4); u16(16);
    f.write("data", 4); u32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) { u16(16384); u16(8192); }
  }
  eng::files().setRoot(root.string());
  auto src = zk::SdlAudioBackend::loadWav("sfx12345678", SoundKind::Effect);
  auto none = zk::SdlAudioBackend::loadWav("sfx87654321", SoundKind::Effect);
  // Search paths and files are put back before the first ASSERT, which would leave the test early.
  // The samples are read after the file is gone, so the source must hold them itself.
  eng::files().reset();
  fs::remove_all(root);
  ASSERT_TRUE(src);
  EXPECT_FALSE(none);
  // 16384 and 8192 out of 32768 are 0.5 and 0.25; mono is their average, 0.375. At 0.2 s the 0.1 s
  // recording is over and gives silence.
  EXPECT_NEAR(src->sampleAt(0.05), 0.375, 0.01);
  EXPECT_EQ(src->sampleAt(0.2), 0.0f);
}

class SdlAudioTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    const char* d = std::getenv("SDL_AUDIODRIVER");
    // Copied, because a later setenv may invalidate the pointer from getenv. hadDriver keeps an
    // unset variable apart from one set to an empty string.
    savedDriver = d ? d : "";
    hadDriver = d != nullptr;
  }
  void TearDown() override {
    SoundTest::TearDown();
    if (hadDriver) setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
  }
  std::string savedDriver;
  bool hadDriver = false;
};

TEST_F(SdlAudioTest, NoDeviceFallsBackToSilence) {
  // SDL picks its audio driver when the subsystem starts, so it is shut down first to make the
  // changed variable count.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(soundSystem().useSdlAudio());
  EXPECT_STREQ(soundSystem().backend().name(), "silent");
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_NE(logLines[0].find("silent"), std::string::npos);
  // Play goes on.
  SoundHandle h = soundEffect.playEffect("sfx26108005");
  engine().advance(1.0);
  EXPECT_TRUE(sound.isPlaying(h));
}

TEST_F(SdlAudioTest, MixesOnTheAudioThreadWhileTheClockRuns) {
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(soundSystem().useSdlAudio()) << (logLines.empty() ? "" : logLines[0]);
  EXPECT_STREQ(soundSystem().backend().name(), "sdl");
  auto tracks = sound.playMultipleMusic({"music/bgm26107001.mp3"}, 1.0);
  SoundHandle h = soundEffect.playEffect("sfx26116097");
  // The loop makes the test thread seek again and again while the audio thread is mixing the same
  // sound.
  sound.setTimeCallback(h, 0.2, [&] { sound.setCurrentTime(h, 0.0); }, false);
  auto* sdl = dynamic_cast<zk::SdlAudioBackend*>(&soundSystem().backend());
  ASSERT_NE(sdl, nullptr);
  // The audio thread needs real time, which the engine clock does not provide, hence the delay.
  // The limit of 200 rounds ends the wait if the device never asks for data.
  for (int i = 0; i < 200 && sdl->framesMixed() < 4096; ++i) {
    engine().step();
    SDL_Delay(2);
  }
  EXPECT_GE(sdl->framesMixed(), 4096u);
  sound.voiceFadeOut(h, 0.1);
  engine().advance(0.2);
  EXPECT_FALSE(sound.isPlaying(h));
  EXPECT_TRUE(sound.isPlaying(tracks[0]));
  soundSystem().setBackend(nullptr);  // closes the device, joining its thread
  EXPECT_STREQ(soundSystem().backend().name(), "silent");
}

}  // namespace
