/*
 * Sets up the shared surface rules as a chest. chest() supplies the parts that are the same for
 * each box, and onRender completes them once the picture's width is known. Typed objects found
 * inside at building are left out of detection until they are touched.
 */
#include "app/lavira/node/S_toy_box.h"

#include "app/lavira/node/Picture.h"
#include "engine/sprite.h"
#include "zk/movable_node.h"

namespace lavira {

namespace {
surface::Surface chest() {
  surface::Surface s;
  s.measure = surface::Measure::World;
  s.tops = {{.rect = {.right = S_toy_box::kRightMargin, .rightFromWidth = true, .bottom = S_toy_box::kMinY,
                      .top = S_toy_box::kMaxY}}};
  s.limits.anySize = {"d_toy"};
  // A drop at or below the box's bottom edge is not accepted.
  s.accepts = [](const surface::Drop& d) { return d.p.y > 0; };
  s.rest = surface::Rest::refuse(true);  // shown at its own scale again
  return s;
}
}  // namespace

S_toy_box::S_toy_box(zk::EntryPtr info) : SurfaceNode(std::move(info), chest()) {
  _categoryName = "s_toy_box";
  _imgPath = picture::folderOf(*this, kDefaultPath);
  _imgName = picture::pictureOf(*this, _imgPath);
}

void S_toy_box::onRender() {
  SurfaceNode::onRender();
  // The limits and the left wall follow the picture's width and the tag.
  const float limit = contentSize().width - kSizeMargin;
  // A picture 300 wide lets in things up to 250 wide and high; d_toy is exempt through anySize.
  _surface.limits.maxWidth = _surface.limits.maxHeight = limit;
  _surface.tops.front().rect.left = leftMargin();
  auto front = eng::Sprite::create(_imgPath + "1_1.png");
  // At z 500 the front wall is drawn over contents with a lower z, so they seem to lie inside.
  front->setAnchorPoint({0, 0});
  front->setPosition(_tag == 2 ? eng::Vec2{18.5f, 3.5f} : eng::Vec2{0, 0});
  addChild(front, 500);
}

void S_toy_box::initData() {
  SurfaceNode::initData();
  for (auto& c : children())
    if (auto* o = zk::nodeCast<zk::SceneObject>(c.get()); o && !o->_myType.empty()) o->_ignoreDetect = true;
}

void S_toy_box::nodeTouchBegan(zk::DynamicNode* node) {
  if (auto* o = dynamic_cast<zk::SceneObject*>(node)) o->_ignoreDetect = false;
}

ZK_REGISTER_KIND(S_toy_box);

}  // namespace lavira
