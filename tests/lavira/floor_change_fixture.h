// The house for floor-change tests: both floors from their layout tables (the ground floor from a
// minimal list with its stairs and slide body when Config1 is not there), opened through the scene
// "lavira", characters and items added to the running lists, and drops made the way a child makes
// them: a finger on the node, moved until its drop point is over the target, lifted.
#pragma once

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/lavira/node/S_slide.h"
#include "app/lavira/node/S_stairs.h"
#include "app/lavira/house.h"
#include "com/HouseLists.h"
#include "house_shell_fixture.h"
#include "zk/character_bar.h"
#include "zk/holders.h"
#include "zk/role_node.h"

namespace floorchange {

using lavira::S_slide;
using lavira::S_stairs;

class FloorChangeTest : public houseshell::HouseShellTest {
 protected:
  void SetUp() override {
    HouseShellTest::SetUp();
    if (!lavira::fillFloorFromTable(2)) FAIL() << "Config2 is needed";
    if (std::filesystem::exists(LAVIRA_SOURCE_ROOT "/src/app/lavira/Config1.json")) lavira::fillFloorFromTable(1);
    else floorList(1) = minimalGroundFloor();
    errors.clear();
  }

  // The ground floor's stairs and slide body where the upper floor expects them: the top of the
  // flight under the landing's arrival point, the body one floor below its hidden copy.
  static zk::EntryList minimalGroundFloor() {
    return {zk::LayoutEntry::make("S_stairs", {{"position", {2516.9, 196}}, {"z", -9999}, {"tag", 1}}),
            zk::LayoutEntry::make("S_slide", {{"position", {4838.2, lavira::Main::kFloorHeight}}, {"z", -10000}, {"anchor", {0.5, 1}}, {"tag", 1}})};
  }

  // A character or item entry on a floor's top level (floor units, standing on its bottom centre).
  // Keep them above the character bar along the bottom of the screen, which takes touches there.
  static zk::EntryPtr addRole(int floor, const std::string& body, const std::string& name, eng::Vec2 at) {
    auto e = zk::LayoutEntry::make("R_" + body, {{"name", name}, {"position", {at.x, at.y}}, {"sceneId", 11}});
    floorList(floor).push_back(e);
    return e;
  }
  static zk::EntryPtr addItem(int floor, const std::string& name, eng::Vec2 at) {
    auto e = zk::LayoutEntry::make("D_toy", {{"name", name}, {"position", {at.x, at.y}}, {"anchor", {0.5, 0}}});
    floorList(floor).push_back(e);
    return e;
  }

  // Opens a floor scrolled so that floor point x is in the middle of the screen, and waits until
  // touches are taken.
  lavira::LaviraScene* openAt(int floor, float floorX) {
    const float s = zk::V.h / lavira::Main::kFloorHeight;
    auto* scene = open({{"nowIndex", floor}, {"nowBgPoint", {zk::V.w_2 - floorX * s, 0}}});
    settle();
    return scene;
  }
  // Runs the clock until the running floor takes touches (the loading cover gone too).
  static void settle() {
    for (int i = 0; i < 240; ++i) {
      auto* m = main();
      if (m && m->revealed() && running() && !running()->childByName("loadingCover")) return;
      eng::engine().step();
    }
  }
  static void advance(double seconds) { eng::engine().advance(seconds); }
  // Runs fixed steps until the clock reads `t`.
  static void advanceTo(double t) {
    while (eng::engine().now() < t - 1e-9) eng::engine().step();
  }

