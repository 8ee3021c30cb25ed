/*
 * Runs a popup through its states Built, Opening, Open, Closing and Closed. enter() attaches it,
 * claims touches and starts the opening animation; quit() starts the closing one, and finishQuit()
 * does the teardown. Animation callbacks hold weak references and check the state, so a late one
 * changes nothing. The close button goes through the same quit().
 */
#include "zk/popup.h"

#include "engine/actions.h"
#include "engine/shapes.h"
#include "engine/touch.h"
#include "zk/globals.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"
#include "zk/scene_object.h"
#include "zk/sound.h"

namespace zk {

// Only the shade is made here. The frame waits for onRender, because a virtual call from this
// constructor would not reach a subclass's override.
BasePopup::BasePopup(std::string frameName) : _frameName(std::move(frameName)) {
  setName("popup");
  setAnchorPoint({0, 0});
  setContentSize({V.w, V.h});
  _shade = eng::ColorRect::create({V.w, V.h}, {0, 0, 0, 255});
  _shade->setName("shade");
  _shade->setOpacity(0);
  addChild(_shade, -1000);
}

void BasePopup::onRender() { loadDisplay(); }

void BasePopup::loadDisplay() {
  if (_frameName.empty()) {
    eng::engine().reportError("BasePopup: no frame picture");
    return;
  }
  _frame = D.img(_frameName);
  _frame->setPosition(V.w_2, V.h_2);
  _frame->setScale(0);
  addChild(_frame, 0);
}

void BasePopup::loadButton() {
  if (!_frame) return;
  // A second call replaces the button instead of stacking another on the frame.
  if (_closeBtn) _closeBtn->removeFromParent();
  _closeBtn = std::make_shared<PopupCloseButton>(this);
  _closeBtn->setName("closeButton");
  eng::Size fs = _frame->contentSize();
  // Its centre on the corner, a little inside so that it stays on the frame's picture.
  eng::Size bs = _closeBtn->contentSize();
  // For a frame 400 wide and a button 80 wide, x is 400 - 20 = 380.
  _closeBtn->setPosition(fs.width - bs.width * 0.25f, fs.height - bs.height * 0.25f);
  _frame->addChild(_closeBtn, 1000);
}

std::optional<eng::Vec2> BasePopup::popupTarget(const std::string& name) const {
  if (name == "close" && _closeBtn && _closeBtn->parent()) return _closeBtn->worldBoundingBox().center();
  return std::nullopt;
}

void BasePopup::enter() {
  if (isOpen()) return;
  // shared_from_this needs a popup already owned by a shared_ptr, as create() makes it.
  if (!parent()) {
    if (auto* layer = OrviTool.mainLayer()) layer->addChild(shared_from_this(), kZOrder);
    else if (auto* scene = D.scene()) scene->addChild(shared_from_this(), kZOrder);
  }
  if (!parent()) {
    eng::engine().reportError("BasePopup: no scene to open in");
    return;
  }
  // Set before the animations start, so a second enter() returns early while quit() is already
  // accepted.
  state_ = State::Opening;
  // Everything not taken by the popup's own sprites stops here.
  eng::touches().addListener(this, {.onBegan = [](eng::Touch&) { return true; }});
  playPopupSnd(false);
  _shade->stopAllActions();
  _shade->line({{"fadeTo", kOpenSeconds, kShadeOpacity}});
  std::weak_ptr<eng::Node> weak = weak_from_this();
  auto opened = [weak] {
    auto self = std::dynamic_pointer_cast<BasePopup>(weak.lock());
    // Without a frame the delay runs on the popup itself and quit() does not stop it; this test
    // keeps it from marking a closing popup as Open.
    if (!self || self->state_ != State::Opening) return;
    self->state_ = State::Open;
    self->onEnterTransitionFinish();
  };
  if (_frame) {
    _frame->stopAllActions();
    _frame->setScale(0);
    _frame->line({{"easing", "backout", eng::Step{"scaleTo", kOpenSeconds, _frameScale}}, {"fn", opened}});
  } else {
    line({{"delay", kOpenSeconds}, {"fn", opened}});
  }
}

void BasePopup::quit() {
  if (!isOpen()) return;
  state_ = State::Closing;
  playPopupSnd(true);
  _shade->stopAllActions();
  _shade->line({{"fadeTo", kCloseSeconds, 0}});
  std::weak_ptr<eng::Node> weak = weak_from_this();
  auto closed = [weak] {
    if (auto self = std::dynamic_pointer_cast<BasePopup>(weak.lock())) self->finishQuit();
  };
  if (_frame) {
    // Stops an opening still under way, so the scale-out starts from whatever size the frame has
    // reached.
    _frame->stopAllActions();
    _frame->line({{"easing", "sinein", eng::Step{"scaleTo", kCloseSeconds, 0}}, {"fn", closed}});
  } else {
    line({{"delay", kCloseSeconds}, {"fn", closed}});
  }
  // Not in the running tree, the scale-out would never run.
  if (!isRunning()) finishQuit();
}

void BasePopup::finishQuit() {
  // Both the closing animation and the not-running path in quit() can get here; the first moves
  // the state on, so the teardown runs once.
  if (state_ != State::Closing) return;
  // Leaving the parent may drop the last outside reference; this one keeps the popup alive until
  // the method returns.
  auto keep = shared_from_this();
  state_ = State::Closed;
  // Looked up while the popup is still attached, since the search goes through its ancestors and
  // afterQuit() may change the tree.
  MultistoreyMainLayer* layer = ownerLayer();
  eng::engine().guard([&] { afterQuit(); });
  if (layer) layer->_noTouch = false;
  eng::touches().removeListener(this);
  removeFromParent(true);
}

MultistoreyMainLayer* BasePopup::ownerLayer() const {
  if (auto* l = ancestorOf<MultistoreyMainLayer>(this)) return l;
  return OrviTool.mainLayer();
}

void BasePopup::playPopupSnd(bool isEnd) { soundEffect.playEffect(isEnd ? kCloseSound : kOpenSound); }

// ---------------------------------------------------------------------------------------------

PopupCloseButton::PopupCloseButton(BasePopup* popup)
    : SpriteTouch(BasePopup::kCloseButtonPicture), popup_(popup ? popup->weak_from_this() : std::weak_ptr<eng::Node>()) {}

bool PopupCloseButton::onTouchBegan(float, float, eng::Touch&) {
  auto p = std::dynamic_pointer_cast<BasePopup>(popup_.lock());
  if (!p || !p->isOpen() || pressed_) return true;  // still ours: nothing beneath reacts
  pressed_ = true;
  // The scale at the press is kept, so a button shown at a scale other than 1 gets its own size
  // back.
  restScale_ = scaleX();
  setScale(restScale_ * 0.9f);
  return true;
}

void PopupCloseButton::onTouchEnded(float x, float y, eng::Touch&) {
  if (!pressed_ || isHolding()) return;
  pressed_ = false;
  setScale(restScale_);
  auto p = std::dynamic_pointer_cast<BasePopup>(popup_.lock());
  // Lifting the finger off the button only restores its size; the popup stays open.
  if (p && p->isOpen() && isTouchOn({x, y})) p->quit();
}

}  // namespace zk
