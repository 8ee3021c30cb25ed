// S_baseSink: a fixture with a tap that runs water for 5 s: a stream with a splash, two waves
// rising in the bowl, items in the water bobbing (and losing their dirt), cups filling, and a
// running-water sound whose ending plays when the water stops. The kind says where its pictures
// are (`WaterLook`), which items bob, and what happens besides at a start and a stop.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/sprite.h"
#include "zk/movable_node.h"
#include "zk/positional_sound.h"
#include "zk/static_node.h"

namespace lavira {

struct WaterLook {
  std::string streamFolder;  // frames 1-10
  eng::Vec2 streamAt;
  float streamScaleY = 1;
  std::string splashFolder;  // frames 1-7
  eng::Vec2 splashAt;
  std::string wavePicture;
  eng::Vec2 waveAt;
  std::array<int, 2> waveZ{};
  float waveX = 1;                      // horizontal scale of the waves
  std::optional<float> builtScaleY;     // vertical scale a new wave starts at; none: its _offY
  float fallenX = 1;                    // horizontal scale of a fallen wave
  bool fallenFlat = false;              // a fallen wave is flat (0 high), else back to its _offY
};

class S_baseSink : public zk::StaticNode {
 public:
  static constexpr const char* kWaterSound = "sfx26105023";
  static constexpr double kRunSeconds = 5, kTail = 4.9, kBobEvery = 1.2;
  static constexpr double kRise = 0.9, kSettle = 0.1, kFall = 0.6, kFrame = 0.1;
  static constexpr int kColorId = 4;

  S_baseSink(zk::EntryPtr info, WaterLook look);

  void waterFlowsOut();
  void stopWater();
  void loadWave();
  void nodeFloating();
  void stopFloat();
  // The four operations a sink takes from its base.
  void playWaterSound();
  void stopWaterSound();
  void cupFullWater();
  void nodeFloatingAct(int index, zk::DynamicNode* node);

  // The item taken out stops bobbing.
  void nodeTouchBegan(zk::DynamicNode* node) override;
  void onExitTransitionStart() override;
  void onDestructor() override;
  // {water, sound: seconds into the water effect or null}.
  zk::Json sceneState() const override;

  bool _isOpen = false;
  eng::ActionHandle _autoAct;
  eng::Sprite::Ptr _water, _waterFlower;
  std::vector<std::weak_ptr<eng::Sprite>> _waters;
  bool _openTag = false;
  int _colorId = kColorId;
  struct Wave {
    std::weak_ptr<eng::Sprite> node;
    float _offY;
    eng::ActionHandle act;
  };
  std::array<Wave, 2> _waves{{{{}, 0.5f, {}}, {{}, 0.2f, {}}}};
  eng::ActionHandle _floatAct;
  zk::PositionalSound _waterSound;

 protected:
  // The stream and splash pictures, hidden; call from onRender or loadOther.
  void loadWater();
  // Kind hooks.
  virtual bool bobs(const zk::DynamicNode& item) const = 0;
  virtual void onWaterStart() {}
  virtual void onWaterStop() {}
  virtual void onWaveFallen() {}
  // An item's bottom centre in this object's space (its box with children).
  eng::Vec2 bottomOf(const zk::SceneObject& item) const;

 private:
  void leave();
  WaterLook look_;
  eng::ActionHandle streamAct_, splashAct_;
};

}  // namespace lavira
