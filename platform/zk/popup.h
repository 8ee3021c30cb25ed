// BasePopup: the mini-games' popup base. Built with a frame picture; onRender (run by create)
// calls loadDisplay, which makes _frame. A subclass's render hook calls the base's first and
// may call loadButton for the close button. enter() opens it: attached when it is not yet (to
// the main layer at z 50, else the running scene), the frame scales in, playPopupSnd(). quit()
// (or the close button) closes it: playPopupSnd(true), the frame scales out, then afterQuit(),
// the main layer's _noTouch is cleared and the popup leaves its parent.
//
// Touches: while it is attached the popup claims every finger that nothing above it claims, so
// nothing beneath reacts. What takes touches inside a popup is its own touchable sprites
// (SpriteTouch, the close button): children draw above the popup, so they are asked first.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "zk/layout.h"
#include "zk/sprite_touch.h"

namespace zk {

class MultistoreyMainLayer;

class BasePopup : public eng::Node {
 public:
  using Ptr = std::shared_ptr<BasePopup>;

  static constexpr int kZOrder = 50;
  static constexpr double kOpenSeconds = 0.3;   // scale-in, "backout"
  static constexpr double kCloseSeconds = 0.2;  // scale-out, "sinein"
  static constexpr const char* kOpenSound = "sfx26100002";
  static constexpr const char* kCloseSound = "sfx26100003";
  static constexpr const char* kCloseButtonPicture = "common/popup/close.png";
  static constexpr int kShadeOpacity = 140;

  enum class State { Built, Opening, Open, Closing, Closed };

  explicit BasePopup(std::string frameName);

  // Makes a popup of type T and runs its render hook (errors reported, the popup still made).
  template <class T, class... Args>
  static std::shared_ptr<T> create(Args&&... args) {
    auto p = std::make_shared<T>(std::forward<Args>(args)...);
    eng::engine().guard([&] { p->onRender(); });
    return p;
  }

  std::string _frameName;
  eng::Node::Ptr _shade;  // dims the house behind the popup while it is open
  eng::Sprite::Ptr _frame;
  SpriteTouch::Ptr _closeBtn;
  float _frameScale = 1;  // the frame's scale once open

  // Hooks. Overrides of onRender call the base first.
  virtual void onRender();
  // Makes _frame: the frame picture centred on the screen, at scale 0 until enter().
  virtual void loadDisplay();
  // The close button at the frame's top-right corner.
  virtual void loadButton();
  virtual void enter();
  virtual void quit();
  // The base plays kOpenSound, or kCloseSound with isEnd.
  virtual void playPopupSnd(bool isEnd = false);
  virtual void afterQuit() {}
  // The opening has finished (the frame is at full size).
  virtual void onEnterTransitionFinish() {}

  // For scripts and the dump: the popup's kind ("PuzzlesPopup"), its live state, and the world
  // point of a named target (`popup:close`, `popup:piece3`); nullopt for a name it does not know.
  virtual std::string popupKind() const { return "BasePopup"; }
  virtual Json popupState() const { return Json::object(); }
  virtual std::optional<eng::Vec2> popupTarget(const std::string& name) const;

  State state() const { return state_; }
  bool isOpen() const { return state_ == State::Opening || state_ == State::Open; }

 private:
  void finishQuit();
  MultistoreyMainLayer* ownerLayer() const;
  State state_ = State::Built;
};

// The close button: a tap (down and up on it) closes its popup.
class PopupCloseButton : public SpriteTouch {
 public:
  explicit PopupCloseButton(BasePopup* popup);
  bool onTouchBegan(float x, float y, eng::Touch& touch) override;
  void onTouchEnded(float x, float y, eng::Touch& touch) override;

 private:
  std::weak_ptr<eng::Node> popup_;
  float restScale_ = 1;
  bool pressed_ = false;
};

}  // namespace zk
