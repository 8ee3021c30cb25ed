// S_wash_basin: the bathroom's wash basin. Its tap runs the water for 5 s; items left in the
// bowl bob; small items dropped on it go to the shelf, the bowl or the counter, everything else
// to the floor.
#pragma once

#include "app/lavira/node/S_baseSink.h"

namespace lavira {

class S_tap;

class S_wash_basin : public S_baseSink {
 public:
  static constexpr const char* kPicture = "floor2/static/washbasin/master.png";
  static constexpr float kMaxW = 60, kMaxH = 180;

  explicit S_wash_basin(zk::EntryPtr info);

  void loadOther() override;
  void initData() override;
  // A tap inside its tap's box (the tap is drawn behind the basin) goes to the tap.
  void onTouchBegan2(float x, float y) override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  void nodeTouchBegan(zk::DynamicNode* node) override;

 protected:
  bool bobs(const zk::DynamicNode& item) const override { return item._isFloat; }

 private:
  S_tap* tap() const;
};

}  // namespace lavira
