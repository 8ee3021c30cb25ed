// S_sound: tag 1 is the window-sill speaker, the house's music switch kept in the stored number
// "LVR_SOUND_STATUS"; tag 2 is the wind-up music box, which asks the main layer for another
// track and rests while track 2 plays. Either pulses and sends up notes while on.
#pragma once

#include <array>

#include "engine/action.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "zk/static_node.h"

namespace lavira {

class S_sound : public zk::StaticNode {
 public:
  static constexpr const char* kPicture = "floor2/dynamic/window/sound.png";
  static constexpr const char* kHorn = "floor2/dynamic/window/horn.png";
  static constexpr const char* kBarFrames = "nursery/dynamic/sound/bar/";
  static constexpr const char* kNotes = "yueqilz";
  static constexpr double kFadeSeconds = 0.5;
  static constexpr double kPulseStep = 0.2;

  explicit S_sound(zk::EntryPtr info);

  void onRender() override;
  void loadOther() override;
  void initData() override;
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject*) override { return zk::DropAnswer::Refused; }
  zk::Json sceneState() const override;

  void openSound(bool notChange = false);
  void stopSound(bool noChange = false);
  void stopSoundAction();
  void controlVoice(bool isOpen);
  void changeStatus(int status);
  void loadParticle();
  void startBarAction();
  void stopBarAction();

  bool isSpeaker() const { return _tag == 1; }

  bool _ignoreDustbin = true;
  bool _canTouch = true;
  bool _isSing = false;
  eng::Sprite::Ptr _bar;  // music box only
  eng::ActionHandle _soundAct;
  eng::ActionHandle _barAct;
  std::array<eng::ParticleSystem::Ptr, 3> _particles;
};

}  // namespace lavira
