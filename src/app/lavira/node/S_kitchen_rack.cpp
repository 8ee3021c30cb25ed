/*
 * Describes two boards as surface data for SurfaceNode, and adds a default picture and a taller
 * interactive box.
 */
#include "app/lavira/node/S_kitchen_rack.h"

namespace lavira {

namespace {
surface::Surface boards() {
  surface::Surface s;
  // Drops are split at x 110: the left board is the high one, the right board the low one.
  s.tops = {{.rect = {.left = 5, .right = 115, .bottom = 47, .top = 52}, .untilX = S_kitchen_rack::kBoardSplit},
            {.rect = {.left = 116, .right = 220, .bottom = 11, .top = 16}}};
  s.limits = {.maxWidth = S_kitchen_rack::kMaxItemWidth, .below = true};
  s.rest = surface::Rest::parent();  // characters are not offered it
  return s;
}
}  // namespace

S_kitchen_rack::S_kitchen_rack(zk::EntryPtr info) : SurfaceNode(std::move(info), boards()) {
  _categoryName = "s_kitchen_rack";
  if (_imgName.empty()) _imgName = kPicture;
}

eng::Rect S_kitchen_rack::getInteractiveBox() const {
  eng::Rect r = worldBoundingBox();
  // The origin stays, so the box grows upwards only.
  r.size.height = kTouchHeight;
  return r;
}

ZK_REGISTER_KIND(S_kitchen_rack);

}  // namespace lavira
