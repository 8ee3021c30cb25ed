#include "app/lavira/node/S_desk8.h"

namespace lavira {

namespace {
surface::Surface computerTop() {
  surface::Surface s;
  s.tops = {{.rect = {.bottom = S_desk8::kMinItemY}}};  // raised to 107, then fitted
  s.offersRoles = true;  // to be set down in front
  s.floor = {.fixedLowering = S_desk8::kLowering};
  // Only drops in the band, or narrow ones left above it, are tried on the top.
  s.accepts = [](const surface::Drop& d) {
    const bool band = d.p.y > S_desk8::kBandMinY && d.p.y <= S_desk8::kBandMaxY;
    const bool corner = d.p.x <= S_desk8::kCornerMaxX && d.p.y > S_desk8::kBandMaxY && d.w < S_desk8::kCornerMaxWidth;
    return band || corner;
  };
  s.restFor = [](const surface::Drop& d) {
    if (d.p.x > S_desk8::kUnderMinX && d.p.x < d.width) return surface::Rest::floor(S_desk8::kUnderDisy);
    if (d.p.x > S_desk8::kRightMinX && d.p.y > S_desk8::kRightMinY) return surface::Rest::ownFloor();
    return surface::Rest::floor(0);
  };
  return s;
}
}  // namespace

S_desk8::S_desk8(zk::EntryPtr info) : SurfaceNode(std::move(info), computerTop()) {
  _categoryName = "s_desk8";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_desk8::onRender() {
  SurfaceNode::onRender();
  _surface.tops.front().poly = {{57, 106}, {358, 106}, {314, 184}, {10, 184}};
}

ZK_REGISTER_KIND(S_desk8);

}  // namespace lavira
