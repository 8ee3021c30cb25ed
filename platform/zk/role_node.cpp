/*
 * Assembles a character from six sprite parts and changes its look by moving and turning them.
 * build() makes the parts and must come before any pose; the pose methods all go through
 * setPose(), which resets the layout, applies the offsets and sets _status. Items are held as
 * children of the hand parts, while worn clothes are children of the character itself. holdNode()
 * fills the hands, and roleNodeFall() empties them onto the floor.
 */
#include "zk/role_node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/label.h"
#include "engine/engine.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"
#include "zk/sound.h"
#include "zk/tool.h"
#include "zk/static_node.h"

namespace zk {

namespace {

struct BodyShape {
  const char* kind;
  float width, height;
};
constexpr BodyShape kShapes[] = {{"adult", 80, 200}, {"child", 60, 150},    {"baby", 50, 90},
                                 {"capsule", 60, 110}, {"lvFather", 90, 215}, {"lvMother", 80, 205}};

BodyShape shapeOf(const std::string& kind) {
  for (auto& s : kShapes)
    if (kind == s.kind) return s;
  // An unknown kind gets the first row, so "adult" has to stay at the top of the table.
  return kShapes[0];
}

// Sizes a part sprite to w x h whatever its picture's size.
void fit(eng::Sprite& part, float w, float h) {
  auto cs = part.contentSize();
  // A part meant to be 56 wide with a picture 112 wide is scaled to 0.5; a picture without a size
  // keeps scale 1 instead of dividing by zero.
  part.setScale(cs.width > 0 ? w / cs.width : 1, cs.height > 0 ? h / cs.height : 1);
}

constexpr float kLegShare = 0.38f;  // of the character's height

// These values index _partNode, kPartNames and kPartPictures alike, so the order must change in
// all of them together, with PartCount last.
enum Part { Body, LeftHand, RightHand, Head, LeftLeg, RightLeg, PartCount };
constexpr const char* kPartNames[] = {"body", "hand", "hand", "head", "leg", "leg"};
constexpr const char* kPartPictures[] = {"body", "hand", "hand", "head", "leg", "leg"};

struct RoleKinds {
  // Run by the static object below, this makes layout entries such as "R_child" build a RoleNode.
  RoleKinds() {
    for (const char* k : RoleNode::kBodyKinds)
      kinds().add(std::string("R_") + k, [](EntryPtr e) { return std::make_shared<RoleNode>(std::move(e)); });
  }
};
const RoleKinds registerRoleKinds;

}  // namespace

RoleNode* RolePart::getRole() const { return ancestorOf<RoleNode>(this); }

void RolePart::placeNodeToFloor() {
  // The items are collected first because putting them on the floor changes the child list being
  // walked; the shared pointers also keep them alive between leaving the hand and landing.
  std::vector<std::shared_ptr<DynamicNode>> held;
  for (auto& c : children())
    if (auto d = std::dynamic_pointer_cast<DynamicNode>(c)) held.push_back(d);
  for (auto& d : held) {
    OrviTool.pickNode(d.get());
    d->placeFloor();
  }
}

bool RoleNode::isBodyKind(const std::string& k) {
  return std::find(kBodyKinds.begin(), kBodyKinds.end(), k) != kBodyKinds.end();
}

// An unlisted body kind does not fail: the constructor turns it into an adult, though the entry
// keeps the name it was given.
std::shared_ptr<RoleNode> RoleNode::make(const std::string& bodyKind) {
  auto role = std::make_shared<RoleNode>(LayoutEntry::make("R_" + bodyKind, {{"sceneId", 11}}));
  role->build();
  return role;
}

RoleNode::RoleNode(EntryPtr info) : MovableNode(std::move(info)) {
  _myType = "RoleNode";
  std::string kind = _myInfo ? _myInfo->node : "R_adult";
  // "R_child" becomes "child"; a name without the prefix is taken whole, and one that is not a
  // body kind becomes "adult".
  _categoryName = kind.rfind("R_", 0) == 0 ? kind.substr(2) : kind;
  if (!isBodyKind(_categoryName)) _categoryName = "adult";
  if (_myInfo) _isSpecialRole = _myInfo->params.flag("isSpecialRole", false);
  // Without an anchor in the entry the character stands on the middle of its bottom edge, so its
  // position is where its feet are.
  if (!_myInfo || !_myInfo->params.has("anchor")) _anchor = {0.5f, 0};
}

void RoleNode::build() {
  auto shape = shapeOf(_categoryName);
  setContentSize({shape.width, shape.height});
  setAnchorPoint(_anchor);
  setPosition(_position);
  setScale(_size);
  setRotation(_angle);
  _partNode.clear();
  const std::string folder = "role/" + _categoryName + "/";
  for (int i = 0; i < PartCount; ++i) {
    auto part = std::make_shared<RolePart>();
    part->_categoryName = kPartNames[i];
    part->setPicture(folder + kPartPictures[i] + ".png");
    // Both hands share one category and picture, so only the node name tells left from right.
    part->setName(i == LeftHand ? "leftHand" : i == RightHand ? "rightHand" : kPartNames[i]);
    // Legs and the far hand behind the body, the near hand and head in front.
    int z = (i == LeftLeg || i == RightLeg || i == LeftHand) ? -1 : (i == Head ? 2 : 1);
    addChild(part, z);
    // Pushed in Part order, which is what lets _partNode be indexed by Part.
    _partNode.push_back(part);
  }
  layoutParts();
  setPose(Pose::Stand);
}

// Puts the parts in their standing places, which the poses then offset. An adult of 80 x 200 gets
// legs 76 high, a body 74 high from y = 76, and a head of 60 from y = 148, 2 below the body's top
// so that no gap shows.
void RoleNode::layoutParts() {
  const float w = contentSize().width, h = contentSize().height;
  const float legH = h * kLegShare, bodyH = h * 0.37f, headD = std::min(w * 0.8f, h * 0.3f);
  auto& body = *_partNode[Body];
  fit(body, w * 0.7f, bodyH);
  body.setAnchorPoint({0.5f, 0}).setPosition(w / 2, legH);
  auto& head = *_partNode[Head];
  fit(head, headD, headD);
  head.setAnchorPoint({0.5f, 0}).setPosition(w / 2, legH + bodyH - 2);
  for (int i : {LeftLeg, RightLeg}) {
    auto& leg = *_partNode[i];
    fit(leg, w * 0.22f, legH);
    // Anchored at its top, a leg turns about the hip when a pose or the walk rotates it.
    leg.setAnchorPoint({0.5f, 1}).setPosition(i == LeftLeg ? w * 0.36f : w * 0.64f, legH);
  }
  for (int i : {LeftHand, RightHand}) {
    auto& hand = *_partNode[i];
    fit(hand, w * 0.24f, w * 0.24f);
    hand.setAnchorPoint({0.5f, 0.5f}).setPosition(i == LeftHand ? w * 0.08f : w * 0.92f, legH + bodyH * 0.45f);
  }
}

void RoleNode::setPose(Pose p) {
  // Before build() there are no parts, so the request is dropped and pose_ and _status keep their
  // values.
  if (_partNode.size() < PartCount) return;
  walk_.stop();
  // Poses shift parts relative to where they are; without this reset, sitting twice would lower
  // the body twice.
  layoutParts();
  const float w = contentSize().width, h = contentSize().height;
  const float legH = h * kLegShare;
  auto lift = [&](float dy) {
    for (int i : {Body, Head, LeftHand, RightHand}) {
      auto& part = *_partNode[i];
      part.setPosition(part.position().x, part.position().y + dy);
    }
  };
  for (auto& part : _partNode) part->setRotation(0);
  if (auto z = childByName("sleepMark")) z->removeFromParent();
  switch (p) {
    case Pose::Stand:
      break;
    case Pose::Sit:
      // Thighs forward, seat lowered.
      for (int i : {LeftLeg, RightLeg}) _partNode[i]->setRotation(-80).setPosition(_partNode[i]->position().x, legH * 0.45f);
      // Lowering by 0.55 of the leg height leaves the body's bottom at 0.45 of it, the figure
      // sitAction() returns; change the two together.
      lift(-legH * 0.55f);
      break;
    case Pose::Lie:
      for (int i : {LeftHand, RightHand}) _partNode[i]->setPosition(_partNode[i]->position().x, h * 0.8f);
      break;
    case Pose::Sleep: {
      _partNode[Head]->setRotation(25);
      auto mark = eng::Label::create("z z", 18, {40, 40, 120});
      mark->setName("sleepMark");
      mark->setPosition(w * 0.9f, h * 0.98f);
      // Above the head's z of 2, so the mark is not hidden. The next setPose() finds it by name
      // and removes it.
      addChild(mark, 3);
      break;
    }
    case Pose::Bathe:
      // Knees up under the water, seat on the tub's floor.
      for (int i : {LeftLeg, RightLeg}) _partNode[i]->setRotation(i == LeftLeg ? -60 : 60).setPosition(_partNode[i]->position().x, legH * 0.5f);
      lift(-legH * 0.5f);
      break;
    case Pose::Walk: {
      auto swing = [](float deg) {
        return eng::A.cycle({{"rotateTo", 0.2, deg}, {"rotateTo", 0.2, -deg}});
      };
      walk_ = eng::A.at(_partNode[LeftLeg].get(), swing(20));
      // The opposite sign puts the right leg half a swing behind the left, so the legs cross.
      eng::A.at(_partNode[RightLeg].get(), swing(-20));
      break;
    }
  }
  pose_ = p;
  switch (p) {
    case Pose::Stand:
    case Pose::Walk: _status = kStanding; break;
    case Pose::Sit: _status = kSitting; break;
    case Pose::Lie: _status = kLying; break;
    case Pose::Sleep: _status = kSleeping; break;
    case Pose::Bathe: _status = kBathing; break;
  }
}

// Returns the seat's height above the character's bottom edge, scaled by _size: for an adult at
// _size 1, 200 * 0.38 * 0.45 = 34.2.
float RoleNode::sitAction() {
  setPose(Pose::Sit);
  // The seat is the body's bottom, which the sitting pose lowers to 0.45 of the legs' height.
  return contentSize().height * kLegShare * 0.45f * _size;
}

float RoleNode::lieAction() {
  setPose(Pose::Lie);
  // A quarter of the width: 20 for an adult at _size 1.
  return contentSize().width * 0.25f * _size;
}

void RoleNode::batheAction() { setPose(Pose::Bathe); }

std::string RoleNode::poseName() const {
  switch (pose_) {
    case Pose::Stand: return "stand";
    case Pose::Sit: return "sit";
    case Pose::Lie: return "lie";
    case Pose::Sleep: return "sleep";
    case Pose::Walk: return "walk";
    case Pose::Bathe: return "bathe";
  }
  return "stand";
}

int RoleNode::getRoleSex() const {
  const int fallback = _categoryName == "lvMother" ? 1 : 2;
  if (!_myInfo || !_myInfo->params.has("sex")) return fallback;
  const Json& v = _myInfo->params.at("sex");
  // Only a JSON integer from 1 to 4 is accepted; 5 or the string "1" is reported and replaced by
  // the fallback.
  if (v.is_number_integer() && v.get<int>() >= 1 && v.get<int>() <= 4) return v.get<int>();
  eng::engine().reportError("RoleNode " + _name + ": sex " + v.dump() + " is not 1 to 4; " + std::to_string(fallback) + " used");
  return fallback;
}

DynamicNode* RoleNode::getClothesNode() const {
  // The remembered node counts only while it is still a direct child; otherwise the children are
  // searched, which also finds clothes that were never passed to setClothesNode().
  if (auto c = clothes_.lock(); c && c->parent() == this) return c.get();
  for (auto& child : children())
    if (auto* d = dynamic_cast<DynamicNode*>(child.get()); d && d->_categoryName == "d_clothes") return d;
  return nullptr;
}

void RoleNode::setClothesNode(DynamicNode* clothes) {
  clothes_ = clothes ? std::static_pointer_cast<DynamicNode>(clothes->shared_from_this()) : nullptr;
  // Null only forgets the remembered node; the touch flags of the former clothes stay as they
  // were.
  if (!clothes) return;
  // Worn clothes come off with the character, not by a finger.
  clothes->_ignoreTouch = true;
  // Written to the entry as well as the node, so the saved layout carries the flag too.
  if (clothes->_myInfo) clothes->_myInfo->params.set("ignoreTouch", true);
}

void RoleNode::downAction(eng::Vec2 floorPoint) {
  auto* layer = OrviTool.mainLayer();
  eng::Node* floorNode = layer ? layer->getFloorNode(this) : OrviTool.rootNode();
  if (!floorNode) return;
  // Taken in the floor's space before placeFloor() moves the character, since the old place cannot
  // be read afterwards.
  const eng::Vec2 from = floorNode->convertToNodeSpace(worldPosition());
  recovery();
  placeFloor(floorPoint);
  // The character already belongs to the floor at this point; it is put back at its old place only
  // so that the jump can show the way to floorPoint.
  setPosition(from);
  eng::A.at(this, eng::A.line({{"jumpTo", 0.4, floorPoint, 40, 1}}));
}

void RoleNode::roleInitHair() { showHair(); }

void RoleNode::loadChangeParticle() {
  soundEffect.playEffect("sfx26105020");
  const auto cs = contentSize();
  for (const char* name : {"huanzhuang1", "shicaibianshen"})
    if (auto p = Tool.createParticle(name, this, 500)) {
      p->setScale(0.6f);
      p->setPosition(cs.width / 2, cs.height / 2);
    }
  // The second factor is the inverse of the first, so the pulse ends at the scale it began with,
  // whatever that was.
  eng::A.at(this, eng::A.line({{"delay", 0.25}, {"scaleBy", 0.15, 1.1}, {"scaleBy", 0.1, 1 / 1.1}}));
}

void RoleNode::play_sleep() { setPose(Pose::Sleep); }
void RoleNode::recovery() { setPose(Pose::Stand); }

void RoleNode::walkAction(bool, bool) { setPose(Pose::Walk); }

void RoleNode::stopwalkAction(const void*, bool) {
  // walk_ holds only the left leg's swing, so both legs are stopped here before the standing pose
  // straightens them.
  for (int i : {LeftLeg, RightLeg})
    if (size_t(i) < _partNode.size()) _partNode[i]->stopAllActions();
  setPose(Pose::Stand);
}

void RoleNode::showHair() {
  if (size_t(Head) < _partNode.size()) _partNode[Head]->setVisible(true);
}

// Looks only at the hands' direct children, left hand first; worn clothes are not included.
std::vector<DynamicNode*> RoleNode::heldItems() const {
  std::vector<DynamicNode*> out;
  for (int i : {LeftHand, RightHand}) {
    if (size_t(i) >= _partNode.size()) continue;
    for (auto& c : _partNode[i]->children())
      if (auto* d = dynamic_cast<DynamicNode*>(c.get())) out.push_back(d);
  }
  return out;
}

void RoleNode::roleNodeFall() {
  for (int i : {LeftHand, RightHand})
    if (size_t(i) < _partNode.size()) _partNode[i]->placeNodeToFloor();
}

void RoleNode::setIgnoreDetect(bool ignore) {
  _ignoreDetect = ignore;
  // Held items follow the character, so a carried item is not detected while its holder is
  // ignored.
  for (auto* d : heldItems()) d->_ignoreDetect = ignore;
}

DropAnswer RoleNode::holdNode(DynamicNode* item) {
  if (!item) return zk::DropAnswer::Refused;
  // The right hand is tried first. Any child at all makes a hand count as full, and with both full
  // the item is refused and left where it was.
  for (int i : {RightHand, LeftHand}) {
    if (size_t(i) >= _partNode.size()) continue;
    auto& hand = *_partNode[i];
    if (!hand.children().empty()) continue;
    PlaceOptions o;
    o.z = 1;
    item->placeNode(&hand, o);
    // Has to follow placeNode(), because fitHeld() finds the hand through the item's parent.
    fitHeld(item);
    // The entry was written before the fit: keep it where the item now is.
    item->updateNodeData();
    return zk::DropAnswer::Taken;
  }
  return zk::DropAnswer::Refused;
}

// Centres the item and cancels the hand's scale: in a hand scaled to 0.25, an item of _size 1 is
// set to 4, and 4 * 0.25 shows it at 1. The 0.01 floor guards against dividing by zero. An item
// whose parent is not a RolePart is left alone.
void RoleNode::fitHeld(DynamicNode* item) {
  auto* hand = dynamic_cast<RolePart*>(item ? item->parent() : nullptr);
  if (!hand) return;
  auto cs = hand->contentSize();
  item->setPosition(cs.width / 2, cs.height / 2);
  // The hand is scaled to its picture; undo that so the item keeps its own size.
  item->setScale(item->_size / std::max(0.01f, hand->scaleX()), item->_size / std::max(0.01f, hand->scaleY()));
}

bool RoleNode::showsAt(eng::Vec2 world) const {
  // Tests the parts and not the content box, so a point in the gap between the legs misses the
  // character.
  for (auto& part : _partNode)
    if (part->isVisible() && part->opacity() > 0 && !part->isTransparentAt(world)) return true;
  return false;
}

eng::Node* RoleNode::childContainer(const LayoutEntry& child) {
  // Held items carry their hand; clothes without one are worn.
  if (child.node == "D_clothes" && !child.params.has("hand")) return this;
  int h = child.params.integer("hand", 2);
  // Value 1 picks hand(0); any other value, or none, picks hand(1). If that hand does not exist,
  // the character itself takes the child.
  auto* part = hand(h == 1 ? 0 : 1);
  return part ? static_cast<eng::Node*>(part) : this;
}

void RoleNode::updateNodeData() {
  MovableNode::updateNodeData();
  // Keeps a sceneId already in the entry and writes 11 where there is none, so the entry has one
  // after each update.
  if (_myInfo) _myInfo->params.set("sceneId", _myInfo->params.integer("sceneId", 11));
}

}  // namespace zk
