// S_cabinet: the study's display cabinet. It draws its body and five covers; dropped items go to
// the compartment (S_place_grid) under the item, else to the floor in front of it.
#pragma once

#include <memory>
#include <vector>

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_place_grid;

class S_cabinet : public surface::SurfaceNode {
 public:
  static constexpr const char* kFolder = "floor1/static/cabinet/4/";
  static constexpr float kWidth = 315, kHeight = 334;
  static constexpr float kTouchHeightScale = 1.3f;  // drops reach above the top
  static constexpr float kFloorDisy = -10;
  static constexpr const char* kRefused = "d_plant_pot3";

  explicit S_cabinet(zk::EntryPtr info);

  // The compartments, in the order they registered.
  std::vector<std::weak_ptr<S_place_grid>> _gridTb;

  void onRender() override;
  eng::Rect getInteractiveBox() const override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  // The first registered compartment holding the node's own world position decides alone.
  bool judgeGrid(zk::SceneObject* node);
  void addGrid(S_place_grid* grid);
  // {"grids": n}
  zk::Json sceneState() const override;
};

}  // namespace lavira
