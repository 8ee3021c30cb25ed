/*
 * Moves the view to another floor by animating the scroll root, and prepares the carried character
 * for it. The lock is a flag on the main layer that lockFloor and floorScrollview set and
 * floorLocked reads. The scroll runs as an action list on the root, and its last step calls back
 * into the holder through scrollEnded. markRoles and dropCarried act on the characters at once,
 * independently of the scroll.
 */
#include "app/lavira/node/FloorChange.h"

#include <cmath>
#include <memory>
#include <vector>

#include "app/lavira/layer/MainLayer.h"
#include "engine/actions.h"
#include "zk/character_bar.h"
#include "zk/holders.h"
#include "zk/orvi_tool.h"

namespace lavira {

FloorChangeHolder::FloorChangeHolder(zk::EntryPtr info, int tblIndex) : StaticNode(std::move(info)) {
  _tblIndex = tblIndex;
}

void FloorChangeHolder::onRender() {
  StaticNode::onRender();
  if (auto* m = mainLayer()) m->_roleStaticNode[_tblIndex] = Main::weakOf<zk::StaticNode>(this);
}

eng::Node* FloorChangeHolder::root() { return zk::OrviTool.rootNode(); }
Main* FloorChangeHolder::mainLayer() { return Main::current(); }

// Without a main layer the answer is false, so a holder outside a running house does not count as
// locked.
bool FloorChangeHolder::floorLocked() {
  auto* m = mainLayer();
  return m && m->_noTouch;
}

void FloorChangeHolder::lockFloor() {
  auto* m = mainLayer();
  if (!m) return;
  m->_noTouch = true;
  m->hideBackButton();
  if (auto bar = m->_fixedNode.lock()) bar->iconQuit();
}

void FloorChangeHolder::floorScrollview(int index) {
  auto* m = mainLayer();
  eng::Node* r = root();
  if (!m || !r) return;
  const int now = m->_nowIndex;
  // A higher floor moves the root down. From floor 1 to 2 the first move ends 20 above the exact
  // target, the second goes down those 20, and the rebound goes up 30 and down 30, so the root
  // rests exactly on the target. Change the offsets only in such cancelling pairs.
  const float dir = index > now ? 1.f : -1.f;
  m->_noTouch = true;
  const int floors = std::abs(index - now);
  const eng::Vec2 p = r->position();
  m->loadFalseFloor(true);
  // The root's position is in the main layer's space: the floor height is scaled, the short stop
  // and the rebound are not.
  const eng::Vec2 target{p.x, p.y + float(now - index) * Main::kFloorHeight * zk::TOLVEN_BG_SCALE2 + dir * kShort};
  // The list belongs to the root, which may outlive this holder. If the holder is gone when the
  // scroll finishes, the callback does nothing.
  std::weak_ptr<eng::Node> self = weak_from_this();
  r->line({{"easing", "in", eng::Step{"moveTo", floors * kTravelSeconds, target}, 2},
           {"easing", "out", eng::Step{"moveBy", kSettleSeconds, eng::Vec2{0, -dir * kShort}}, 2},
           {"easing", "in", eng::Step{"moveBy", kReboundOutSeconds, eng::Vec2{0, dir * kRebound}}, 1},
           {"easing", "out", eng::Step{"moveBy", kReboundBackSeconds, eng::Vec2{0, -dir * kRebound}}, 1},
           {"fn", [self, index] {
              if (auto h = std::dynamic_pointer_cast<FloorChangeHolder>(self.lock())) h->scrollEnded(index);
            }}});
}

void FloorChangeHolder::markRoles(int index) {
  const Mark mark = markFor(index);
  // Walks a copy of the child list, so the loop stays valid even if marking changes the list.
  // Children that are not characters are skipped.
  for (auto& c : std::vector<eng::Node::Ptr>(children()))
    if (auto* role = dynamic_cast<zk::RoleNode*>(c.get())) zk::markForFloor(*role, _tblIndex, index, mark.position, mark.z);
}

void FloorChangeHolder::dropCarried(zk::RoleNode& role, Carry how) {
  // Keeps the character alive until the function returns, whatever the dropping does to its other
  // owners.
  auto keep = role.shared_from_this();
  if (how == Carry::Hands) {
    // Parts 1 and 2 are the hands. The size check allows for a character with fewer parts.
    for (size_t i : {size_t(1), size_t(2)})
      if (i < role._partNode.size()) role._partNode[i]->placeNodeToFloor();
    return;
  }
  role.roleNodeFall();
  for (auto& part : std::vector<std::shared_ptr<zk::RolePart>>(role._partNode)) {
    // Items are collected first and dropped afterwards, because dropping may take them out of the
    // child list being walked.
    std::vector<std::shared_ptr<zk::DynamicNode>> held;
    for (auto& c : part->children())
      if (auto item = std::dynamic_pointer_cast<zk::DynamicNode>(c)) held.push_back(item);
    for (auto& item : held) {
      // A flagged item stays on when worn, but still falls when it is in a hand. An item without
      // an entry has no flag and falls.
      const bool stays = item->_myInfo && item->_myInfo->params.flag("ignoreUpdatePlaceNode", false);
      if (stays && part->_categoryName != "hand") continue;
      zk::OrviTool.pickNode(item.get());
      item->placeFloor();
      if (auto* owner = part->getRole()) owner->showHair();
    }
  }
}

}  // namespace lavira
