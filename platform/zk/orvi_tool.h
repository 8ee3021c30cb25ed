// OrviTool: the scroll root and main layer of the running house, building objects from
// layout entries, and keeping the running lists in step with where things are.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "zk/layout.h"
#include "zk/scene_object.h"

namespace zk {

class MultistoreyMainLayer;
class DynamicNode;
class StaticNode;

class OrviToolApi {
 public:
  // The scroll root and the main layer of the scene being built.
  void init(const eng::Node::Ptr& root, MultistoreyMainLayer* mainLayer);
  eng::Node* rootNode() const { return root_.lock().get(); }
  MultistoreyMainLayer* mainLayer() const;
  int _fingerNum = 0;  // fingers dragging an item or character

  // The floor whose list the house shows: scene 11, floor 1 or 2.
  void setFloor(int sceneId, int floor) { sceneId_ = sceneId; floor_ = floor; }
  int sceneId() const { return sceneId_; }
  int floor() const { return floor_; }
  EntryList& floorList() { return TOLVEN_NOW_UI_CONFIGS.list(sceneId_, floor_); }

  // Run for every fixed object of a build after its children are built and before its
  // initData (the character holders' hook, zk/holders.h); empty: nothing runs.
  using BuildHook = std::function<void(StaticNode&)>;
  // Builds one entry with its children as a child of `parent`; not put into any list.
  // An unknown or malformed kind is reported and gives null.
  std::shared_ptr<SceneObject> loadUI(const EntryPtr& entry, eng::Node* parent, const BuildHook& beforeInitData = {});
  // Builds every entry of the current floor's list on `parent` (the scroll root).
  void buildFloor(eng::Node* parent, const BuildHook& beforeInitData = {});

  // Saved layout.
  void saveData(SceneObject* node);    // into the current floor's list where the node stands
  // Out of every list, for good: remembered in removed() (the dump's "removed"), so that a
  // checker can tell an entry the house let go of from one it lost.
  void removeData(SceneObject* node);
  const std::vector<EntryPtr>& removed() const { return removed_; }
  // True when the house holds kFullHouse entries or more; a maker then makes nothing. The first
  // time in a run it says so in the log, naming `what` would have been made.
  bool houseIsFull(std::string_view what);
  void updateNodeData(SceneObject* node);
  void saveNodeInfo(SceneObject* node, const std::string& key, Json value);
  bool isSaved(const SceneObject* node);
  // Moves the node's entry to match its parent in the tree (placeNode, placeFloor,
  // changeParent); an entry that was in no list stays in none.
  void recordPlace(SceneObject* node);

  // Takes an item out of a character's hand (before it is picked up or moved).
  void pickNode(DynamicNode* item);
  // A free floor point (scroll-root units) for the node: below where it is now, inside the
  // walkable polygon.
  eng::Vec2 getFloorPoint(SceneObject* node);

  // Every object built for the current floor (fixed objects, items, characters), in build order.
  std::vector<std::shared_ptr<SceneObject>> builtObjects() const;
  void reset();

 private:
  std::shared_ptr<SceneObject> build(const EntryPtr& entry, eng::Node* parent, int depth,
                                     const BuildHook& beforeInitData);
  std::weak_ptr<eng::Node> root_;
  std::weak_ptr<eng::Node> mainLayer_;
  int sceneId_ = 11, floor_ = 1;
  std::vector<std::weak_ptr<SceneObject>> built_;
  std::vector<std::string> warnedKinds_;
  std::vector<EntryPtr> removed_;
  bool saidFull_ = false;
};

extern OrviToolApi OrviTool;

// Host globals of the scene.
extern float TOLVEN_BG_SCALE2;  // scale of the scroll root

}  // namespace zk
