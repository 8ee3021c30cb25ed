// S_tissue_box: the tissue dispenser beside the toilet. Takes no drops; whenever a tissue is
// pulled, the box puffs and a new one pops out of it.
#pragma once

#include "app/lavira/node/S_baseCarton.h"
#include "engine/math.h"

namespace lavira {

class S_tissue_box : public S_baseCarton {
 public:
  static constexpr const char* kPulledPicture = "common/paper/3.png";
  static constexpr const char* kPuff = "chouzhilz";
  static constexpr eng::Vec2 kPaperAt{32.7f, -23.5f};

  explicit S_tissue_box(zk::EntryPtr info);

  zk::DropAnswer staticJudgeNode(zk::SceneObject*) override { return zk::DropAnswer::Refused; }
  // A box built without a tissue (one pulled just before the house closed) gets one at once.
  void initData() override;
  void drawPaper(zk::SceneObject* paper) override;
  // The next tissue, saved with the box, rising out of it.
  void loadNewPaper();
  // A tissue stands in the box.
  bool hasPaper() const;
  // {"tissue": true when one is in the box}
  zk::Json sceneState() const override { return {{"tissue", hasPaper()}}; }

 private:
  // A new tissue in the box, saved with it; at rest at kPaperAt unless it is to rise.
  zk::SceneObject* addPaper();
};

}  // namespace lavira
