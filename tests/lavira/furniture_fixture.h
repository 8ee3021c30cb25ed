// Furniture through real drops: a finger goes down where a node shows and lets it go with its
// drop point over a holder, on a floor from its layout table (scale 1) or of a few entries.
#pragma once

#include <optional>
#include <string>

#include "com/HouseLists.h"
#include "container_fixture.h"
#include "zk/sound.h"

namespace furniture {

using eng::Vec2;

class FurnitureTest : public containers::ContainerTest {
 protected:
  // Each case starts from the layout table again.
  // At scale 1, so world sizes are floor units.
  void openFresh(int floor, float x) {
    zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
    lavira::fillFloorFromTable(floor);
    openAt(floor, x);
  }
  // A finger goes down where the node shows (others may stand over part of it) and lets it go
  // with its drop point at world point `to`.
  void put(zk::MovableNode* node, Vec2 to) {
    const eng::Rect box = node->getInteractiveBox();
    std::optional<Vec2> at;
    for (int i = 1; i < 10 && !at; ++i)
      for (int j = 1; j < 10 && !at; ++j) {
        const Vec2 p{box.minX() + box.size.width * j / 10, box.maxY() - box.size.height * i / 10};
        if (main()->drag().touchTarget(p) == node) at = p;
      }
    ASSERT_TRUE(at) << "nothing of the node can be touched";
    eng::touches().began(7, *at);
    eng::engine().step();
    ASSERT_TRUE(node->isDragging());
    const Vec2 end = *at + (to - node->dropPoint());
    eng::touches().moved(7, end);
    eng::touches().ended(7, end);
    eng::engine().step();
  }
  void dropOn(zk::MovableNode* node, zk::StaticNode* container, Vec2 local) { put(node, container->convertToWorldSpace(local)); }
  void takeOff(zk::MovableNode* node, Vec2 floorPoint) { put(node, root()->convertToWorldSpace(floorPoint)); }
  // What the layout put on the seat goes to the floor in front (below the furniture).
  void clearSeat(zk::StaticNode* ch, Vec2 floorPoint) {
    for (auto* held : all<zk::DynamicNode>([&](zk::DynamicNode& d) { return d.parent() == ch; })) takeOff(held, floorPoint);
  }
  // A floor of the given fixed objects only.
  void openFloor(int floor, zk::EntryList list, float x) {
    floorList(floor) = std::move(list);
    if (zk::V.h == 768) zk::V.set({lavira::Main::kScreenWidth, lavira::Main::kFloorHeight});
    openAt(floor, x);
  }
  static bool played(const std::string& sound) {
    for (auto& v : zk::soundSystem().silentBackend()->voices())
      if (v.name == sound) return true;
    return false;
  }
  // The centre of the node's world bounding box in `space`.
  static Vec2 centreIn(const eng::Node* space, const zk::SceneObject* n) {
    return space->convertToNodeSpace(n->worldBoundingBox().center());
  }
};

}  // namespace furniture
