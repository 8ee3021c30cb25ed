// D_origami: a folded-paper item from the craft-paper stack; its picture is its shape (`tag`,
// 1 to 5) shown in its colour (`colorType`, 1 to 5).
#pragma once

#include "zk/movable_node.h"

namespace lavira {

class D_origami : public zk::DynamicNode {
 public:
  static constexpr int kColours = 5;
  static const eng::Color3B kColourOf[kColours];

  explicit D_origami(zk::EntryPtr info);
  int _colorType = 1;
  void build() override;
};

}  // namespace lavira
