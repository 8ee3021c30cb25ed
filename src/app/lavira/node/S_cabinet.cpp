/*
 * Builds the cabinet's look from a table of pictures and routes what is dropped on it. One refused
 * category is turned away, then the registered grids are asked, and the floor takes the rest.
 * Grids join through addGrid and are held weakly, so the cabinet never keeps one alive and skips
 * those that are gone.
 */
#include "app/lavira/node/S_cabinet.h"

#include "app/lavira/node/S_place_grid.h"
#include "engine/sprite.h"

namespace lavira {

namespace {
surface::Surface front() {
  surface::Surface s;
  s.rest = surface::Rest::floor(S_cabinet::kFloorDisy);
  return s;
}

struct Cover {
  const char* picture;
  int z;
  eng::Vec2 at;
};
// Each position is a picture's lower left corner, as onRender anchors them at {0, 0}. The z values
// rank against the cabinet's other children: mask1 at 999 covers those with a lower z.
constexpr Cover kCovers[] = {{"1.png", 1, {0, 0}},          {"mask1.png", 999, {0, 0}},
                             {"mask2.png", 6, {135.6f, 106}}, {"mask3.png", 7, {11, 208.5f}},
                             {"mask4.png", 5, {8.5f, 114.1f}}, {"mask5.png", 10, {8.7f, 297.1f}}};
}  // namespace

S_cabinet::S_cabinet(zk::EntryPtr info) : SurfaceNode(std::move(info), front()) {
  _categoryName = "s_cabinet";
  _ignoreTouch = true;
}

void S_cabinet::onRender() {
  SurfaceNode::onRender();
  setContentSize({kWidth, kHeight});
  for (const Cover& c : kCovers) {
    auto s = eng::Sprite::create(std::string(kFolder) + c.picture);
    s->setAnchorPoint({0, 0});
    s->setPosition(c.at);
    addChild(s, c.z);
  }
}

eng::Rect S_cabinet::getInteractiveBox() const {
  eng::Rect r = worldBoundingBox();
  r.size.height *= kTouchHeightScale;
  return r;
}

zk::DropAnswer S_cabinet::staticJudgeNode(zk::SceneObject* node) {
  if (!node || node->_categoryName == kRefused) return zk::DropAnswer::Refused;
  // False means that no live grid lies under the node, or that the first one there refused it.
  // Both cases end on the floor.
  if (judgeGrid(node)) return zk::DropAnswer::Taken;
  placeFloor(node, kFloorDisy);
  return zk::DropAnswer::Taken;
}

bool S_cabinet::judgeGrid(zk::SceneObject* node) {
  if (!node) return false;
  const eng::Vec2 at = node->worldPosition();
  for (auto& w : _gridTb) {
    auto grid = w.lock();
    if (grid && grid->isTouchInside(at)) return grid->judgePlaceNode(node);
  }
  return false;
}

void S_cabinet::addGrid(S_place_grid* grid) {
  if (!grid) return;
  _gridTb.push_back(std::static_pointer_cast<S_place_grid>(grid->shared_from_this()));
}

zk::Json S_cabinet::sceneState() const {
  int n = 0;
  for (auto& w : _gridTb) n += !w.expired();
  return {{"grids", n}};
}

ZK_REGISTER_KIND(S_cabinet);

}  // namespace lavira
