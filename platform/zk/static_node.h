// Fixed objects of the house. Built from a layout entry in this order: constructor (base
// first, then the kind's own fields), onRender (picture, anchor, position, scale, attached to
// the parent), loadOther, the child entries in list order, initData; later
// onEnterTransitionFinish (may run more than once), onExitTransitionStart and onDestructor.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "zk/registry.h"
#include "zk/scene_object.h"

namespace zk {

class StaticNode : public SceneObject {
 public:
  using Ptr = std::shared_ptr<StaticNode>;

  explicit StaticNode(EntryPtr info);

  bool _canPlaceRole = false;  // characters may be dropped on it
  int _tblIndex = 0;           // character-holder number, 0 for none
  bool _isTouch = false;       // busy: a kind's own animation is running; its taps wait

  // Hooks. Overrides call the base first.
  virtual void onRender();
  virtual void loadOther() {}
  virtual void initData() {}
  // onEnterTransitionFinish and onExitTransitionStart: SceneObject's.
  virtual void onDestructor() {}

  // A tap: world point.
  virtual void onTouchBegan2(float x, float y) {}
  // A kind that calls holdFinger() in onTouchBegan2 keeps that finger: it hears where the finger
  // moves and where it lifts (a cancelled touch as a lift), and the floor does not scroll.
  virtual void onTouchMoved2(float x, float y) {}
  virtual void onTouchEnded2(float x, float y) {}
  void holdFinger() { holdsFinger_ = true; }
  // The drag system: whether the last onTouchBegan2 kept its finger; asking clears it.
  bool takeFingerHold() { return std::exchange(holdsFinger_, false); }
  // A drop: the node released over this object. The base refuses.
  virtual DropAnswer staticJudgeNode(SceneObject* node) { return zk::DropAnswer::Refused; }
  // An item or character child was picked up.
  virtual void nodeTouchBegan(DynamicNode* node) {}
  virtual void roleTouchBegan(RoleNode* role) {}

  // Floor placement in front of this object: the node's bottom lands `disy` above this
  // object's bottom edge, a little in front of it; or at a free floor point when the node is
  // already lower or may stand behind.
  virtual void placeFloor(SceneObject* node, float disy = 0, bool behind = false);

  // What the dump's scene section shows of this object: the few values that show its
  // behaviour (a door open, water running, seconds left). Kinds with nothing to show keep {}.
  virtual Json sceneState() const { return Json::object(); }

  // Shows or hides the object and what it holds.
  void display(bool show) { setVisible(show); }

  const std::string& kind() const { return kind_; }
  void setKind(std::string k) { kind_ = std::move(k); }

  void onCleanup() override;

 private:
  std::string kind_;
  bool destroyed_ = false;
  bool holdsFinger_ = false;
};

// A fixed object whose kind has no class yet: it shows its picture and takes no drops.
class PlainStaticNode : public StaticNode {
 public:
  explicit PlainStaticNode(EntryPtr info);
};

// Kind name -> factory, so that entries are built by name.
using ObjectFactory = std::function<std::shared_ptr<SceneObject>(EntryPtr)>;
using KindRegistry = Registry<ObjectFactory>;
KindRegistry& kinds();

// Registers a kind's class at start-up: ZK_REGISTER_KIND(S_bathtub) in the kind's .cpp.
template <class T>
struct KindRegistration {
  explicit KindRegistration(const char* kind) {
    kinds().add(kind, [](EntryPtr e) { return std::make_shared<T>(std::move(e)); });
  }
};
#define ZK_REGISTER_KIND(T) static const ::zk::KindRegistration<T> zkKindRegistration_##T(#T)

}  // namespace zk
