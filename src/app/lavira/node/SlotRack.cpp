/*
 * Turns a release over a rack into a hung item. offerToRacks gathers the racks under the item and
 * offers it to them in turn through offerSlot; placeNodeToSlot is the shared body for that, ending
 * in the subclass's hang. Seats are worked out from the children's positions, and vacancyCheck
 * reads the stored result, so resetSeats has to run before it.
 */
#include "app/lavira/node/SlotRack.h"

#include "app/lavira/item/D_hung.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/action_fn.h"
#include "zk/drag.h"
#include "zk/main_layer_base.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"

namespace lavira {

SlotRack::SlotRack(zk::EntryPtr info) : StaticNode(std::move(info)) {}

std::vector<zk::SceneObject*> SlotRack::heldNodes() const {
  std::vector<zk::SceneObject*> out;
  for (auto& c : children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && (o->isItem() || o->isRole())) out.push_back(o);
  return out;
}

std::vector<const zk::SceneObject*> SlotRack::occupancy() const {
  std::vector<const zk::SceneObject*> seats(_posList.size(), nullptr);
  for (const zk::SceneObject* child : heldNodes())
    for (size_t i = 0; i < seats.size(); ++i)
      if (!seats[i] && child->position().distance(_posList[i]) <= _tolerance) {
        // A child takes one slot at most. A second child at the same point finds it taken and can
        // get only another free slot within the tolerance.
        seats[i] = child;
        break;
      }
  return seats;
}

void SlotRack::resetSeats() { _vacancys = occupancy(); }

std::optional<size_t> SlotRack::vacancyCheck(eng::Vec2 local) const {
  std::optional<size_t> chosen;
  float best = kBestStart;
  // Before the first resetSeats `_vacancys` is empty; the second bound then gives no slot instead
  // of reading past its end.
  for (size_t i = 0; i < _posList.size() && i < _vacancys.size(); ++i) {
    if (_vacancys[i]) continue;
    const float d = local.distance(_posList[i]);
    if (d <= best) {
      best = d;
      chosen = i;
    }
  }
  return chosen;
}

bool SlotRack::placeNodeToSlot(zk::SceneObject* node) {
  if (!node || !dynamic_cast<zk::MovableNode*>(node)) return false;
  const eng::Vec2 local = convertToNodeSpace(node->dropPoint());
  // Only x is tested, strictly inside the rack's width; the height of the release does not matter
  // here.
  if (!(local.x > 0 && local.x < contentSize().width)) return false;
  // Folded before the search: an umbrella let go over a full rack is folded all the same.
  if (_foldsUmbrellas && node->_categoryName == kUmbrella && node->_status == 2)
    if (auto* u = dynamic_cast<D_umbrella*>(node)) u->setNodeStatus(1);
  resetSeats();
  const auto slot = vacancyCheck(local);
  if (!slot) return false;
  // Noted by hand, because the occupancy was read before the item was hung.
  _vacancys[*slot] = node;
  hang(node, *slot);
  return true;
}

void SlotRack::swingItems(float amplitude) {
  int k = 0;
  for (zk::SceneObject* o : heldNodes()) {
    ++k;
    const float angle = o->_myInfo ? static_cast<float>(o->_myInfo->params.number("shelfAngle", 0)) : 0.f;
    // The swing runs after a delay, when the node may be gone, so it holds no owning pointer.
    std::weak_ptr<eng::Node> weak = o->weak_from_this();
    std::function<void()> swing = [weak, amplitude, angle] {
      if (auto n = weak.lock()) zk::actionFn.swingAction2(n.get(), amplitude, angle);
    };
    // `k` is already raised: the first node waits 0.1 s, the second 0.15 s.
    o->line({{"delay", 0.05 * (k + 1)}, {"fn", swing}});
  }
}

void SlotRack::initData() {
  StaticNode::initData();
  const size_t held = heldNodes().size();
  if (held > _posList.size())
    eng::engine().reportError(kind() + ": " + std::to_string(held) + " things on " + std::to_string(_posList.size()) +
                              " slots; the extra ones take none");
}

zk::Json SlotRack::sceneState() const {
  zk::Json slots = zk::Json::array();
  for (const zk::SceneObject* s : occupancy()) slots.push_back(s ? 1 : 0);
  return {{"slots", slots}, {"shaking", _shakeing}};
}

bool SlotRack::offerToRacks(zk::MovableNode& item) {
  auto* layer = zk::OrviTool.mainLayer();
  if (!layer || !layer->_bg) return false;
  const eng::Vec2 p = item.dropPoint();
  // The drag system's candidates, topmost first; the racks among them are asked first.
  std::vector<std::weak_ptr<eng::Node>> racks;
  zk::DragSystem::topmostAt(layer->_bg.get(), p, [&](zk::SceneObject& o) {
    auto* rack = dynamic_cast<SlotRack*>(&o);
    if (rack && !rack->_ignoreDetect && rack->hangsHere(item)) racks.push_back(rack->weak_from_this());
    return false;
  });
  // The racks are held weakly and checked again, since a failed offer may have changed the scene
  // before the next one is asked.
  for (auto& w : racks) {
    auto rack = std::dynamic_pointer_cast<SlotRack>(w.lock());
    if (rack && rack->isRunning() && rack->offerSlot(&item)) return true;
  }
  return false;
}

}  // namespace lavira
