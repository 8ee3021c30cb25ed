// What the three kitchen cupboards share: their size, the invisible "mask" over them (it takes
// no taps and refuses drops, so they reach the cupboard) and the counter above them.
#pragma once

#include <memory>

#include "app/lavira/node/S_normal.h"
#include "app/lavira/node/Surface.h"

namespace lavira {

class Cupboard : public surface::SurfaceNode {
 public:
  static constexpr int kMaskZ = 900;

  Cupboard(zk::EntryPtr info, surface::Surface surface, eng::Size size);

  std::shared_ptr<S_normal> _mask;

  // Takes the cupboard's size, then builds the mask.
  void loadOther() override;
  void loadMask();
  // Taps do nothing.
  void onTouchBegan2(float, float) override {}
  // The counter holding it; null (reported once) when it hangs on nothing.
  zk::StaticNode* counter();
  // Cupboards show nothing in the dump.
  zk::Json sceneState() const override { return zk::Json::object(); }

 private:
  eng::Size size_;
};

}  // namespace lavira
