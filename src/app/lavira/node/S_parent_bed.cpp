/*
 * Lays characters and items on a bed with two sleeping places. A drop enters staticJudgeNode,
 * which sends oversized nodes to the floor, asks dealWithRoleNode or judgeDynamicNode for a place,
 * and puts the node there or on the floor. _status and each sleeper's _sleepIndex must agree: both
 * are set when a character lies down and cleared in roleTouchBegan.
 */
#include "app/lavira/node/S_parent_bed.h"

#include "engine/sprite.h"
#include "zk/globals.h"
#include "zk/role_node.h"
#include "zk/sound.h"
#include "zk/tool.h"

namespace lavira {

namespace {
surface::Surface bed() {
  surface::Surface s;
  s.offersRoles = true;
  s.floor = {.sideDrop = true};
  return s;
}
constexpr int kRoleZ = 3, kHighZ = 2;
}  // namespace

S_parent_bed::S_parent_bed(zk::EntryPtr info) : SurfaceNode(std::move(info), bed()) {
  _categoryName = "s_parent_bed";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_parent_bed::onRender() {
  SurfaceNode::onRender();
  const float w = contentSize().width;
  auto quilt = eng::Sprite::create(kQuilt);
  quilt->setPosition(w / 2, 177.7f);
  addChild(quilt, 99);
  auto tail = eng::Sprite::create(kTail);
  tail->setPosition(w / 2, 58.7f);
  addChild(tail, 999);
}

void S_parent_bed::initData() {
  SurfaceNode::initData();
  for (zk::RoleNode* role : surface::rolesIn(*this)) {
    // The slot is worked out again from the saved x, falling back on the node's own: 120 gives
    // slot 1, 280 gives slot 2.
    const float x = role->_myInfo ? role->_myInfo->params.point("position").x : role->position().x;
    const int slot = x < kSlot1Below ? 0 : 1;
    _status[slot] = 1;
    role->_sleepIndex = slot + 1;
    role->play_sleep();
  }
}

std::optional<S_parent_bed::Choice> S_parent_bed::dealWithRoleNode(eng::Vec2 pos, zk::RoleNode* role, float w) {
  zk::Tool.limitNodePos(pos, w / 2, kAreaWidth - w / 2, kAreaMinY, kAreaMaxY);
  zk::soundEffect.playEffect(kSound);
  // The clamp has already raised low drops to kAreaMinY, so a drop at y 40 becomes 65 and fails
  // here; the character then goes to the floor.
  if (!(pos.y > kAreaMinY)) return std::nullopt;
  // Needs at least one free slot, which the caller checks. A drop at x 150 takes slot 1 if free,
  // otherwise slot 2; one at x 300 takes slot 2 unless that is taken, then slot 1.
  const int slot = ((pos.x < kSlot1Below && _status[0] == 0) || _status[1] == 1) ? 0 : 1;
  _status[slot] = 1;
  role->_sleepIndex = slot + 1;
  role->roleNodeFall();
  eng::Vec2 p = kSlots[slot];
  p.y -= role->lieAction();
  role->play_sleep();
  return Choice{p, kRoleZ};
}

S_parent_bed::Choice S_parent_bed::judgeDynamicNode(eng::Vec2 pos, float w) const {
  zk::Tool.limitNodePos(pos, w / 2, kAreaWidth - w / 2, kAreaMinY, kAreaMaxY);
  return {pos, std::nullopt};
}

void S_parent_bed::writeStatus() {
  if (_myInfo) _myInfo->params.set("status", zk::Json::array({_status[0], _status[1]}));
}

zk::DropAnswer S_parent_bed::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const surface::Drop d = surface::measure(*this, _surface, node);
  if (d.w > kMaxWidth || (!node->isRole() && d.h > kMaxItemHeight)) {
    placeFloor(node, 0, true);
    return zk::DropAnswer::Taken;
  }
  std::optional<Choice> choice;
  auto* role = dynamic_cast<zk::RoleNode*>(node);
  // With both slots taken a character gets no choice and ends up on the floor below.
  if (role && (_status[0] == 0 || _status[1] == 0)) choice = dealWithRoleNode(d.p, role, d.w);
  else if (node->isItem()) choice = judgeDynamicNode(d.p, d.w);
  if (choice && choice->pos.y > kHighY) choice->z = kHighZ;
  // An item's place has only been calculated so far, so refusing it here leaves the bed and
  // _status unchanged.
  if (node->isItem()) {
    const float y = node->worldPosition().y;
    if (y < kMinWorldY || y > kMaxWorldY * zk::Y_FACTOR) return zk::DropAnswer::Refused;
  }
  if (choice) {
    const std::optional<int> z = choice->z;
    surface::placeOnTop(*this, node, choice->pos,
                        {.z = z ? std::function<int(eng::Vec2, eng::Vec2)>([z](eng::Vec2, eng::Vec2) { return *z; })
                                : nullptr});
    if (role && role->_categoryName == "child" && role->_name == "16" && role->_hairs.size() > 1)
      role->_hairs[1]->setVisible(false);
  } else {
    placeFloor(node, 0, true);
  }
  writeStatus();
  return zk::DropAnswer::Taken;
}

void S_parent_bed::roleTouchBegan(zk::RoleNode* role) {
  if (!role) return;
  // _sleepIndex is the slot number, 0 meaning not in bed, so the slot must be freed before the
  // index is reset.
  if (role->_sleepIndex == 1 || role->_sleepIndex == 2) _status[role->_sleepIndex - 1] = 0;
  role->setIgnoreDetect(false);
  role->_sleepIndex = 0;
  role->recovery();
}

zk::Json S_parent_bed::sceneState() const { return {{"status", {_status[0], _status[1]}}}; }

ZK_REGISTER_KIND(S_parent_bed);

}  // namespace lavira
