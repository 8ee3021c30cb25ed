// CakeItem: a cell of the cake popup's bars (1 shape, 2 colour, 3 cream, 4 decorations). Dragged
// out it makes a CakeMove at scale 1.1 and hands it to the bar handler on release. On the cream
// bar, a piping bag held still (5 points of travel or less) for 0.15 s pipes where it is.
#pragma once

#include <functional>
#include <memory>

#include "app/lavira/node/popup/OptionBarPopup.h"
#include "engine/engine.h"
#include "zk/base_item.h"

namespace lavira {

// What the cream cells call on the cake.
class CakeCream {
 public:
  virtual ~CakeCream() = default;
  // True when the bag is over a free cream spot and pipes there; `done` runs once it has ended.
  virtual bool judgeCream(const eng::Node::Ptr& bag, std::function<void()> done) = 0;
  virtual void creamStartShow() = 0;  // the free spots' hints blink
  virtual void creamStopShow() = 0;   // hints off
};
// What they call on the piping bag (the dragged CakeMove).
class CreamBag {
 public:
  virtual ~CreamBag() = default;
  virtual void loadCreamParticle() = 0;
  virtual void removeCreamParticle() = 0;
};

class CakeItem : public zk::BaseItem {
 public:
  static constexpr const char* kTouchedGrid = "floor1/static/popup/cake/ui/grid2.png";
  static constexpr const char* kMadeSound = "sfx26103020";
  static constexpr const char* kRefusedSound = "sfx26106083";
  static constexpr int kCreamBar = 3;
  static constexpr double kDwellSeconds = 0.15;
  static constexpr float kDwellTravel = 5;

  explicit CakeItem(const Params& p) : BaseItem(p) {}

  bool _canMove = true;   // false while the bag pipes: it does not follow the finger
  bool _isWork = false;   // the dwell detection starts only while it is false
  eng::Vec2 _touchP;
  float _moveDis = 0;

  void createContent() override;
  void beganEven(float x, float y) override;
  eng::Node::Ptr createMoveNode(float x, float y) override;
  void movedEven(float x, float y) override;
  void endedEven(float x, float y) override;
  void endedEvenAll(float x, float y) override;

  bool dwellPending() const { return dwell_.isActive(); }
  OptionBarPopup* optionPopup() const { return dynamic_cast<OptionBarPopup*>(popup()); }

 private:
  std::shared_ptr<CakeCream> cake() const;
  void startDwell();
  void stopDwell() { dwell_.cancel(); }
  void dwellCheck();
  eng::TimerHandle dwell_;
};

}  // namespace lavira
