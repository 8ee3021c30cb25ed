/*
 * Turns layout entries into scene objects and keeps the running lists in step with where those
 * objects stand. build() chooses a class by kind, adds the object to its parent and recurses into
 * the entry's children. Afterwards recordPlace refiles an entry that is listed, saveData files one
 * that is not, and removeData takes one out; the first two share placeEntry, which chooses between
 * the holder's child list and the floor's top level. init() supplies the root and main layer that
 * the position code relies on.
 */
#include "zk/orvi_tool.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "zk/host.h"
#include "zk/polygon.h"
#include "zk/main_layer_base.h"
#include "zk/role_node.h"
#include "zk/static_node.h"

namespace zk {

OrviToolApi OrviTool;
float TOLVEN_BG_SCALE2 = 1.0f;

void OrviToolApi::init(const eng::Node::Ptr& root, MultistoreyMainLayer* mainLayer) {
  root_ = root;
  mainLayer_ = mainLayer ? mainLayer->weak_from_this() : std::weak_ptr<eng::Node>();
  built_.clear();
  _fingerNum = 0;
}

MultistoreyMainLayer* OrviToolApi::mainLayer() const {
  // The temporary lock ends with this call, so the pointer is good only while something else owns
  // the layer.
  return nodeCast<MultistoreyMainLayer>(mainLayer_.lock().get());
}

std::shared_ptr<SceneObject> OrviToolApi::loadUI(const EntryPtr& entry, eng::Node* parent,
                                                 const BuildHook& beforeInitData) {
  if (!parent) return nullptr;
  return build(entry, parent, 0, beforeInitData);
}

void OrviToolApi::buildFloor(eng::Node* parent, const BuildHook& beforeInitData) {
  if (!parent) return;
  // Copy: building may add entries (objects that save what they make).
  EntryList list = floorList();
  for (auto& e : list) build(e, parent, 0, beforeInitData);
}

std::shared_ptr<SceneObject> OrviToolApi::build(const EntryPtr& entry, eng::Node* parent, int depth,
                                                const BuildHook& beforeInitData) {
  auto& eng = eng::engine();
  if (!entry) return nullptr;
  // Top-level entries have depth 0. The limit also ends the recursion should an entry come to
  // contain itself, which shared pointers allow.
  if (depth > 32) {
    eng.reportError("layout: entries nested too deep under " + entry->node);
    return nullptr;
  }
  const std::string& kind = entry->node;
  std::shared_ptr<SceneObject> obj;
  bool ok = eng.guard([&] {
    // A registered class comes first and the prefix is only the fallback; a kind with neither
    // leaves obj null and is reported below.
    if (const ObjectFactory* f = kinds().find(kind)) {
      obj = (*f)(entry);
    } else if (kind.rfind("S_", 0) == 0) {
      if (std::find(warnedKinds_.begin(), warnedKinds_.end(), kind) == warnedKinds_.end()) {
        warnedKinds_.push_back(kind);
        std::fprintf(stderr, "[layout] %s has no class yet: built as a plain fixed object\n", kind.c_str());
      }
      obj = std::make_shared<PlainStaticNode>(entry);
    } else if (kind.rfind("D_", 0) == 0) {
      obj = std::make_shared<DynamicNode>(entry);
    }
  });
  if (!ok) return nullptr;
  if (!obj) {
    eng.reportError("layout: unknown kind \"" + kind + "\"; entry skipped");
    return nullptr;
  }
  // Recorded before the children are built, so builtObjects() lists a holder ahead of what it
  // holds.
  built_.push_back(obj);

  // The casts through nodeCast: a floor's build asks them of every object.
  if (auto* stp = nodeCast<StaticNode>(obj.get())) {
    // Shares ownership with obj while pointing at its StaticNode part, so there is one reference
    // count and no further cast.
    std::shared_ptr<StaticNode> st(obj, stp);
    parent->addChild(st, st->_z);
    eng.guard([&] { st->onRender(); });
    eng.guard([&] { st->loadOther(); });
    // Walks a copy, since building a child may add to entry->child. The children come before the
    // hook and initData, which can therefore count on finding them in place.
    for (auto& c : EntryList(entry->child)) build(c, st->childContainer(*c), depth + 1, beforeInitData);
    if (beforeInitData) eng.guard([&] { beforeInitData(*st); });
    eng.guard([&] { st->initData(); });
  } else if (auto* mvp = nodeCast<MovableNode>(obj.get())) {
    std::shared_ptr<MovableNode> mv(obj, mvp);
    // Unlike a fixed object, a movable one is built before it joins its parent.
    eng.guard([&] { mv->build(); });
    parent->addChild(mv, mv->_z);
    RoleNode* role = entry->child.empty() ? nullptr : nodeCast<RoleNode>(mvp);
    for (auto& c : EntryList(entry->child)) {
      auto child = build(c, mv->childContainer(*c), depth + 1, beforeInitData);
      if (role)
        if (auto* item = nodeCast<DynamicNode>(child.get())) role->fitHeld(item);
    }
  }
  return obj;
}

bool OrviToolApi::isSaved(const SceneObject* node) {
  // Searches floorList() alone, children included, whereas removeData searches the lists of every
  // floor.
  return node && node->_myInfo && findEntry(floorList(), node->_myInfo.get()).list;
}

namespace {
// Gives 1 for hand(0), 2 for hand(1) and 0 when no character holds the node directly in a hand.
int handIndexOf(const SceneObject* node) {
  auto* role = dynamic_cast<RoleNode*>(node->parentObject());
  if (!role) return 0;
  for (int i = 0; i < 2; ++i)
    if (role->hand(i) == node->parent()) return i + 1;
  return 0;
}
}  // namespace

// Puts the node's entry where the node now stands: in its holder's child list (position local
// to its parent) or, when the holder is not saved, on the floor's top level in floor units.
static void placeEntry(OrviToolApi& tool, SceneObject* node) {
  // The entry must be in no list when this is called, or it would end up in two: recordPlace
  // detaches it first and saveData checks isSaved.
  EntryList& floor = tool.floorList();
  SceneObject* holder = node->entryHolder();
  Params& p = node->_myInfo->params;
  if (int hand = handIndexOf(node)) p.set("hand", hand);
  else p.erase("hand");
  // Having an entry is not enough for the holder: if that entry is outside the floor's tree,
  // anything filed under it would be missing from the save.
  if (holder && holder->_myInfo && findEntry(floor, holder->_myInfo.get()).list) {
    holder->_myInfo->child.push_back(node->_myInfo);
    node->updateNodeData();
    return;
  }
  floor.push_back(node->_myInfo);
  eng::Node* root = tool.rootNode();
  if (!root || node->parent() == root) {
    node->updateNodeData();
  } else {
    node->updateNodeData();
    // Must follow updateNodeData, so that the point in floor units is the one that stays in the
    // entry.
    p.setPoint("position", root->convertToNodeSpace(node->worldPosition()));
  }
}

void OrviToolApi::recordPlace(SceneObject* node) {
  if (!node || !node->_myInfo) return;
  // An entry not found in the floor's lists is left out of them, so moving an unsaved object does
  // not save it.
  if (!detachEntry(floorList(), node->_myInfo.get())) return;
  placeEntry(*this, node);
}

void OrviToolApi::saveData(SceneObject* node) {
  if (!node) return;
  if (!node->_myInfo) {
    eng::engine().reportError("saveData: the node has no layout entry");
    return;
  }
  if (isSaved(node)) return;
  placeEntry(*this, node);
}

void OrviToolApi::removeData(SceneObject* node) {
  if (!node || !node->_myInfo) return;
  // detach stands first so that it runs even when removed_ is full; the entry is then taken out
  // all the same but not kept here.
  if (TOLVEN_NOW_UI_CONFIGS.detach(node->_myInfo.get()) && removed_.size() < kMaxEntries)
    removed_.push_back(node->_myInfo);
}

bool OrviToolApi::houseIsFull(std::string_view what) {
  const size_t n = TOLVEN_NOW_UI_CONFIGS.entryCount();
  // 4499 entries still allow new ones, 4500 do not. saidFull_ limits the log to the first refusal,
  // while the result is worked out afresh on each call.
  if (n < kFullHouse) return false;
  if (!saidFull_)
    hostLog("[lavira] the house holds " + std::to_string(n) + " entries, as many as it keeps: no new " +
            std::string(what) + " until some go");
  saidFull_ = true;
  return true;
}

void OrviToolApi::updateNodeData(SceneObject* node) {
  if (node) node->updateNodeData();
}

void OrviToolApi::saveNodeInfo(SceneObject* node, const std::string& key, Json value) {
  if (node && node->_myInfo) node->_myInfo->params.set(key, std::move(value));
}

void OrviToolApi::pickNode(DynamicNode* item) {
  if (!item || !handIndexOf(item)) return;
  eng::Node* root = rootNode();
  if (!root) return;
  // Keeps the item's place on screen; its own scale is then restored, and recordPlace erases
  // `hand` because the parent is now the root.
  item->reparent(root, item->localZOrder(), true);
  item->setScale(item->_size);
  recordPlace(item);
}

eng::Vec2 OrviToolApi::getFloorPoint(SceneObject* node) {
  eng::Node* root = rootNode();
  if (!node || !root) return {};
  eng::Vec2 anchorAt = root->convertToNodeSpace(node->worldPosition());
  eng::Vec2 bottom = root->convertToNodeSpace(node->dropPoint());
  auto* layer = mainLayer();
  if (!layer || layer->getFloorEdgePos().size() < 3) return anchorAt;
  eng::Vec2 onFloor = floorPointBelow(layer->getFloorEdgePos(), bottom);
  // The node stands with its bottom centre there; its position is that of its anchor.
  return onFloor + (anchorAt - bottom);
}

std::vector<std::shared_ptr<SceneObject>> OrviToolApi::builtObjects() const {
  std::vector<std::shared_ptr<SceneObject>> out;
  for (auto& w : built_)
    if (auto s = w.lock(); s && s->isRunning()) out.push_back(std::move(s));
  return out;
}

// Goes further than init(): warned kinds, removed entries and the full-house notice are forgotten
// too, so those messages can appear again.
void OrviToolApi::reset() {
  root_.reset();
  mainLayer_.reset();
  built_.clear();
  warnedKinds_.clear();
  removed_.clear();
  saidFull_ = false;
  _fingerNum = 0;
}

}  // namespace zk
