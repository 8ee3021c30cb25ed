// CakeMove: what the cake popup's cells drag out (bar 1 a shape token, bar 2 a bowl, bar 3 a
// piping bag, bar 4 a decoration) and the decorations standing on the cake, which a finger can
// lift again. The bag stands on its tip: its anchor and its `_detectNode` are the tip, so the
// tip is under the finger.
#pragma once

#include <memory>
#include <string>

#include "app/lavira/node/popup/CakeItem.h"
#include "app/lavira/node/popup/OptionBarPopup.h"
#include "engine/particles.h"
#include "zk/sprite_touch.h"

namespace lavira {

class Cake;

class CakeMove : public zk::SpriteTouch, public CreamBag {
 public:
  static constexpr const char* kCreamParticle = "cakeCreamlz";
  static constexpr double kFadeSeconds = 0.2;
  static constexpr float kDetectSize = 12;

  explicit CakeMove(const MoveNodeParams& p);

  int _barId = 1;
  int _id = 1;
  bool _canTouch = false;  // a decoration on the cake may be lifted
  eng::Node::Ptr _detectNode;

  static std::string picture(int barId, int id);
  static std::string bagFolder(int id);

  void loadCreamParticle() override;
  void removeCreamParticle() override;
  bool hasCreamParticle() const { return creamParticle_ != nullptr; }

  // The bag: the cake marks the piping; released, it fades out once the piping has ended.
  void setPiping(bool on);
  bool isPiping() const { return piping_; }
  void release();

  bool onTouchBegan(float x, float y, eng::Touch& touch) override;
  void onTouchMoved(float x, float y, eng::Touch& touch) override;
  void onTouchEnded(float x, float y, eng::Touch& touch) override;

 private:
  void fadeAway();
  Cake* cake() const;
  std::weak_ptr<eng::Node> popup_, layer_;
  eng::ParticleSystem::Ptr creamParticle_;
  bool piping_ = false, released_ = false;
  int finger_ = -1;
  eng::Vec2 offset_;
};

}  // namespace lavira
