/*
 * Seats one character or lays small items on a chair whose item area depends on its tag. A drop is
 * measured once, tried as a sitter within generous bounds, then as an item within tighter ones.
 * _status records only a seated character; items are found by looking at the children. For tag 1
 * the sitter is also made known to the main layer, and taking the character away undoes both
 * records.
 */
#include "app/lavira/node/S_chair.h"

#include "app/lavira/layer/MainLayer.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "zk/role_node.h"

namespace lavira {

namespace {

// The item area of each tag: x range (narrowed by half the item's width), y range.
surface::Top areaOf(int tag) {
  if (tag == 1) return {.rect = {.left = 4, .right = 133, .bottom = 75, .top = 100}};
  return {.rect = {.left = 4, .right = 98, .bottom = 55, .top = 75}};
}

// The entry's tag when it is 1 to 3; else reported and 1.
int chairTag(const zk::SceneObject& chair, const char* kind, int last) {
  // A missing tag gives 1 silently; only one that is present but unusable is reported. With last
  // at 3, a tag of 4 or the text "2" ends as 1.
  if (!chair._myInfo || !chair._myInfo->params.has("tag")) return 1;
  const zk::Json& v = chair._myInfo->params.at("tag");
  if (v.is_number_integer() && v.get<int>() >= 1 && v.get<int>() <= last) return v.get<int>();
  eng::engine().reportError(std::string(kind) + " " + chair._name + ": tag " + v.dump() + " is not 1 to " +
                            std::to_string(last) + "; 1 used");
  return 1;
}

surface::Surface seat(int tag) {
  surface::Surface s;
  s.measure = surface::Measure::World;
  s.tops = {areaOf(tag)};
  s.offersRoles = true;
  return s;
}

}  // namespace

S_chair::S_chair(zk::EntryPtr info) : SurfaceNode(std::move(info), seat(1)) {
  _categoryName = "s_chair";
  _status = 0;
  _tag = chairTag(*this, TAG, 3);
  // The base class was given tag 1's area because the tag was not read yet; this puts in the right
  // one.
  _surface.tops = {areaOf(_tag)};
  if (_imgName.empty()) _imgName = kFolder + std::to_string(_tag) + ".png";
}

void S_chair::onRender() {
  SurfaceNode::onRender();
  if (_tag >= 2) {
    auto shadow = eng::Sprite::create(kShadow);
    shadow->setPosition(53.1f, 10.0f);
    addChild(shadow, -1);
  }
}

void S_chair::initData() {
  SurfaceNode::initData();
  // A character saved on the chair sits again where it was saved.
  for (zk::RoleNode* role : surface::rolesIn(*this)) {
    _status = 1;
    role->sitAction();
    registerSitter(role);
  }
}

bool S_chair::hasHeldChild() const {
  // The shadow is a plain sprite, not a scene object, so it does not make the chair count as
  // occupied.
  for (auto& c : children())
    if (auto* o = dynamic_cast<const zk::SceneObject*>(c.get()); o && !o->_categoryName.empty()) return true;
  return false;
}

void S_chair::registerSitter(zk::RoleNode* role) {
  if (_tag != 1) return;
  if (auto* m = Main::current()) m->_roleNode1 = Main::weakOf(role);
}

zk::DropAnswer S_chair::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const surface::Drop d = surface::measure(*this, _surface, node);
  auto* role = dynamic_cast<zk::RoleNode*>(node);
  // For a width of 100 the character may be dropped from x -20 to 120 and down to y -50, edges
  // excluded. An item on the chair blocks sitting.
  if (role && role->_status == zk::RoleNode::kStanding && _status == 0 && !hasHeldChild() && d.p.x > -0.2f * d.width &&
      d.p.x < 1.2f * d.width && d.p.y > -50) {
    _status = 1;
    surface::seatRole(*this, role, kSeat);
    registerSitter(role);
    return zk::DropAnswer::Taken;
  }
  const bool inside = d.p.x > 0 && d.p.x < d.width && d.p.y > 0;
  if (inside && _status == 0 && d.w < kMaxItemWidth) {
    // A character that could not be seated can get here too, for example when an item lies on the
    // chair.
    if (d.h > kMaxHeight) {
      placeFloor(node, 0, true);
      return zk::DropAnswer::Taken;
    }
    // The limit falls as the item gets taller: a height of 40 needs y above 50, a height of 100
    // needs y above 20.
    if (node->isItem() && d.p.y > 70 - d.h / 2) {
      if (auto p = surface::pointOn(_surface.tops.front(), d)) {
        surface::placeOnTop(*this, node, *p);
        return zk::DropAnswer::Taken;
      }
    }
  }
  return zk::DropAnswer::Refused;
}

void S_chair::roleTouchBegan(zk::RoleNode* role) {
  if (!role) return;
  if (role->_status != zk::RoleNode::kStanding) role->recovery();
  // The seat is free once its sitter is taken, whatever pose it was in.
  _status = 0;
  // Cleared only if this character is the registered one, so another chair's sitter stays
  // registered.
  if (auto* m = Main::current(); m && m->_roleNode1.lock().get() == role) m->_roleNode1.reset();
}

ZK_REGISTER_KIND(S_chair);

}  // namespace lavira
