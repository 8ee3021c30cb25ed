// S_kitchen_sink: the kitchen's sink in its counter, on the sink base. Its tap runs the water
// for 5 s (items in the basin bob and get clean, a drop runs down the drain pipe below the
// counter); small items go onto its rim or into the basin, everything else to its counter.
#pragma once

#include <memory>

#include "app/lavira/node/S_baseSink.h"

namespace lavira {

class S_kitchen_tap;

class S_kitchen_sink : public S_baseSink {
 public:
  static constexpr float kWidth = 151, kHeight = 130;
  static constexpr size_t kMaxChildren = 13;
  static constexpr float kSpeed = 200;  // drain drop, units a second
  static constexpr double kDrainDelay = 2;
  static constexpr float kBobLow = -11, kBobHigh = 53;

  explicit S_kitchen_sink(zk::EntryPtr info);

  void onRender() override;
  void loadOther() override;
  void initData() override;
  void onEnterTransitionFinish() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  zk::Json sceneState() const override;

  void loadSewer();
  void drainage(int index, int num);
  int drainPasses() const { return passes_; }
  bool draining() const { return draining_; }

  std::weak_ptr<S_kitchen_tap> _tap;
  eng::Sprite::Ptr _drainageWater;
  bool _drainageOver = false;

 protected:
  bool bobs(const zk::DynamicNode& item) const override;
  void onWaterStart() override;
  void onWaterStop() override;
  void onWaveFallen() override { _drainageOver = true; }

 private:
  eng::ActionHandle drainAct_;
  int passes_ = 0;
  bool draining_ = false;
};

}  // namespace lavira