  // Scene objects of the running house.
  template <class T = zk::SceneObject>
  static std::vector<T*> all(const std::function<bool(T&)>& accept = nullptr) {
    std::vector<T*> out;
    std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
      if (auto* t = dynamic_cast<T*>(n); t && (!accept || accept(*t))) out.push_back(t);
      for (auto& c : n->children()) walk(c.get());
    };
    if (auto* m = main()) walk(m);
    return out;
  }
  template <class T = zk::SceneObject>
  static T* named(const std::string& name) {
    auto found = all<T>([&](T& o) { return o._name == name; });
    return found.size() == 1 ? found[0] : nullptr;
  }
  static size_t builtCount(const std::string& name) {
    return all<zk::SceneObject>([&](zk::SceneObject& o) { return o._name == name; }).size();
  }
  static S_stairs* stairs() {
    auto found = all<S_stairs>();
    return found.size() == 1 ? found[0] : nullptr;
  }
  static S_slide* slide(int tag) {
    auto found = all<S_slide>([&](S_slide& s) { return s._tag == tag; });
    return found.size() == 1 ? found[0] : nullptr;
  }

  // Entries called `name` in a floor's list, children included.
  static size_t entryCount(int floor, const std::string& name) {
    std::function<size_t(const zk::EntryList&)> count = [&](const zk::EntryList& list) {
      size_t n = 0;
      for (auto& e : list) n += (e->params.text("name") == name) + count(e->child);
      return n;
    };
    return count(floorList(floor));
  }
  static zk::LayoutEntry* topLevelEntry(int floor, const std::string& name) {
    for (auto& e : floorList(floor))
      if (e->params.text("name") == name) return e.get();
    return nullptr;
  }

  // Where a finger reaches the node: the point of its box nearest the centre at which a touch
  // picks it (what shows there is the node); the centre when there is none.
  static eng::Vec2 touchPoint(const zk::SceneObject* node) {
    const eng::Rect box = node->getInteractiveBox();
    eng::Vec2 best = box.center();
    auto* m = main();
    if (!m || m->drag().touchTarget(best) == node) return best;
    float bestD = std::numeric_limits<float>::max();
    constexpr int kSteps = 16;
    for (int i = 0; i < kSteps; ++i)
      for (int j = 0; j < kSteps; ++j) {
        const eng::Vec2 p{box.minX() + box.size.width * (float(i) + 0.5f) / kSteps,
                          box.minY() + box.size.height * (float(j) + 0.5f) / kSteps};
        if (p.distance(box.center()) < bestD && m->drag().touchTarget(p) == node) {
          bestD = p.distance(box.center());
          best = p;
        }
      }
    return best;
  }
  // A finger goes down on the node where it shows; true when it picked the node up.
  bool pickUp(zk::MovableNode* node, int finger = 0) {
    const eng::Vec2 at = touchPoint(node);
    fingerAt_[finger] = at;
    eng::touches().began(finger, at);
    eng::engine().step();
    return node->isDragging();
  }
  // The finger holding a node moves it so that its drop point is over `world`, and lifts.
  void release(zk::MovableNode* node, eng::Vec2 world, int finger = 0) {
    const eng::Vec2 from = fingerAt_[finger];
    const eng::Vec2 to = from + (world - node->dropPoint());
    eng::touches().moved(finger, (from + to) * 0.5f);
    eng::touches().moved(finger, to);
    eng::touches().ended(finger, to);
  }
  // Picks the node up and drops it with its drop point at `world`; false when it could not be taken.
  bool dropAt(zk::MovableNode* node, eng::Vec2 world, int finger = 0) {
    if (!pickUp(node, finger)) {
      lift(finger);
      return false;
    }
    release(node, world, finger);
    return true;
  }
  // Lifts a finger where it went down.
  void lift(int finger = 0) { eng::touches().ended(finger, fingerAt_[finger]); }

  static size_t countOf(const std::string& event) {
    size_t n = 0;
    for (auto& e : eventNames()) n += e == event;
    return n;
  }
  // The app is left as the program's close leaves it: every exit hook runs, the lists are saved.
  static void leaveApp() { lavira::leaveHouse(); }
  static size_t sceneOpenings() { return zk::scenes().history().size(); }

 private:
  std::map<int, eng::Vec2> fingerAt_;
};

}  // namespace floorchange
