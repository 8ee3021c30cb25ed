/*
 * Builds the description of a table top that SurfaceNode judges drops against. It holds one
 * rectangular top, size limits for items, a floor rest for what is not taken, and a wall rule for
 * that floor placement.
 */
#include "app/lavira/node/S_desk5.h"

namespace lavira {

namespace {
surface::Surface makeupTop() {
  surface::Surface s;
  s.tops = {{.rect = {.left = 0, .right = S_desk5::kTopRight, .bottom = S_desk5::kTopMinY,
                      .top = S_desk5::kTopMaxY, .topLessHalfHeight = true}}};
  s.limits = {.maxWidth = S_desk5::kMaxItemWidth, .maxHeight = S_desk5::kMaxItemHeight};
  s.offersRoles = true;  // to be set down on the floor
  s.rest = surface::Rest::floor(0, true);
  s.floor = {.wallReach = S_desk5::kWallReach, .wallY = S_desk5::kWallY};
  return s;
}
}  // namespace

S_desk5::S_desk5(zk::EntryPtr info) : SurfaceNode(std::move(info), makeupTop()) {
  _categoryName = "s_desk5";
  if (_imgName.empty()) _imgName = kPicture;
}

ZK_REGISTER_KIND(S_desk5);

}  // namespace lavira
