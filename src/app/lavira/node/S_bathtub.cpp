/*
 * Takes items and bathing characters into a tub and shows its water when the tap asks for it.
 * staticJudgeNode is the centre: it sends high drops to the locker or floor, offers items for
 * washing, and fits characters with a bath outfit before placing them. _roleNum counts the bathers
 * and must follow each arrival and departure, since it limits entry. Outfits made here are tracked
 * weakly in _clothes so that old ones can be retired.
 */
#include "app/lavira/node/S_bathtub.h"

#include <algorithm>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/Surface.h"
#include "app/lavira/node/S_shower.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/orvi_tool.h"
#include "zk/tool.h"

namespace lavira {

namespace {
bool isOutfit(const zk::DynamicNode* c) { return c && (c->_tag == S_bathtub::kOutfitA || c->_tag == S_bathtub::kOutfitB); }
}  // namespace

S_bathtub::S_bathtub(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_bathtub";
  _imgName = kBack;
  _canPlaceRole = true;
}

void S_bathtub::loadOther() {
  StaticNode::loadOther();
  auto front = eng::Sprite::create(kFront);
  front->setPosition(144.8f, 62.9f);
  // Front and mask lie at 999, above anything dropped in, which gets a depth near 400; the water
  // lies at 0, beneath it.
  addChild(front, 999);
  auto mask = eng::Sprite::create(kMask);
  mask->setPosition(38.9f, 90.8f);
  addChild(mask, 999);
  _water = eng::Sprite::create(std::string(kWaterFrames) + "1.png");
  _water->setPosition(142.4f, 137.7f);
  _water->setVisible(false);
  addChild(_water, 0);
  if (auto* m = Main::current()) m->_bathtub = Main::weakOf<zk::StaticNode>(this);
}

void S_bathtub::initData() {
  StaticNode::initData();
  // Characters already in the tub when it is built never pass through staticJudgeNode, so they are
  // scaled, set bathing and counted here.
  for (auto& c : children())
    if (auto* role = zk::nodeCast<zk::RoleNode>(c.get())) {
      role->setScale(kRoleScale);
      role->batheAction();
      ++_roleNum;
    }
  if (auto* m = Main::current()) m->_fittingRoom = Main::weakOf<zk::StaticNode>(this);
}

eng::Rect S_bathtub::getInteractiveBox() const {
  eng::Rect r = worldBoundingBox();
  r.size.width += 200;
  r.size.height += 30;
  return r;
}

zk::Json S_bathtub::sceneState() const { return {{"water", waterRunning()}, {"roles", _roleNum}}; }

void S_bathtub::waterAction() {
  if (!_water) return;
  _water->setVisible(true);
  waterAct_.stop();
  waterAct_ = eng::A.at(_water.get(), eng::A.cycle({{"image", kWaterFrames, kWaterCount, 0.1}}));
}

void S_bathtub::stopWaterAction() {
  waterAct_.stop();
  if (_water) _water->setVisible(false);
}

void S_bathtub::cleanPet(zk::SceneObject* node) {
  auto* m = Main::current();
  auto shower = m ? Main::partner(m->_shower) : nullptr;
  // Washing needs a shower whose status is above 1; without one the call does nothing.
  if (!shower || shower->_status <= 1) return;
  auto wash = [](eng::Node* n) {
    if (auto* d = dynamic_cast<zk::DynamicNode*>(n); d && d->offersCleanBlot()) d->cleanBlot(0.2);
  };
  if (node) return wash(node);
  // A copy of the list is walked, so cleaning may alter the children.
  for (auto& c : std::vector<eng::Node::Ptr>(children())) wash(c.get());
}

zk::DropAnswer S_bathtub::staticJudgeNode(zk::SceneObject* node) {
  auto* mv = dynamic_cast<zk::MovableNode*>(node);
  if (!mv) return zk::DropAnswer::Refused;
  const eng::Vec2 p0 = surface::dropPointIn(*this, *node);
  eng::Vec2 p = p0;
  float w = node->boundingBoxWithChildren().size.width;

  // High on the left: the wall locker, or down to the floor.
  if (p.x < 160 && p.y > 200) {
    auto* m = Main::current();
    auto locker = m ? Main::partner(m->_locker) : nullptr;
    // The locker decides only for the far corner (x below 60, y above 240) and only at status 1;
    // the rest of this region falls through to the floor.
    if (locker && locker->_status == 1 && p.y > 240 && p.x < 60) return locker->staticJudgeNode(node);
    const eng::Vec2 floorPoint = zk::OrviTool.getFloorPoint(node);
    if (node->_myInfo) node->_myInfo->params.erase("z");
    if (auto* role = dynamic_cast<zk::RoleNode*>(node)) {
      // Sent once; answering handled keeps the drag system from dropping it again.
      role->downAction(floorPoint);
      return zk::DropAnswer::Taken;
    }
    return zk::DropAnswer::Refused;
  }

  auto* role = dynamic_cast<zk::RoleNode*>(node);
  if (!role) {
    // The right limit shrinks with half the item's width: one 40 wide must be dropped left of 230.
    const bool taken = p.y > 30 && p.x < 250 - w / 2;
    if (taken) {
      zk::Tool.limitNodePos(p, 60 + w / 2, 200 - w / 2);
      // Height follows the clamped x. For an item 40 wide x stays within 80 to 180, giving y from
      // 112 at the left to 102 at the right.
      p.y = 98 + (220 - p.x) / 10;
    }
    // Runs before the refusal, so a pet held over the tub is washed even when the drop is not
    // accepted.
    cleanPet(node);
    if (!taken) return zk::DropAnswer::Refused;
  } else {
    if (_roleNum >= kMaxRoles || p.x <= 40 || p.x >= 280 || p.y <= -40) return zk::DropAnswer::Refused;
    // Must come before the width is measured, because the limits below need the width at tub
    // scale.
    role->setScale(kRoleScale * zk::TOLVEN_BG_SCALE2);  // world size as it will sit in the tub
    w = role->boundingBoxWithChildren().size.width;
    role->roleNodeFall();
    replace(role);
    ++_roleNum;
    zk::Tool.limitNodePos(p, 50 + w / 2, 250 - w / 2, 60, 70);
  }
  zk::PlaceOptions o;
  o.size = role ? kRoleScale : mv->_size;
  o.pos = p + surface::anchorOffsetAt(*node, *o.size, mv->_angle);
  // Lower means nearer: y 60 gives 394, y 102 gives 389, so the lower one is drawn in front.
  o.z = static_cast<int>(400 - p.y / 10);
  mv->placeNode(this, o);
  if (role) role->batheAction();
  return zk::DropAnswer::Taken;
}

void S_bathtub::replace(zk::RoleNode* role) {
  if (!role || role->_isSpecialRole || isOutfit(role->getClothesNode())) return;
  if (zk::OrviTool.houseIsFull("outfit")) return;
  // Retiring comes before building, and only once more than kMaxOutfits are tracked.
  if (_clothes.size() > kMaxOutfits) updateRandomClothes();
  const int sex = role->getRoleSex();
  const int tag = (sex == 1 || sex == 4) ? kOutfitA : kOutfitB;
  auto entry = zk::LayoutEntry::make("D_clothes", {{"tag", tag}, {"position", {27, 17}}, {"isNew", true}});
  auto built = std::dynamic_pointer_cast<zk::DynamicNode>(zk::OrviTool.loadUI(entry, this));
  if (!built) return;
  built->_myInfo->params.set("isNew", true);
  _clothes.push_back(built);
  _clothesNode = built;
  replaceCloth(role, built.get());
}

void S_bathtub::replaceCloth(zk::RoleNode* role, zk::DynamicNode* outfit) {
  auto old = role->getClothesNode();
  // Keeps the old clothes alive through the swap, as they are still used after the character has
  // taken the new outfit.
  std::shared_ptr<eng::Node> keepOld = old ? old->shared_from_this() : nullptr;
  zk::PlaceOptions o;
  o.pos = eng::Vec2{50, 100};
  o.z = 1;
  o.noIgnore = true;
  o.noSnd = true;
  outfit->placeNode(role, o);
  // Saved as the character's child, so it is still worn after a floor change.
  zk::OrviTool.saveData(outfit);
  role->setClothesNode(outfit);
  if (outfit->_status == 2) outfit->setNodeStatus(1);
  role->loadChangeParticle();
  if (old) {
    // The old clothes become visible and touchable again, in the saved entry too, and are then put
    // down left of the tub. With the tub's left edge at 500 they land at x 430 to 460.
    old->setVisible(true);
    old->setNodeStatus(2);
    old->_ignoreTouch = false;
    if (old->_myInfo) old->_myInfo->params.set("ignoreTouch", false);
    auto& rnd = eng::engine();
    const float x = worldBoundingBox().minX() - static_cast<float>(rnd.randomInt(40, 70));
    float y = role->worldBoundingBox().minY() + old->contentSize().height +
              static_cast<float>(rnd.randomInt(30, 50)) * zk::TOLVEN_BG_SCALE2;
    y = std::max(y, 120.f);
    old->placeStaticNode({x, y});
  }
  role->roleInitHair();
}

void S_bathtub::updateRandomClothes() {
  eng::Node* floor = zk::OrviTool.rootNode();
  // The list is oldest first, so this finds the oldest outfit that is gone, detached or on the
  // floor. Outfits still worn have another parent and are passed over; if all are worn, none is
  // retired.
  auto it = std::find_if(_clothes.begin(), _clothes.end(), [&](const std::weak_ptr<zk::DynamicNode>& w) {
    auto c = w.lock();
    return !c || !c->parent() || c->parent() == floor;
  });
  if (it == _clothes.end()) return;
  auto outfit = it->lock();
  _clothes.erase(it);
  // A dead or detached outfit only needed dropping from the list.
  if (!outfit || !outfit->parent()) return;
  // Whatever lies on it stays where it is, on the floor.
  std::vector<std::shared_ptr<zk::MovableNode>> lying;
  // Collected first, because moving a node to the floor changes the outfit's children. The moves
  // must precede removeFromParent, or these nodes would go with the outfit.
  for (auto& c : outfit->children())
    if (auto m = std::dynamic_pointer_cast<zk::MovableNode>(c); m && (m->isItem() || m->isRole())) lying.push_back(m);
  for (auto& m : lying) m->placeFloor(floor->convertToNodeSpace(m->worldPosition()));
  zk::OrviTool.removeData(outfit.get());
  outfit->removeFromParent();
}

void S_bathtub::nodeTouchBegan(zk::DynamicNode* node) {
  if (!node) return;
  node->_moveAct.stop();
  node->_moveAct = {};
}

void S_bathtub::roleTouchBegan(zk::RoleNode* role) {
  if (!role) return;
  // Undoes the tub's scale and frees the place for another bather; the count never falls below
  // zero.
  role->setRotation(0);
  role->setScale(1);
  role->setIgnoreDetect(false);
  _roleNum = std::max(0, _roleNum - 1);
  role->recovery();
}

ZK_REGISTER_KIND(S_bathtub);

}  // namespace lavira
