// The window-sill speaker switches the house's music and keeps the choice in the stored number;
// the music box asks the main layer for another track and leaves the volume alone. Driven with
// taps on the virtual clock.
#include <gtest/gtest.h>

#include <optional>

#include "app/lavira/node/S_sound.h"
#include "container_fixture.h"

namespace {

using eng::Vec2;
using lavira::S_sound;

class SpeakerTest : public containers::ContainerTest {
 protected:
  static constexpr float kSillX = 1470;
  S_sound* openSpeaker() {
    auto found = all<S_sound>();
    if (found.empty()) openAround<S_sound>(2, kSillX);
    found = all<S_sound>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  static void tap(zk::SceneObject* o) {
    const Vec2 at = o->getInteractiveBox().center();
    eng::touches().began(7, at);
    eng::touches().ended(7, at);
    eng::engine().step();
  }
  static std::optional<double> stored() { return zk::ST.getNumber("LVR_SOUND_STATUS"); }
  static double music() {
    auto* m = main();
    if (!m || m->_musicTable.empty()) return -1;
    return zk::soundSystem().volume(m->_musicTable[0]).value_or(-1);
  }
  static bool notesFlying(const S_sound& s) {
    for (auto& p : s._particles)
      if (!p || !p->isActive()) return false;
    return true;
  }
  // A music box built on the floor the way the house builds objects.
  S_sound* makeMusicBox(int tag = 2) {
    auto e = zk::LayoutEntry::make("S_sound", {{"tag", tag}, {"position", {1400, 300}}});
    auto obj = zk::OrviTool.loadUI(e, root());
    return dynamic_cast<S_sound*>(obj.get());
  }
};

TEST_F(SpeakerTest, FirstRunIsOnAndSwitchingOffFadesTheMusicAndSticksAcrossEntries) {
  ASSERT_FALSE(stored());
  S_sound* speaker = openSpeaker();
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(speaker->_status, 2);
  EXPECT_EQ(stored(), 2.0);
  EXPECT_EQ(main()->_bgmStatus, 2);
  EXPECT_DOUBLE_EQ(music(), 1);
  EXPECT_TRUE(notesFlying(*speaker));
  EXPECT_EQ(speaker->sceneState(), (zk::Json{{"status", 2}, {"music", 1.0}}));
  EXPECT_EQ(main()->_radio.lock().get(), speaker);

  tap(speaker);
  EXPECT_EQ(speaker->_status, 1);
  EXPECT_EQ(stored(), 1.0);
  EXPECT_EQ(main()->_bgmStatus, 1);
  EXPECT_EQ(speaker->_myInfo->params.integer("status"), 1);
  EXPECT_FLOAT_EQ(speaker->scaleX(), speaker->_size);
  for (auto& p : speaker->_particles) EXPECT_FALSE(p->isActive());
  const double t0 = eng::engine().now();
  advanceTo(t0 + 0.25);
  EXPECT_NEAR(music(), 0.5, 0.04);
  advanceTo(t0 + 0.5);
  EXPECT_DOUBLE_EQ(music(), 0);
  advance(1);
  EXPECT_DOUBLE_EQ(music(), 0);  // silent, still playing
  EXPECT_TRUE(zk::sound.isPlaying(main()->_musicTable[0]));

  // Entering the house again: the speaker is off and the music stays silent.
  openAt(2, kSillX);
  speaker = openSpeaker();
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(speaker->_status, 1);
  EXPECT_EQ(stored(), 1.0);
  EXPECT_EQ(main()->_bgmStatus, 1);
  EXPECT_DOUBLE_EQ(music(), 0);
  EXPECT_FALSE(notesFlying(*speaker));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SpeakerTest, StoredNumberWinsOverTheEntryAndASecondTapReversesTheFadeAtOnce) {
  zk::ST.setNumber("LVR_SOUND_STATUS", 1);
  // The layout's speaker entry says status 2.
  S_sound* speaker = openSpeaker();
  ASSERT_NE(speaker, nullptr);
  ASSERT_EQ(speaker->_myInfo->params.integer("status", 0), 1);  // written back as built
  EXPECT_EQ(speaker->_status, 1);
  EXPECT_DOUBLE_EQ(music(), 0);
  EXPECT_EQ(speaker->sceneState()["music"], 0.0);

  tap(speaker);  // on: up over 0.5 s
  EXPECT_EQ(stored(), 2.0);
  double t0 = eng::engine().now();
  advanceTo(t0 + 0.25);
  const double half = music();
  EXPECT_NEAR(half, 0.5, 0.04);
  tap(speaker);  // no busy flag: off at once, down from where it was
  EXPECT_EQ(speaker->_status, 1);
  EXPECT_EQ(stored(), 1.0);
  t0 = eng::engine().now();
  advanceTo(t0 + 0.25);
  EXPECT_LT(music(), half);
  EXPECT_GT(music(), 0);
  advanceTo(t0 + 0.5);
  EXPECT_DOUBLE_EQ(music(), 0);
  // While someone sings, switching on silences instead.
  speaker->_isSing = true;
  tap(speaker);
  EXPECT_EQ(speaker->_status, 2);
  advance(0.6);
  EXPECT_DOUBLE_EQ(music(), 0);
}

TEST_F(SpeakerTest, MusicBoxWritesNoStoredNumberFadesNothingAndRestsOnTrackTwo) {
  zk::ST.setNumber("LVR_SOUND_STATUS", 1);
  ASSERT_NE(openSpeaker(), nullptr);
  auto* m = main();
  ASSERT_DOUBLE_EQ(music(), 0);

  S_sound* box = makeMusicBox();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->_bar, nullptr);
  EXPECT_EQ(box->_status, 2);  // track 1: it plays
  EXPECT_EQ(box->_myInfo->params.integer("status"), 2);
  EXPECT_EQ(m->_radio.lock().get(), box);
  advance(3.0 / 13 + 0.01);
  EXPECT_EQ(box->_bar->picturePath(), "nursery/dynamic/sound/bar/4.png");

