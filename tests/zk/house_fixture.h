// A small house for framework tests: a running scene with a main layer, a scroll root, a
// walkable floor and the drag system bound, plus test kinds of fixed objects.
#pragma once

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/touch.h"
#include "zk/main_layer_base.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"
#include "zk/role_node.h"
#include "zk/services.h"
#include "zk/static_node.h"

namespace testhouse {

// Records its hooks into a shared log.
inline std::vector<std::string>& hookLog() {
  // A static inside an inline function is one object for the whole program, so the boxes and the
  // tests use the same log.
  static std::vector<std::string> log;
  return log;
}

// A box that keeps items dropped into its area (or refuses them when its tag is 2).
class S_testBox : public zk::StaticNode {
 public:
  // The base constructor has already run when the body logs, so _name is there for the log line.
  explicit S_testBox(zk::EntryPtr e) : StaticNode(std::move(e)) {
    _categoryName = "s_testBox";
    _imgName = "test/box.png";
    _canPlaceRole = true;
    log("ctor");
  }
  void onRender() override {
    StaticNode::onRender();
    // A fixed size lets tests work out hit areas by hand: with anchor (0, 0), a box at (400, 50)
    // covers x 400 to 500 and y 50 to 150. It is set after the base onRender so that this size is
    // the one that stays.
    setContentSize({100, 100});
    log(std::string("onRender parent=") + (parent() ? "yes" : "no"));
  }
  void loadOther() override { log("loadOther children=" + std::to_string(children().size())); }
  void initData() override { log("initData children=" + std::to_string(children().size())); }
  void onEnterTransitionFinish() override { log("enter"); }
  void onExitTransitionStart() override { log("exit"); }
  void onDestructor() override { log("destructor"); }
  void onTouchBegan2(float x, float y) override { log("tap"); }
  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override {
    // Counted before the tag is looked at, so refused offers count too.
    ++offers;
    if (_tag == 2) return zk::DropAnswer::Refused;
    auto* m = dynamic_cast<zk::MovableNode*>(node);
    zk::PlaceOptions o;
    // The drop point is turned into the box's own coordinates, because the item becomes its child:
    // (450, 80) over a box at (400, 50) gives (50, 30).
    o.pos = convertToNodeSpace(node->dropPoint());
    m->placeNode(this, o);
    return zk::DropAnswer::Taken;
  }
  void nodeTouchBegan(zk::DynamicNode*) override { log("nodeTouchBegan"); }
  int offers = 0;

 private:
  void log(const std::string& what) { hookLog().push_back(_name + ":" + what); }
};

class HouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, so the test kind and the error hook set below stay in place.
    zk::resetServices();
    hookLog().clear();
    zk::kinds().replace("S_testBox", [](zk::EntryPtr e) { return std::make_shared<S_testBox>(std::move(e)); });
    errors.clear();
    eng::engine().setErrorHook([this](std::string_view m) { errors.emplace_back(m); });
  }
  // Drops any finger a test left down, so it cannot carry over into the next one.
  void TearDown() override { eng::touches().reset(); }

  // Opens floor `floor` of scene 11 from its running list.
  void openFloor(int floor) {
    // The tree is joined and running before buildFloor, so objects are built into a live scene.
    // setFloor must come before buildFloor, as it chooses the list to build from.
    scene = eng::Node::create();
    layer = std::make_shared<zk::MultistoreyMainLayer>();
    scene->addChild(layer);
    layer->_bg = eng::Node::create();
    layer->addChild(layer->_bg, 0);
    // The scroll root's x may run from -2000 to 0.
    layer->minX = -2000;
    layer->maxX = 0;
    layer->setFloorEdgePos({{0, 0}, {3000, 0}, {3000, 200}, {0, 200}});
    eng::engine().runScene(scene);
    zk::OrviTool.init(layer->_bg, layer.get());
    zk::OrviTool.setFloor(11, floor);
    zk::OrviTool.buildFloor(layer->_bg.get());
    layer->_nowIndex = floor;
    layer->bindTouch();
  }
  // Leaves the floor as a scene exit does.
  void leaveFloor() {
    // The exit hooks go to the whole tree before the scene is dropped, while every object is still
    // in place.
    zk::forEachObjectIn(*scene, [](zk::SceneObject& o) { o.onExitTransitionStart(); });
    eng::engine().runScene(nullptr);
    eng::engine().flushRemovals();
  }

  template <class T = zk::SceneObject>
  std::vector<T*> objects(const std::string& name = "") {
    std::vector<T*> out;
    collect<T>(layer->_bg.get(), name, out);
    return out;
  }
  template <class T>
  void collect(eng::Node* n, const std::string& name, std::vector<T*>& out) {
    // Parents come before their children, and the search goes on below a match, so nested objects
    // are found too.
    if (auto* t = dynamic_cast<T*>(n); t && (name.empty() || t->_name == name)) out.push_back(t);
    for (auto& c : n->children()) collect<T>(c.get(), name, out);
  }
  template <class T = zk::SceneObject>
  T* object(const std::string& name) {
    auto all = objects<T>(name);
    // Null means no match or more than one, so a duplicate shows up as a failure instead of an
    // arbitrary pick.
    return all.size() == 1 ? all[0] : nullptr;
  }

  // Goes through the midpoint, so a drag from x 1000 to 800 passes 900, and steps the engine
  // between the phases so that work done per frame takes place.
  void drag(eng::Vec2 from, eng::Vec2 to, int finger = 0) {
    eng::touches().began(finger, from);
    eng::engine().step();
    eng::touches().moved(finger, (from + to) * 0.5f);
    eng::touches().moved(finger, to);
    eng::engine().step();
    eng::touches().ended(finger, to);
    eng::engine().step();
  }

  static zk::EntryPtr box(const std::string& name, eng::Vec2 pos, int tag = 1, zk::EntryList child = {}) {
    // Anchor (0, 0) makes the position the box's lower left corner.
    return zk::LayoutEntry::make("S_testBox",
                                 {{"name", name}, {"position", {pos.x, pos.y}}, {"anchor", {0, 0}}, {"tag", tag}},
                                 std::move(child));
  }
  static zk::EntryPtr item(const std::string& name, eng::Vec2 pos) {
    // Anchor (0.5, 0) makes the position the item's bottom centre.
    return zk::LayoutEntry::make("D_toy", {{"name", name}, {"position", {pos.x, pos.y}}, {"anchor", {0.5, 0}}});
  }

  eng::Node::Ptr scene;
  std::shared_ptr<zk::MultistoreyMainLayer> layer;
  std::vector<std::string> errors;
};

}  // namespace testhouse
