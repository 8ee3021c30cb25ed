/*
 * Places items on the shelves of a two-sided wardrobe, depending on which sides its doors cover.
 * The pair _status2 is filled from the entry at construction and rebuilt from the door children by
 * adjustCabinetStatus; judgeDynamicNode reads it to turn a drop point into a shelf point.
 * staticJudgeNode checks size first, then kind, then shelf and height, so the order decides
 * between floor and refusal.
 */
#include "app/lavira/node/S_cloth_cabinet.h"

#include <algorithm>

#include "app/lavira/node/S_sliding_door.h"
#include "engine/engine.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"

namespace lavira {

namespace {
surface::Surface wardrobe() {
  surface::Surface s;
  s.offersRoles = true;  // refused, or to the floor when large
  s.rest = surface::Rest::refuse();
  return s;
}
// Crossing bounds (a wide item on the right shelves): the upper one wins, as on every surface.
float clampUpper(float v, float lo, float hi) { return std::min(hi, std::max(lo, v)); }
}  // namespace

S_cloth_cabinet::S_cloth_cabinet(zk::EntryPtr info) : SurfaceNode(std::move(info), wardrobe()) {
  _categoryName = "s_cloth_cabinet";
  if (_imgName.empty()) _imgName = kPicture;
  // Stands on its bottom centre unless the entry says otherwise.
  if (!_myInfo || _myInfo->params.at("anchor").is_null()) _anchor = {0.5f, 0};
  if (!_myInfo) return;
  const zk::Json& st = _myInfo->params.at("status");
  if (st.is_null()) return;
  // Clamping to 1..2 must leave a number unchanged, which admits just those two values. The type
  // tests come first because get<int> needs a number.
  const bool pair = st.is_array() && st.size() == 2 && st[0].is_number_integer() && st[1].is_number_integer() &&
                    std::clamp(st[0].get<int>(), 1, 2) == st[0].get<int>() &&
                    std::clamp(st[1].get<int>(), 1, 2) == st[1].get<int>();
  if (pair) _status2 = {st[0].get<int>(), st[1].get<int>()};
  else eng::engine().reportError("S_cloth_cabinet: status must be a pair of 1s and 2s, not " + st.dump() + "; [2, 2] used");
}

void S_cloth_cabinet::turnRemote(zk::SceneObject* node) {
  auto* m = dynamic_cast<zk::MovableNode*>(node);
  if (!m || node->_categoryName != "d_tvController") return;
  m->_angle = kRemoteAngle;
  m->setRotation(kRemoteAngle);
  m->updateNodeData();
  // The angle is stored as well as shown, so the remote stays turned when it is loaded again.
  zk::OrviTool.saveNodeInfo(m, "angle", kRemoteAngle);
}

void S_cloth_cabinet::initData() {
  SurfaceNode::initData();
  for (auto& c : children()) {
    auto* o = zk::nodeCast<zk::SceneObject>(c.get());
    if (!o) continue;
    if (o->_categoryName == "d_glasses") o->setScale(kGlassesScale);
    turnRemote(o);
  }
}

void S_cloth_cabinet::adjustCabinetStatus() {
  // Both sides start reachable and each door marks the one it covers. With both doors on the same
  // side, the other stays open.
  std::array<int, 2> s{kReachable, kReachable};
  for (auto& c : children())
    if (auto* d = zk::nodeCast<S_sliding_door>(c.get())) s[d->coveredSide()] = kCovered;
  _status2 = s;
}

std::optional<eng::Vec2> S_cloth_cabinet::judgeDynamicNode(const surface::Drop& drop) const {
  const eng::Vec2 p = drop.p;
  const float w = drop.w;
  // The left side has a single shelf. An item 60 wide dropped at (30, 90) lands at (55, 65): x is
  // held to 55..180 and y to 50..65.
  if (p.x > 0 && p.x < kSplitX && _status2[0] == kReachable)
    return eng::Vec2{clampUpper(p.x, 25 + w / 2, 210 - w / 2), clampUpper(p.y, 50, 65)};
  // For an item 185 wide the bounds cross, 317.5 below and 312.5 above, and it lands at 312.5.
  if (p.x > kSplitX && p.y < kSplitY && _status2[1] == kReachable)
    return eng::Vec2{clampUpper(p.x, 225 + w / 2, 405 - w / 2), clampUpper(p.y, 50, 65)};
  // The comparisons are strict, so a point exactly on a dividing line belongs to no shelf.
  if (p.x > kSplitX && p.y > kSplitY && _status2[1] == kReachable)
    return eng::Vec2{clampUpper(p.x, 225 + w / 2, 405 - w / 2), clampUpper(p.y, 140, 150)};
  return std::nullopt;
}

zk::DropAnswer S_cloth_cabinet::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  turnRemote(node);  // also when it is refused
  const surface::Drop drop = surface::measure(*this, _surface, node);
  // Tested before the item check, so an oversized character also goes to the floor instead of
  // being refused.
  if (drop.w > kMaxW || drop.h > kMaxH) {
    placeFloor(node, 0, true);
    return zk::DropAnswer::Taken;
  }
  if (!node->isItem()) return zk::DropAnswer::Refused;
  const auto at = judgeDynamicNode(drop);
  if (!at || node->worldPosition().y < kMinWorldY) return zk::DropAnswer::Refused;
  surface::placeOnTop(*this, node, *at);
  // Set after placing, matching what initData does for glasses already inside.
  if (node->_categoryName == "d_glasses") node->setScale(kGlassesScale);
  return zk::DropAnswer::Taken;
}

zk::Json S_cloth_cabinet::sceneState() const { return {{"status", zk::Json::array({_status2[0], _status2[1]})}}; }

ZK_REGISTER_KIND(S_cloth_cabinet);

}  // namespace lavira
