/*
 * Builds a toilet from layered pictures and decides what a drop on it does. The loading steps
 * create the sprites and finish by applying the status to them. A drop is judged by its bottom
 * centre in the toilet's own space, then a character is seated or paper is dropped in. Both need
 * status 1, and a character also needs _canTouch and a free seat.
 */
#include "app/lavira/node/S_closestool.h"

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/Surface.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"
#include "zk/tool.h"

namespace lavira {

S_closestool::S_closestool(zk::EntryPtr info) : S_baseClosestool(std::move(info)) {
  _categoryName = "s_closestool";
  _imgPath = _myInfo ? _myInfo->params.text("imgPath", kDefaultPath) : kDefaultPath;
  // File names are appended straight to this path, so an empty one falls back to the default
  // folder.
  if (_imgPath.empty()) _imgPath = kDefaultPath;
  _size = 1;
}

eng::Sprite::Ptr S_closestool::part(const std::string& name, eng::Vec2 at, eng::Vec2 anchor, int z, eng::Node* on) {
  auto s = eng::Sprite::create(_imgPath + name);
  s->setAnchorPoint(anchor);
  s->setPosition(at);
  (on ? on : this)->addChild(s, z);
  return s;
}

void S_closestool::loadDisplay() {
  setContentSize({kWidth, kHeight * zk::TOLVEN_BG_SCALE2});
  _stool = part("3.png", {52.7f, 72.3f}, {0.5f, 0}, 0);
  // Keeps its size inside a scaled parent.
  auto* parentObj = dynamic_cast<zk::SceneObject*>(parent());
  const bool inScaledParent = parent() != zk::OrviTool.rootNode() && parentObj && parentObj->_size > 0;
  // Inside a parent of size 0.5, a toilet of size 1 gets scale 2 and so appears at size 1. The
  // test for a size above 0 keeps the division valid.
  setScale(inScaledParent ? _size / parentObj->_size : _size);
}

void S_closestool::loadOther() {
  S_baseClosestool::loadOther();
  if (auto* m = Main::current()) m->_stool = Main::weakOf<zk::StaticNode>(this);
  _lid1 = part("cover/2.png", {52.6f, 53.2f}, {0.5f, 0}, 101);
  _lid1->setVisible(false);
  _lid2 = part("cover/1.png", {52.3f, 201.9f}, {0.5f, 1}, 999);
  _lid2->setVisible(false);
  part("2.png", {53.3f, 114.0f}, {0.5f, 1}, 100);
  _front = part("1.png", {52.61f, 7.82f}, {0.5f, 0}, 300);
  loadWaterTank();
  loadWaterTankSwitch();
  // Comes last, when the lids, front and tank exist.
  setNodeStatus(true);
}

void S_closestool::loadWaterTank() { _waterTank = part("water_tank.png", {52.4f, 113.7f}, {0.5f, 0}, 50); }
void S_closestool::loadWaterTankSwitch() {
  // The switch is a child of the tank and placed in its space, so the tank must be loaded first.
  if (_waterTank) _switch = part("switch/1.png", {104.7f, 37.6f}, {0.34f, 0.6f}, 50, _waterTank.get());
}

zk::DropAnswer S_closestool::staticJudgeNode(zk::SceneObject* node, bool fromOther) {
  if (!node) return zk::DropAnswer::Refused;
  // Here and for door status 2 the answer is Taken although nothing is placed or moved.
  if (fromOther) return zk::DropAnswer::Taken;
  if (auto* m = Main::current()) {
    auto door = m->_toiletDoor.lock();
    if (door && door->_status == 2) return zk::DropAnswer::Taken;
  }
  const eng::Rect b = node->boundingBoxWithChildren();
  eng::Vec2 p = convertToNodeSpace({b.midX(), b.minY()});
  auto* mv = dynamic_cast<zk::MovableNode*>(node);
  if (auto* role = dynamic_cast<zk::RoleNode*>(node)) {
    // The character named 11 passes whatever its status.
    const bool standing = role->_status == 1 || role->_name == "11";
    if (_canTouch && _status == 1 && p.y > -30 && standing && !hasPeople()) {
      auto [at, scale] = judgeRoleNode(role, p);
      // Cleared before placing, so another character dropped now is refused.
      _canTouch = false;
      zk::PlaceOptions o;
      o.pos = at + surface::anchorOffsetAt(*node, scale, role->_angle);
      o.size = scale;
      role->placeNode(this, o);
      return zk::DropAnswer::Taken;
    }
    return zk::DropAnswer::Refused;
  }
  if (mv && node->_categoryName == "d_paper" && _status == 1 && b.size.width < 210 && b.size.height < 248) {
    drop(node, p + surface::anchorOffsetAt(*node, mv->_size, mv->_angle));
    return zk::DropAnswer::Taken;
  }
  return zk::DropAnswer::Refused;
}

ZK_REGISTER_KIND(S_closestool);

}  // namespace lavira
