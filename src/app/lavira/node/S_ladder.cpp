/*
 * Keeps one character at a time on a ladder and records in the entry whether it is taken. A drop
 * is tested in ladder space, moved to a fixed height by rungFor and marked kTaken; touching the
 * character again goes through roleTouchBegan, which frees the ladder. Both paths update the two
 * state fields, call write and then restart the scale animation.
 */
#include "app/lavira/node/S_ladder.h"

#include <cmath>

#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/role_node.h"

namespace lavira {

S_ladder::S_ladder(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_ladder";
  if (_imgName.empty()) _imgName = kPicture;
  if (!_myInfo || !_myInfo->params.has("anchor")) _anchor = {0.5f, 1};
  _canPlaceRole = true;
  _ignoreTouch = true;
  if (!_myInfo) return;
  const zk::Params& p = _myInfo->params;
  if (p.has("isPlace")) {
    const zk::Json& v = p.at("isPlace");
    // Both has to be an integer and one of the two known states; a wrong value is reported and the
    // default kFree stays.
    if (v.is_number_integer() && (v.get<int>() == kFree || v.get<int>() == kTaken)) _isPlace = v.get<int>();
    else eng::engine().reportError("S_ladder " + _name + ": isPlace " + v.dump() + " is not 1 or 2; 1 used");
  }
  if (p.has("scaleNum")) {
    if (auto s = p.optPoint("scaleNum"); s && s->x > 0 && s->y > 0) _scaleNum = *s;
    else eng::engine().reportError("S_ladder " + _name + ": scaleNum " + p.at("scaleNum").dump() + " is not a scale; (1, 1) used");
  }
}

void S_ladder::loadOther() {
  StaticNode::loadOther();
  setScale(_scaleNum.x * _size, _scaleNum.y * _size);
}

eng::Rect S_ladder::getInteractiveBox() const {
  eng::Rect box = worldBoundingBox();
  box.size.width /= 2;
  return box;
}

float S_ladder::rungFor(float y) {
  // Heights snap to four fixed rungs, and the comparisons are strict: a drop at 150 lands on 170,
  // one at exactly 145 on 105, and anything at 80 or below on 45.
  if (y > 210) return 235;
  if (y > 145) return 170;
  if (y > 80) return 105;
  return 45;
}

void S_ladder::write() {
  if (!_myInfo) return;
  _myInfo->params.set("isPlace", _isPlace);
  // As decimals, not the float's binary tail.
  auto decimal = [](float v) { return std::round(double(v) * 1e4) / 1e4; };
  // For example, 0.99f widened to double is about 0.9900000095; multiplied by 10000, rounded and
  // divided back, it is written as 0.99.
  _myInfo->params.set("scaleNum", zk::Json::array({decimal(_scaleNum.x), decimal(_scaleNum.y)}));
}

zk::DropAnswer S_ladder::staticJudgeNode(zk::SceneObject* node) {
  auto* role = dynamic_cast<zk::RoleNode*>(node);
  if (!role || _isPlace != kFree) return zk::DropAnswer::Refused;
  const eng::Rect box = node->worldBoundingBox();
  // The middle of the character's bottom edge decides. There is no upper limit on its height, so a
  // drop above the ladder's top still counts and goes to the rung at 235.
  const eng::Vec2 p = convertToNodeSpace({box.midX(), box.minY()});
  if (!(p.x > 0 && p.x < contentSize().width && p.y > 0)) return zk::DropAnswer::Refused;
  surface::placeOnTop(*this, role, {contentSize().width / 2, rungFor(p.y)});
  _isPlace = kTaken;
  _scaleNum = kUnderLoad;
  write();
  const float s = _size;
  // A give still running from an earlier drop or pick-up would fight the new one over the same
  // scale, so it is ended first.
  stopAllActions();
  eng::A.at(this, eng::A.cycle({{"scaleTo", kStep, kUnderLoad.x * s, kUnderLoad.y * s}, {"scaleTo", kStep, s, s}}, 2));
  return zk::DropAnswer::Taken;
}

void S_ladder::roleTouchBegan(zk::RoleNode* role) {
  if (!role) return;
  _isPlace = kFree;
  _scaleNum = {1, 1};
  write();
  const float s = _size;
  stopAllActions();
  eng::A.at(this, eng::A.line({{"scaleTo", kStep, 1.01f * s, 0.99f * s}, {"scaleTo", kStep, s, s}}));
}

zk::Json S_ladder::sceneState() const {
  auto decimal = [](float v) { return std::round(double(v) * 1e4) / 1e4; };
  return {{"isPlace", _isPlace}, {"scaleNum", {decimal(_scaleNum.x), decimal(_scaleNum.y)}}};
}

ZK_REGISTER_KIND(S_ladder);

}  // namespace lavira
