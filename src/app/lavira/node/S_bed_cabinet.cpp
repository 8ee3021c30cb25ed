/*
 * Stores items and characters at a single fixed spot, as long as the door is open. initData links
 * the door before anything else asks for it, then gives restored contents their reduced scale. A
 * drop must pass the gate, a side margin and a size test before placeOnTop puts it in.
 */
#include "app/lavira/node/S_bed_cabinet.h"

#include "zk/orvi_tool.h"

namespace lavira {

namespace {
surface::Surface cubby() {
  surface::Surface s;
  s.measure = surface::Measure::WithChildren;
  s.offersRoles = true;  // characters go in too
  s.rest = surface::Rest::refuse();
  return s;
}
}  // namespace

S_bed_cabinet::S_bed_cabinet(zk::EntryPtr info) : SurfaceNode(std::move(info), cubby()) {
  _categoryName = "s_bed_cabinet";
  if (_imgName.empty()) _imgName = kPicture;
  _ignoreTouch = true;
}

void S_bed_cabinet::onRender() {
  SurfaceNode::onRender();
  setLocalZOrder(kZ);
}

void S_bed_cabinet::initData() {
  SurfaceNode::initData();
  door::checkDoor(*this, *this, "S_bed_cabinet");
  auto* d = dynamic_cast<eng::Node*>(door());
  // The door is skipped, as are children without a category, so only stored contents shrink: a
  // _size of 1 shows at 0.9.
  for (auto& c : children())
    if (auto* o = zk::nodeCast<zk::SceneObject>(c.get()); o && o != d && !o->_categoryName.empty())
      o->setScale(kScale * o->_size);
}

zk::DropAnswer S_bed_cabinet::staticJudgeNode(zk::SceneObject* node) {
  if (!node || gateClosed()) return zk::DropAnswer::Refused;
  const surface::Drop drop = surface::measure(*this, _surface, node);
  const eng::Rect world = worldBoundingBox();
  const float scale = zk::TOLVEN_BG_SCALE2;
  // The world box is divided by the background scale to compare in the drop's units; a node
  // exactly as large as the cubby does not fit.
  const bool fits = drop.w < world.size.width / scale && drop.h < world.size.height / scale;
  if (!(drop.p.x > kSideMargin && drop.p.x < drop.width - kSideMargin) || !fits ||
      !(node->isItem() || node->isRole()))
    return zk::DropAnswer::Refused;
  // The drop point no longer matters here: with a width of 200 everything lands at x 95, y 10.
  surface::placeOnTop(*this, node, {drop.width / 2 - kSpotLeft, kSpotY}, {.size = kScale, .high = kHigh});
  node->_ignoreDetect = true;
  return zk::DropAnswer::Taken;
}

zk::Json S_bed_cabinet::sceneState() const {
  auto* d = door();
  return {{"door", d ? zk::Json(d->doorStatus()) : zk::Json()}};
}

ZK_REGISTER_KIND(S_bed_cabinet);

}  // namespace lavira
