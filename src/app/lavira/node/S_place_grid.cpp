/*
 * Places items on one cabinet shelf, with size, corners and limits looked up by tag. Once the
 * scene has entered, a registering compartment adds itself to its parent S_cabinet. judgePlaceNode
 * then checks the limits, clamps the drop into a band near the front edge, shifts it sideways to
 * fit the slanted edges and places it.
 */
#include "app/lavira/node/S_place_grid.h"

#include <algorithm>

#include "app/lavira/node/S_cabinet.h"
#include "engine/engine.h"
#include "zk/tool.h"

namespace lavira {

const S_place_grid::Shape& S_place_grid::shapeOf(int tag) {
  using surface::kNoLimit;
  static const Shape shapes[] = {
      {{140, 175}, {{18, 5}, {127, 5}, {103, 21}, {3, 21}}, 180, 110, true},
      {{126, 85}, {{12, 5}, {125, 5}, {106, 20}, {4, 20}}, 90, 105, true},
      {{126, 90}, {{13, 4}, {125, 4}, {102, 22}, {3, 21}}, 90, 105, true},
      {{262, 105}, {{20, 6}, {256, 6}, {234, 31}, {4, 31}}, 126, 244, true},
      {{880, 110}, {{20, 6}, {256, 6}, {234, 31}, {4, 31}}, kNoLimit, kNoLimit, false},
  };
  return shapes[std::clamp(tag, 1, 5) - 1];
}

S_place_grid::S_place_grid(zk::EntryPtr info) : SurfaceNode(std::move(info), {}) {
  _categoryName = "s_place_grid";
  _ignoreTouch = true;
  _ignoreDetect = true;
  // A bad tag becomes 1 before anything reads the table; left to the clamp in shapeOf, a 7 would
  // act as 5.
  if (_tag < 1 || _tag > 5) {
    eng::engine().reportError("S_place_grid: tag " + std::to_string(_tag) + " is not 1 to 5; 1 used");
    _tag = 1;
  }
  const Shape& shape = shapeOf(_tag);
  _polyTb = shape.corners;
  _surface.limits = {.maxWidth = shape.maxWidth, .maxHeight = shape.maxHeight};
  _surface.place.high = kHigh;
}

void S_place_grid::onRender() {
  SurfaceNode::onRender();
  // Set after the base has rendered, so that the table's size is the one that stands.
  setContentSize(shapeOf(_tag).size);
}

void S_place_grid::onEnterTransitionFinish() {
  SurfaceNode::onEnterTransitionFinish();
  // The hook may run again; a compartment is listed once.
  if (registered_ || !shapeOf(_tag).registers) return;
  auto* cabinet = dynamic_cast<S_cabinet*>(parent());
  if (!cabinet) {
    if (!reportedNoCabinet_) eng::engine().reportError("S_place_grid: not in an S_cabinet; it takes no drops");
    reportedNoCabinet_ = true;
    return;
  }
  cabinet->addGrid(this);
  registered_ = true;
}

zk::DropAnswer S_place_grid::staticJudgeNode(zk::SceneObject* node) {
  return surface::applyRest(*this, _surface, surface::measure(*this, _surface, node), surface::Rest::parent());
}

bool S_place_grid::judgePlaceNode(zk::SceneObject* node) {
  const surface::Drop d = surface::measure(*this, _surface, node);
  if (!surface::takes(_surface, d)) return false;
  const Shape& shape = shapeOf(_tag);
  // For tag 1 the front is 5 and the back 21 - 10 = 11. An item 100 high gives 180 - 100 = 80, cut
  // to 11; one 172 high may reach 8; one 178 high gives 2, raised to 5.
  const float front = _polyTb[0].y, back = _polyTb[3].y - kBackMargin;
  // Tall items stand at the very front; the band never reaches past the back margin.
  float top = shape.maxHeight - d.h;
  if (top < front) top = front;
  if (top > back) top = back;
  eng::Vec2 p = d.p;
  zk::Tool.limitNodePos(p, d.w / 2, contentSize().width - d.w / 2, front, top);
  // Comes after the clamp because the shelf's sides depend on y: for tag 1 the left edge runs from
  // x 18 at y 5 to x 3 at y 21.
  p = getCorrectPos(node, p);
  surface::placeOnTop(*this, node, p, _surface.place);
  return true;
}

eng::Vec2 S_place_grid::getCorrectPos(zk::SceneObject* node, eng::Vec2 pos) const {
  if (!node) return pos;
  return surface::correctToEdges(_polyTb, surface::measuredBox(_surface.measure, *node).size.width, pos, kEdgeProbe);
}

ZK_REGISTER_KIND(S_place_grid);

}  // namespace lavira