  // Without changeMultipleBgm a tap on the playing box does nothing.
  tap(box);
  EXPECT_EQ(box->_status, 2);
  // With it, every tap asks for another track; on track 2 the box rests.
  int changes = 0;
  m->changeMultipleBgm = [&] {
    ++changes;
    m->_nowMusicIndex = m->_nowMusicIndex == 2 ? 1 : 2;
  };
  tap(box);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(box->_status, 1);
  EXPECT_EQ(box->_bar->picturePath(), "nursery/dynamic/sound/bar/1.png");
  for (auto& p : box->_particles) EXPECT_FALSE(p->isActive());
  tap(box);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(box->_status, 2);
  EXPECT_TRUE(notesFlying(*box));
  advance(1);
  EXPECT_EQ(stored(), 1.0);
  EXPECT_EQ(m->_bgmStatus, 1);
  EXPECT_DOUBLE_EQ(music(), 0);

  // Built while track 2 plays, it rests.
  m->_nowMusicIndex = 2;
  S_sound* resting = makeMusicBox();
  ASSERT_NE(resting, nullptr);
  EXPECT_EQ(resting->_status, 1);
  EXPECT_EQ(resting->_myInfo->params.integer("status"), 1);
  m->changeMultipleBgm = nullptr;
  EXPECT_TRUE(errors.empty()) << errors.front();

  // A tag that is neither: one line, and it works as the music box.
  S_sound* odd = makeMusicBox(7);
  ASSERT_NE(odd, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("tag 7"), std::string::npos);
  EXPECT_NE(odd->_bar, nullptr);
  EXPECT_EQ(stored(), 1.0);
}

TEST_F(SpeakerTest, AnItemDroppedOnTheSpeakerIsNotTakenByIt) {
  S_sound* speaker = openSpeaker();
  ASSERT_NE(speaker, nullptr);
  zk::DynamicNode* item = makeItem("D_toy", 20, 20, {1300, 330});
  dropOn(item, speaker, {35, 20});
  EXPECT_NE(item->parent(), speaker);
  EXPECT_FALSE(savedOn(item, speaker));
  EXPECT_EQ(speaker->_status, 2);  // a drop is no tap
}

}  // namespace
