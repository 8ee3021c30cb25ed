#include "app/lavira/node/draw/DrawScrollview.h"

#include <algorithm>

#include "engine/sprite.h"

namespace lavira {

void DrawScrollview::loadDisplay() {
  auto picture = eng::Sprite::create(kBarPicture);
  _contentSize = picture->contentSize();
  setContentSize(_contentSize);
}

void DrawScrollview::loadClippingNode() {
  if (_itemsSpace <= 0) _itemsSpace = boundingBox().size.height / static_cast<float>(std::max(1, _showNum));
  auto stencil = eng::Sprite::create(kBarPicture);
  stencil->setPosition(_contentSize.width / 2, _contentSize.height / 2);
  _mclip = eng::ClippingNode::create(stencil);
  _mclip->setAlphaThreshold(0).setInverted(false);
  _mclip->setAnchorPoint({0, 0});
  _mclip->setContentSize(_contentSize);
  // The window draws nothing of its own and takes no touches: fingers reach the cells.
  addChild(_mclip, kClipZ);
}

}  // namespace lavira
