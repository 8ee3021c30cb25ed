#include "app/lavira/node/S_desk4.h"

namespace lavira {

namespace {
surface::Surface balconyTop() {
  surface::Surface s;
  s.tops = {{.rect = {.left = S_desk4::kTopLeft, .right = 0, .rightFromWidth = true,
                      .bottom = S_desk4::kTopMinY, .top = S_desk4::kTopMaxY}}};
  s.limits = {.maxWidth = S_desk4::kMaxItemWidth, .maxHeight = S_desk4::kMaxItemHeight};
  s.offersRoles = true;  // to be re-dropped in front
  s.floor = {.alwaysInFront = true};  // the node's bottom goes to disy above the table's, up or down
  s.fixHeight = S_desk4::kFixHeight;
  s.fixScaled = false;
  s.restFor = [](const surface::Drop& d) {
    return d.node->isRole() ? surface::Rest::redrop() : surface::Rest::floor(S_desk4::kOversizeDisy);
  };
  return s;
}
}  // namespace

S_desk4::S_desk4(zk::EntryPtr info) : SurfaceNode(std::move(info), balconyTop()) {
  _categoryName = "s_desk4";
  if (_imgName.empty()) _imgName = kPicture;
}

ZK_REGISTER_KIND(S_desk4);

}  // namespace lavira
