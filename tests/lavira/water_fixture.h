// The water fixtures' tests: a floor opened around one fixture, items and characters dropped
// the way a finger drops them, taps on fixed objects, the live effects of the sound system.
#pragma once

#include <string>
#include <vector>

#include "container_fixture.h"
#include "zk/sound.h"

namespace water {

using eng::Vec2;

class WaterTest : public containers::ContainerTest {
 protected:
  // A finger taps the fixed object at a world point (its centre by default).
  void tap(const zk::StaticNode* node, std::optional<Vec2> world = std::nullopt) {
    const Vec2 at = world ? *world : node->getInteractiveBox().center();
    eng::touches().began(7, at);
    eng::touches().ended(7, at);
    eng::engine().step();
  }
  // The node stands on `fixture`, its drop point at `at` in the fixture's space.
  static void expectStandsOn(const zk::SceneObject* n, const zk::StaticNode* fixture, Vec2 at) {
    ASSERT_EQ(n->parent(), fixture);
    const Vec2 b = bottomIn(fixture, n);
    EXPECT_NEAR(b.x, at.x, 1e-3);
    EXPECT_NEAR(b.y, at.y, 1e-3);
  }
  // The first child of `n` of type T (a fixture's tap), or null.
  template <class T>
  static T* childOf(eng::Node* n) {
    for (auto& c : n->children())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Live effects of a sound id.
  static std::vector<zk::VoiceSnapshot> playing(const std::string& id) {
    std::vector<zk::VoiceSnapshot> out;
    eng::engine().step();
    for (auto& v : zk::soundSystem().silentBackend()->voices())
      if (v.name == id) out.push_back(v);
    return out;
  }
  // An entry of a floor's list (children included) of `kind`.
  static zk::LayoutEntry* entryOf(int floor, const std::string& kind) {
    std::function<zk::LayoutEntry*(const zk::EntryList&)> find = [&](const zk::EntryList& l) -> zk::LayoutEntry* {
      for (auto& e : l) {
        if (e->node == kind) return e.get();
        if (auto* c = find(e->child)) return c;
      }
      return nullptr;
    };
    return find(floorList(floor));
  }
};

}  // namespace water
