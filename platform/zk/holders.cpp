#include "zk/holders.h"

#include <map>
#include <vector>

#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/main_layer_base.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"
#include "zk/role_node.h"

namespace zk {

namespace {

void collectWaiting(const EntryList& list, int scene, int floor, int holder, std::vector<EntryPtr>& out) {
  for (auto& e : list) {
    if (!e) continue;
    const int waits = holderWaitingOn(*e, scene, floor);
    if (waits != 0 && (holder == 0 || waits == holder)) out.push_back(e);
    collectWaiting(e->child, scene, floor, holder, out);
  }
}

// Entries anywhere in the scene's lists waiting for `holder` (0: any holder) on `floor`.
std::vector<EntryPtr> waitingEntries(int scene, int floor, int holder) {
  std::vector<EntryPtr> out;
  auto all = TOLVEN_NOW_UI_CONFIGS.all().find(scene);
  if (all == TOLVEN_NOW_UI_CONFIGS.all().end()) return out;
  for (auto& [floorNo, list] : all->second) collectWaiting(list, scene, floor, holder, out);
  return out;
}

// Builds a carried character's entry on `parent` and saves it where it now stands. An entry that
// cannot be built is kept on the current floor's top level, so that nothing is lost.
std::shared_ptr<SceneObject> buildCarried(const EntryPtr& e, eng::Node* parent) {
  TOLVEN_NOW_UI_CONFIGS.detach(e.get());
  e->params.erase(kHolderParam);
  auto obj = OrviTool.loadUI(e, parent);
  if (!obj) {
    OrviTool.floorList().push_back(e);
    return nullptr;
  }
  OrviTool.saveData(obj.get());
  return obj;
}

}  // namespace

void markForFloor(SceneObject& role, int holder, int floor, eng::Vec2 position, std::optional<int> z) {
  if (!role._myInfo) return;
  Params& p = role._myInfo->params;
  p.set("sceneId", OrviTool.sceneId());
  p.set("nowIndex", floor);
  p.setPoint("position", position);
  if (z) p.set("z", *z);
  p.set(kHolderParam, holder);
}

namespace {
// Read again only when the params changed since: every build asks it of every entry of the house.
const LayoutEntry::HolderMark& markOf(const LayoutEntry& e) {
  LayoutEntry::HolderMark& m = e.mark;
  const Params& p = e.params;
  if (m.version == p.version() && m.version != 0) return m;
  m.version = p.version();
  const Json& holder = p.at(kHolderParam);
  m.marked = !holder.is_null();
  m.holder = m.marked ? Params::asInteger(holder).value_or(0) : 0;
  m.scene = Params::asInteger(p.at("sceneId"));
  m.floor = Params::asInteger(p.at("nowIndex"));
  return m;
}
}  // namespace

int holderWaitingOn(const LayoutEntry& e, int scene, int floor) {
  const auto& m = markOf(e);
  if (!m.marked) return 0;
  if (m.scene.value_or(scene) != scene || m.floor.value_or(0) != floor) return 0;
  return m.holder;
}

bool boundElsewhere(const LayoutEntry& e, int scene, int floor) {
  const auto& m = markOf(e);
  if (!m.marked || m.holder == 0) return false;
  if (m.scene.value_or(scene) != scene) return false;
  return m.floor.value_or(floor) != floor;
}

namespace {
// The entries waiting on this floor by holder, gathered once for a whole build.
using WaitingByHolder = std::map<int, std::vector<EntryPtr>>;

void attachCarriedFrom(StaticNode& holder, const WaitingByHolder* waiting) {
  const int scene = OrviTool.sceneId(), floor = OrviTool.floor();
  std::vector<std::shared_ptr<RoleNode>> away;
  for (auto& c : holder.children())
    if (auto* r = nodeCast<RoleNode>(c.get()); r && r->_myInfo && boundElsewhere(*r->_myInfo, scene, floor))
      away.emplace_back(c, r);
  for (auto& r : away) r->removeFromParent();

  auto* layer = OrviTool.mainLayer();
  if (holder._tblIndex == 0 || !layer) return;
  auto it = layer->_roleStaticNode.find(holder._tblIndex);
  if (it == layer->_roleStaticNode.end() || it->second.lock().get() != &holder) return;
  if (!waiting) {
    for (auto& e : waitingEntries(scene, floor, holder._tblIndex)) buildCarried(e, &holder);
    return;
  }
  auto mine = waiting->find(holder._tblIndex);
  if (mine == waiting->end()) return;
  // Still waiting for this holder (an earlier holder of the same number may have taken it).
  for (auto& e : mine->second)
    if (holderWaitingOn(*e, scene, floor) == holder._tblIndex) buildCarried(e, &holder);
}
}  // namespace

void attachCarried(StaticNode& holder) { attachCarriedFrom(holder, nullptr); }

void buildFloorWithHolders(eng::Node* parent) {
  if (!parent) return;
  // One walk of the lists for the whole build rather than one for each holder built: the marks
  // are made as a floor is left, never while the next one builds.
  WaitingByHolder waiting;
  for (auto& e : waitingEntries(OrviTool.sceneId(), OrviTool.floor(), 0))
    waiting[holderWaitingOn(*e, OrviTool.sceneId(), OrviTool.floor())].push_back(e);
  OrviTool.buildFloor(parent, [&waiting](StaticNode& holder) { attachCarriedFrom(holder, &waiting); });

  // Waiting for a holder that this floor does not have.
  for (auto& e : waitingEntries(OrviTool.sceneId(), OrviTool.floor(), 0)) {
    eng::engine().reportError("floor change: no holder " + std::to_string(e->params.integer(kHolderParam, 0)) +
                              " on floor " + std::to_string(OrviTool.floor()) + "; " + e->node + " put on the floor");
    // Meanwhile in the middle of the view, at floor level.
    e->params.setPoint("position", parent->convertToNodeSpace({V.w_2, 0}));
    auto obj = buildCarried(e, parent);
    auto mv = std::dynamic_pointer_cast<MovableNode>(obj);
    if (!mv) continue;
    std::weak_ptr<MovableNode> weak = mv;
    eng::engine().schedule(0, [weak] {
      if (auto n = weak.lock()) n->placeFloor();
    }, mv.get());
  }
}

}  // namespace zk
