/*
 * Fits drops to one of four chair shapes, chosen by tag from a table. staticJudgeNode works
 * through a fixed order: the storage room, the desk corner, a character on the free seat, an item
 * on the seat, and last the floor or a fixed height. Whether the seat is taken is read from the
 * children before it is tested, so no flag has to be kept in step when something leaves. onRender
 * turns tag 1 into an invisible chair that takes no items.
 */
#include "app/lavira/node/S_chair1.h"

#include "app/lavira/layer/MainLayer.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "zk/role_node.h"
#include "zk/tool.h"

namespace lavira {

namespace {

struct ChairType {
  surface::Rect seat;      // the seat rectangle (items are clamped into it, not narrowed)
  eng::Vec2 point;         // where a character sits
  surface::Polygon poly;   // the seat's outline for footprint fitting
};

const ChairType& typeOf(int tag) {
  static const ChairType types[] = {
      {{.left = 25, .right = 120, .bottom = 35, .top = 65}, {72.5f, 35}, {{72, 35}, {123, 49}, {74, 67}, {22, 49}}},
      {{.left = 31, .right = 107, .bottom = 65, .top = 100}, {69, 65}, {{70, 64}, {107, 86}, {68, 107}, {31, 83}}},
      {{.left = 8, .right = 82, .bottom = 65, .top = 100}, {45, 65}, {{46, 64}, {82, 82}, {45, 106}, {8, 84}}},
      {{.left = 2, .right = 150, .bottom = 80, .top = 114}, {76, 80}, {{86, 73}, {154, 104}, {72, 139}, {5, 118}}},
  };
  // Rows count from 0, so tag 3 reads the third row; a tag outside 1 to 4 reads the first.
  return types[(tag >= 1 && tag <= 4 ? tag : 1) - 1];
}

int chairTag(const zk::SceneObject& chair) {
  if (!chair._myInfo || !chair._myInfo->params.has("tag")) return 1;
  const zk::Json& v = chair._myInfo->params.at("tag");
  if (v.is_number_integer() && v.get<int>() >= 1 && v.get<int>() <= 4) return v.get<int>();
  eng::engine().reportError("S_chair1 " + chair._name + ": tag " + v.dump() + " is not 1 to 4; 1 used");
  return 1;
}

bool entryFlag(const zk::SceneObject& o, const char* key, bool def) {
  if (!o._myInfo || !o._myInfo->params.has(key)) return def;
  const zk::Json& v = o._myInfo->params.at(key);
  // Only a real boolean counts: a 1 in the entry is reported and the default used.
  if (v.is_boolean()) return v.get<bool>();
  eng::engine().reportError(o._categoryName + std::string(" ") + o._name + ": " + key + " " + v.dump() +
                            " is not true or false; " + (def ? "true" : "false") + " used");
  return def;
}

}  // namespace

S_chair1::S_chair1(zk::EntryPtr info) : SurfaceNode(std::move(info), {}) {
  _categoryName = "s_chair1";
  _tag = chairTag(*this);
  _flipX = entryFlag(*this, "flipX", false);
  _canPlaceDy = entryFlag(*this, "canPlaceDy", true);
  // Tag 3 shares tag 2's picture but keeps its own row of seat values.
  if (_imgName.empty()) _imgName = kFolder + std::to_string(_tag == 3 ? 2 : _tag) + ".png";
  const ChairType& t = typeOf(_tag);
  // The base class got an empty surface, as the seat depends on the tag; it is filled in here.
  _surface.tops = {{.rect = t.seat, .poly = t.poly}};
  _surface.offersRoles = true;
  _canPlaceRole = true;
  _surface.fixHeight = kFixHeight;
  _seats = {0};
}

void S_chair1::onRender() {
  SurfaceNode::onRender();
  if (_tag != 1) return;
  // The front chair shows through its parent, behind the table's picture: the chair itself
  // draws nothing (a seated character with it), and takes no items.
  if (eng::Node* p = parent()) {
    // The picture takes over the chair's position once, and is a child of the parent, not of the
    // chair.
    auto picture = eng::Sprite::create(_imgName);
    picture->setAnchorPoint({0.5f, 0});
    picture->setPosition(position());
    picture->setName("chairPicture");
    p->addChild(picture, -2);
  }
  // The size is read before the image goes and set again afterwards, because the drop tests
  // compare against contentSize.
  const eng::Size size = contentSize();
  setImage(nullptr);
  setContentSize(size);
  // Overrides whatever the entry's canPlaceDy said.
  _canPlaceDy = false;
}

void S_chair1::loadOther() {
  SurfaceNode::loadOther();
  setFlipX(_flipX);
}

void S_chair1::initData() {
  SurfaceNode::initData();
  for (zk::RoleNode* role : surface::rolesIn(*this)) role->sitAction();
}

bool S_chair1::occupied() const {
  for (auto& c : children())
    if (auto* o = dynamic_cast<const zk::SceneObject*>(c.get()); o && (o->isItem() || o->isRole())) return true;
  return false;
}

eng::Vec2 S_chair1::seatPoint() const { return typeOf(_tag).point; }

float S_chair1::fixHeightFor(float x) const {
  const float width = contentSize().width;
  // At a width of 120, tag 2 gives 170 for x -5, 130 for x 60 and 230 for x 120. Tag 3 has one
  // border: 130 right of 0, else 230.
  if (_tag == 2) return x < 0 ? 170 : (x < width ? 130 : 230);
  if (_tag == 3) return x > 0 ? 130 : 230;
  return 230;
}

zk::DropAnswer S_chair1::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const surface::Drop d = surface::measure(*this, _surface, node);
  auto* role = dynamic_cast<zk::RoleNode*>(node);
  // High over the front chair by the storage room: the room takes it, whatever it answers.
  if (role && _tag == 1 && position().x > kGroceryMinX && d.p.y > contentSize().height - kGroceryBelowTop) {
    auto* m = Main::current();
    if (auto room = m ? Main::partner(m->_groceryRoom) : nullptr) {
      surface::handOver(*room, node);
      return zk::DropAnswer::Taken;
    }
    // Tells a room that has gone from one never set: a weak pointer never set ranks equal to an
    // empty one, so nothing is reported. An expired one still ranks apart, and is reported once
    // per chair.
    if (m && !_roomReported && !m->_groceryRoom.owner_before(std::weak_ptr<zk::StaticNode>{}) &&
        std::weak_ptr<zk::StaticNode>{}.owner_before(m->_groceryRoom)) {
      _roomReported = true;
      eng::engine().reportError("S_chair1: the storage room is gone; the chair takes the character itself");
    }
  }
  _seats = {occupied() ? 1 : 0};
  // Applies to items only: one dropped at {80, 160} is refused, one at {80, 150} goes on to the
  // seat test.
  if (_tag == 4 && node->isItem() && d.p.x < kDeskCornerX && d.p.y > kDeskCornerY) return zk::DropAnswer::Refused;
  const bool inside = d.p.x > 0 && d.p.x < d.width && d.p.y > 0;
  if (inside && _seats[0] == 0) {
    if (role && role->_status == zk::RoleNode::kStanding) {
      _seats[0] = 1;
      surface::seatRole(*this, role, seatPoint());
      return zk::DropAnswer::Taken;
    }
    if (node->isItem() && _canPlaceDy) {
      // Clamped into the seat rectangle as it is, then fitted with the item's own width.
      surface::Drop seat = d;
      // The fit below uses the width of the node's interactive box in place of the measured one.
      seat.w = node->getInteractiveBox().size.width;
      eng::Vec2 p = d.p;
      const surface::Rect& r = _surface.tops.front().rect;
      // On tag 2 a drop at {20, 120} is pulled to {31, 100}. The rectangle's corners can lie
      // outside the outline, so the polygon test still has to follow.
      zk::Tool.limitNodePos(p, r.left, r.right, r.bottom, r.top);
      if (surface::judgeInside(_surface.tops.front().poly, seat.w, p)) {
        surface::placeOnTop(*this, node, p);
        return zk::DropAnswer::Taken;
      }
    }
  }
  // Takes what the seat did not: drops beside the chair or on a taken seat, characters not
  // standing, and items that do not fit. The answer is Taken in each case.
  if (_tag == 4) placeFloor(node);
  else placeFixPos(node, fixHeightFor(d.p.x));
  return zk::DropAnswer::Taken;
}

void S_chair1::roleTouchBegan(zk::RoleNode* role) {
  // No seat flag to clear: occupied() looks at the children the next time.
  if (role && role->_status != zk::RoleNode::kStanding) role->recovery();
}

zk::Json S_chair1::sceneState() const { return {{"seat", occupied() ? 1 : 0}}; }

ZK_REGISTER_KIND(S_chair1);

}  // namespace lavira
