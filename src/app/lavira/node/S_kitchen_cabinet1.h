// S_kitchen_cabinet1: a cupboard shelf of the base counter. Items lower than 55 stand on it, and
// seasoning bottles of any height; the counter sets the rest on the floor in front.
#pragma once

#include "app/lavira/node/Cupboard.h"

namespace lavira {

class S_kitchen_cabinet1 : public Cupboard {
 public:
  static constexpr const char* TAG = "S_kitchen_cabinet1";
  static constexpr float kWidth = 150, kHeight = 82;

  explicit S_kitchen_cabinet1(zk::EntryPtr info);

  // A door's way to the floor: in front of the cupboard, 20 below its bottom.
  void nodeToFloor(zk::SceneObject* node) { placeFloor(node, -20); }
};

}  // namespace lavira
