// S_shower: the shower head over the bathtub. A tap toggles the spray (saved as `status`: 1 off,
// 2 spraying): drops fall inside the tub, pets in the tub are washed, the water sounds.
#pragma once

#include <memory>

#include "engine/particles.h"
#include "zk/positional_sound.h"
#include "zk/static_node.h"

namespace lavira {

class S_shower : public zk::StaticNode {
 public:
  static constexpr const char* kPicture = "floor2/static/bathtub/shower.png";
  static constexpr const char* kSpray = "pentou";
  static constexpr eng::Vec2 kSprayAt{104.2f, 321.9f};  // on the bathtub
  static constexpr double kSprayFade = 0.2;
  static constexpr const char* kWaterSound = "sfx26108005";

  explicit S_shower(zk::EntryPtr info);

  void initData() override;
  void onExitTransitionStart() override;
  void onDestructor() override;
  void onTouchBegan2(float x, float y) override;
  zk::Json sceneState() const override { return {{"status", _status}}; }

  void touchEvent();
  void createWaterParticle();
  void stopWaterParticle();
  void playWaterSound();
  void stopWaterSound();
  bool spraying() const { return !_showerParti.expired(); }

  bool _isTouch = false;
  std::weak_ptr<eng::ParticleSystem> _showerParti;
  zk::PositionalSound _waterSound;

 private:
  void leave();
};

}  // namespace lavira
