// S_kitchen_cabinet2: the second cupboard shelf of the base counter. Items lower than 55 and
// narrower than 130 stand on it; the counter sets the rest on the floor in front.
#pragma once

#include "app/lavira/node/Cupboard.h"

namespace lavira {

class S_kitchen_cabinet2 : public Cupboard {
 public:
  static constexpr const char* TAG = "S_kitchen_cabinet2";
  static constexpr float kWidth = 150, kHeight = 82;

  explicit S_kitchen_cabinet2(zk::EntryPtr info);

  bool _isOpen = false;  // kept for a door; the drops do not ask it

  void nodeToFloor(zk::SceneObject* node) { placeFloor(node, -20); }
};

}  // namespace lavira
