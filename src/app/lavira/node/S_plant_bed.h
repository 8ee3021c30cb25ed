// S_plant_bed: the flower bed holding the soil plots (S_soil, its child entries). It keeps the
// flowers and the surprises standing in its plots; drops on it get the base's answer.
#pragma once

#include <memory>
#include <vector>

#include "engine/sprite.h"
#include "zk/static_node.h"

namespace lavira {

class S_plant_bed : public zk::StaticNode {
 public:
  static constexpr const char* kPicture = "floor2/static/plantbed/1.png";
  static constexpr const char* kFront = "floor2/static/plantbed/2.png";

  explicit S_plant_bed(zk::EntryPtr info);

  void onRender() override;
  // Three times as high as the bed, the extra above it: drops on its plants reach it.
  eng::Rect getInteractiveBox() const override;
  zk::Json sceneState() const override;

  std::vector<std::weak_ptr<zk::SceneObject>> _plant;     // flowers standing in its plots
  std::vector<std::weak_ptr<zk::SceneObject>> _surprise;  // surprises grown since the build, still standing
  static size_t liveCount(const std::vector<std::weak_ptr<zk::SceneObject>>& list);
  static void forget(std::vector<std::weak_ptr<zk::SceneObject>>& list, const zk::SceneObject* node);
  static bool holds(const std::vector<std::weak_ptr<zk::SceneObject>>& list, const zk::SceneObject* node);
};

}  // namespace lavira
