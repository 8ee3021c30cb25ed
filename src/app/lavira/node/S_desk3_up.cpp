/*
 * Describes a worktop band to surface::SurfaceNode, which judges the drops, and redirects floor
 * placement to the node the worktop stands on. The override matters because the resting rule for
 * what the band does not take ends in placeFloor.
 */
#include "app/lavira/node/S_desk3_up.h"

namespace lavira {

namespace {
surface::Surface worktop() {
  surface::Surface s;
  s.tops = {{.rect = {.left = S_desk3_up::kLeft, .right = S_desk3_up::kRight, .bottom = S_desk3_up::kMinY,
                      .top = S_desk3_up::kMaxY}}};
  s.limits = {.maxWidth = S_desk3_up::kMaxItemWidth, .maxHeight = S_desk3_up::kMaxItemHeight};
  s.offersRoles = true;
  s.rest = surface::Rest::floor();  // through placeFloor: the counter's
  return s;
}
}  // namespace

S_desk3_up::S_desk3_up(zk::EntryPtr info) : SurfaceNode(std::move(info), worktop()) {
  _categoryName = "s_desk3_up";
  // A picture name that the base constructor has already set is kept.
  if (_imgName.empty()) _imgName = kPicture;
}

void S_desk3_up::placeFloor(zk::SceneObject* node, float disy, bool behind) {
  if (zk::StaticNode* counter = surface::parentHolder(*this, _parentReported, "its floor placement"))
    counter->placeFloor(node, disy, behind);
  else SurfaceNode::placeFloor(node, disy, behind);
}

ZK_REGISTER_KIND(S_desk3_up);

}  // namespace lavira
