// S_baseDustbin: a waste bin. Nothing dropped on it is thrown away (the house keeps every item);
// an item dropped on the bin is set down on the floor just left of it.
#pragma once

#include <string>

#include "zk/static_node.h"

namespace lavira {

class S_baseDustbin : public zk::StaticNode {
 public:
  static constexpr int kMinGap = 15, kMaxGap = 20;  // floor units between item and bin
  static constexpr float kMaxFloorY = 100;

  explicit S_baseDustbin(zk::EntryPtr info);

  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override;

  // Puts the item on the floor just left of the bin, its right side 15 to 20 units off the bin.
  static void placeNodeSide(const zk::StaticNode& bin, zk::SceneObject* item);
};

}  // namespace lavira
