/*
 * Takes small items into a cupboard at a reduced size and passes other nodes to the counter, or to
 * its own floor placement when counter() gives none. staticJudgeNode measures the drop, tests it
 * at the reduced size, then limits the point to the interior before placing. initData applies the
 * same _insideSize to the items already held, so both routes share one factor.
 */
#include "app/lavira/node/S_desk2_cabinet.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/sprite.h"
#include "zk/tool.h"

namespace lavira {

namespace {
constexpr float kMaxInsideHeight = 77, kMaxInsideWidth = 76;  // at the inside size, strictly below
constexpr float kBand = 75, kBandMin = 2, kBandMax = 40, kSide = 5;
}  // namespace

S_desk2_cabinet::S_desk2_cabinet(zk::EntryPtr info) : Cupboard(std::move(info), {}, {kWidth, kHeight}) {
  _categoryName = "s_desk2_cabinet";
  if (_myInfo && _myInfo->params.has("flipX")) {
    const zk::Json& v = _myInfo->params.at("flipX");
    if (v.is_boolean()) _flipX = v.get<bool>();
    else eng::engine().reportError("S_desk2_cabinet " + _name + ": flipX " + v.dump() + " is not true or false; false used");
  }
}

void S_desk2_cabinet::onRender() {
  Cupboard::onRender();
  auto picture = eng::Sprite::create(kPicture);
  picture->setPosition(kWidth / 2, kHeight / 2);
  picture->setFlipX(_flipX);
  picture->setName("cupboardPicture");
  addChild(picture, -1);
}

void S_desk2_cabinet::initData() {
  Cupboard::initData();
  for (auto& c : children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->isItem()) o->setScale(_insideSize * o->_size);
}

zk::DropAnswer S_desk2_cabinet::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const surface::Drop d = surface::measure(*this, _surface, node);
  const float W = _insideSize * d.whole.width, H = _insideSize * d.whole.height;
  if (node->isItem() && H < kMaxInsideHeight && W < kMaxInsideWidth) {
    // The taller the item, the lower it may stand: H 50 gives a top of 25, H 20 gives 55 cut to
    // 40, and H 76 gives -1 raised to 2, so the upper limit never falls below kBandMin.
    const float top = std::clamp(kBand - H, kBandMin, kBandMax);
    eng::Vec2 p = d.p;
    zk::Tool.limitNodePos(p, kSide + W / 2, kWidth - kSide - W / 2, kBandMin, top);
    surface::placeOnTop(*this, node, p, {.size = _insideSize});
    return zk::DropAnswer::Taken;
  }
  if (zk::StaticNode* c = counter()) return c->staticJudgeNode(node);
  placeFloor(node);
  return zk::DropAnswer::Taken;
}

void S_desk2_cabinet::nodeToFloor(zk::SceneObject* node) {
  if (zk::StaticNode* c = counter()) c->placeFloor(node);
  else placeFloor(node);
}

ZK_REGISTER_KIND(S_desk2_cabinet);

}  // namespace lavira
