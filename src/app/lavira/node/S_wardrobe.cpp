#include "app/lavira/node/S_wardrobe.h"

#include "engine/sprite.h"

namespace lavira {

namespace {
surface::Surface shelf() {
  surface::Surface s;
  s.tops = {{.rect = {.left = S_wardrobe::kLeft, .right = 0, .rightFromWidth = true, .bottom = S_wardrobe::kMinY,
                      .top = S_wardrobe::kMaxY}}};
  s.limits = {.maxWidth = S_wardrobe::kMaxItemWidth, .maxHeight = S_wardrobe::kMaxItemHeight};
  s.offersRoles = true;  // dropped high on it, set down in front
  s.rest = surface::Rest::floor(0, true);
  // Only drops high on it and clear of its right side count.
  s.counts = [](const surface::Drop& d) { return d.p.y > S_wardrobe::kMinDropY && d.p.x < d.width - S_wardrobe::kRightMargin; };
  // The lower on the shelf, the further in front.
  s.place.z = [](eng::Vec2 bottom, eng::Vec2) { return S_wardrobe::kTopZ - static_cast<int>(bottom.y); };
  return s;
}
}  // namespace

S_wardrobe::S_wardrobe(zk::EntryPtr info) : SurfaceNode(std::move(info), shelf()) {
  _categoryName = "s_wardrobe";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_wardrobe::onRender() {
  SurfaceNode::onRender();
  _mask = eng::Sprite::create(kMask);
  _mask->setPosition(117.9f, 65.2f);
  addChild(_mask, kTopZ);
}

ZK_REGISTER_KIND(S_wardrobe);

}  // namespace lavira
