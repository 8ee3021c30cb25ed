/*
 * Stands dropped characters on one of two fixed places and refuses drops that are not characters.
 * Which places are taken is not stored: taken() works it out from the child characters at each
 * drop, so one that leaves frees its place without a call.
 */
#include "app/lavira/node/S_grocery_room.h"

#include "app/lavira/layer/MainLayer.h"
#include "zk/role_node.h"

namespace lavira {

namespace {
surface::Surface room() {
  surface::Surface s;
  s.offersRoles = true;
  s.rest = surface::Rest::floor();
  return s;
}
size_t nearestPlace(float x) {
  const auto& p = S_grocery_room::kPlaces;
  // A tie goes to place 0: with places at x 60 and 160, x 110 gives 0 and x 111 gives 1.
  return std::abs(x - p[0].x) <= std::abs(x - p[1].x) ? 0 : 1;
}
}  // namespace

S_grocery_room::S_grocery_room(zk::EntryPtr info) : SurfaceNode(std::move(info), room()) {
  _categoryName = "s_grocery_room";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_grocery_room::onRender() {
  SurfaceNode::onRender();
  if (auto* m = Main::current()) m->_groceryRoom = Main::weakOf<zk::StaticNode>(this);
}

std::array<bool, 2> S_grocery_room::taken() const {
  std::array<bool, 2> t{false, false};
  for (zk::RoleNode* r : surface::rolesIn(*this)) t[nearestPlace(convertToNodeSpace(r->dropPoint()).x)] = true;
  return t;
}

zk::DropAnswer S_grocery_room::staticJudgeNode(zk::SceneObject* node) {
  auto* role = dynamic_cast<zk::RoleNode*>(node);
  if (!role) return zk::DropAnswer::Refused;
  const auto t = taken();
  if (t[0] && t[1]) {
    placeFloor(node);
    return zk::DropAnswer::Taken;
  }
  const float x = surface::dropPointIn(*this, *node).x;
  size_t i = nearestPlace(x);
  // One place is free here, since both taken has returned above. Dropped at x 70 with place 0
  // taken, the character goes to place 1.
  if (t[i]) i = 1 - i;
  if (role->_status != zk::RoleNode::kStanding) role->recovery();
  surface::placeOnTop(*this, role, kPlaces[i], {.z = [](eng::Vec2, eng::Vec2) { return kRoleZ; }});
  return zk::DropAnswer::Taken;
}

zk::Json S_grocery_room::sceneState() const { return {{"roles", surface::rolesIn(*this).size()}}; }

ZK_REGISTER_KIND(S_grocery_room);

}  // namespace lavira
