#include "app/lavira/layer/ButtonLayer.h"

#include "zk/globals.h"
#include "zk/sound.h"

namespace lavira {

BackButton::BackButton() : SpriteTouch(kPicture) { setName("backButton"); }

bool BackButton::onTouchBegan(float, float, eng::Touch&) {
  if (pressed_) return true;
  pressed_ = true;
  restScale_ = scaleX();
  setScale(restScale_ * 0.9f);
  zk::soundEffect.playEffect(kSound);
  return true;
}

void BackButton::onTouchEnded(float x, float y, eng::Touch&) {
  if (!pressed_) return;
  pressed_ = false;
  setScale(restScale_);
  if (isTouchOn({x, y})) ++taps_;
}

ButtonLayer::Ptr ButtonLayer::create() {
  auto layer = std::make_shared<ButtonLayer>();
  layer->setName("buttonLayer");
  layer->setContentSize({zk::V.w, zk::V.h});
  layer->back_ = std::make_shared<BackButton>();
  eng::Size s = layer->back_->contentSize();
  layer->back_->setPosition(kMargin + s.width / 2, zk::V.h - kMargin - s.height / 2);
  layer->addChild(layer->back_, 0);
  return layer;
}

void ButtonLayer::hide() {
  hidden_ = true;
  setVisible(false);
  if (back_) back_->unbindTouch();
}

}  // namespace lavira
