// S_grocery_room: the storage room at the dining room's back wall. Characters handed over by the
// front dining chair beside it, or dropped on it, stand at one of its two places; with both
// taken they are set on the floor in front. It takes no items.
#pragma once

#include <array>

#include "app/lavira/node/Surface.h"

namespace lavira {

class S_grocery_room : public surface::SurfaceNode {
 public:
  static constexpr const char* TAG = "S_grocery_room";
  static constexpr const char* kPicture = "floor1/static/grocery/1.png";
  static constexpr std::array<eng::Vec2, 2> kPlaces{{{60, 20}, {160, 20}}};
  static constexpr int kRoleZ = 1;

  explicit S_grocery_room(zk::EntryPtr info);

  // Registers as the main layer's `_groceryRoom`.
  void onRender() override;
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;
  // {"roles": n}
  zk::Json sceneState() const override;

  // The places a character stands on now, read from the children: each character takes the
  // place nearest its bottom centre.
  std::array<bool, 2> taken() const;
};

}  // namespace lavira
