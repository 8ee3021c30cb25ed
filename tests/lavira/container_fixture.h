// A floor opened around one container (a table, a box), with items and characters made on the
// floor and dropped the way a finger does, and the checks of where they end.
#pragma once

#include <string>

#include "floor_change_fixture.h"

namespace containers {

using eng::Vec2;

class ContainerTest : public floorchange::FloorChangeTest {
 protected:
  // Opens `floor` scrolled to floor x `x` on a screen one floor height × `scale` high; the one T there.
  template <class T>
  T* openAround(int floor, float x, float scale = 1) {
    zk::V.set({1024, lavira::Main::kFloorHeight * scale});
    openAt(floor, x);
    auto found = all<T>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  static eng::Node* root() { return zk::OrviTool.rootNode(); }

  // A new item w x h (bottom-centre anchor unless told) of `kind` standing on the floor at `at`.
  zk::DynamicNode* makeItem(const std::string& kind, float w, float h, Vec2 at, Vec2 anchor = {0.5f, 0}) {
    const std::string name = "item" + std::to_string(n_++);
    auto e = zk::LayoutEntry::make(kind, {{"name", name}, {"position", {at.x, at.y}}, {"anchor", {anchor.x, anchor.y}}});
    auto obj = zk::OrviTool.loadUI(e, root());
    zk::OrviTool.saveData(obj.get());
    obj->setContentSize({w, h});
    return dynamic_cast<zk::DynamicNode*>(obj.get());
  }
  zk::RoleNode* makeRole(Vec2 at) {
    const std::string name = "role" + std::to_string(n_++);
    auto e = zk::LayoutEntry::make("R_adult", {{"name", name}, {"position", {at.x, at.y}}, {"sceneId", 11}});
    auto obj = zk::OrviTool.loadUI(e, root());
    zk::OrviTool.saveData(obj.get());
    return dynamic_cast<zk::RoleNode*>(obj.get());
  }
  // Drops the node with its drop point at `local` of the container.
  void dropOn(zk::MovableNode* node, zk::StaticNode* container, Vec2 local) {
    ASSERT_TRUE(dropAt(node, container->convertToWorldSpace(local)));
    eng::engine().step();
  }
  static Vec2 bottomIn(const eng::Node* space, const zk::SceneObject* n) { return space->convertToNodeSpace(n->dropPoint()); }
  static Vec2 floorBottom(const zk::SceneObject* n) { return root()->convertToNodeSpace(n->dropPoint()); }
  // Held by the container in the running list, not on the floor's top level.
  // The running house's character bar strip (world), empty without a bar.
  static eng::Rect barStrip() {
    auto bar = main() ? main()->_fixedNode.lock() : nullptr;
    return bar ? bar->stripBox() : eng::Rect{};
  }
  // The saved z of a node's entry agrees with the z it is drawn at.
  static void expectSavedZ(const zk::SceneObject* n) {
    EXPECT_EQ(n->_myInfo->params.integer("z", -123456), n->localZOrder()) << "saved z";
  }
  static bool savedOn(const zk::SceneObject* node, const zk::StaticNode* container) {
    for (auto& c : container->_myInfo->child)
      if (c == node->_myInfo) return true;
    return false;
  }
  // Held by the container, in the running list too, its bottom centre at `bottom` of the container.
  static void expectIn(const zk::SceneObject* n, const zk::StaticNode* container, Vec2 bottom) {
    auto* po = dynamic_cast<const zk::SceneObject*>(n->parent());
    ASSERT_EQ(n->parent(), container) << (n->parent() ? n->parent()->name() : std::string("none")) << " "
                                      << (po && po->_myInfo ? po->_myInfo->node : std::string("-"));
    EXPECT_TRUE(savedOn(n, container));
    const Vec2 b = bottomIn(container, n);
    EXPECT_NEAR(b.x, bottom.x, 1e-3);
    EXPECT_NEAR(b.y, bottom.y, 1e-3);
  }

 private:
  int n_ = 0;
};

}  // namespace containers
