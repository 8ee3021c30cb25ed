// What the stairs and the slide share as character holders that carry a character to the other
// floor: registering under their holder number, the floor-change lock, the floor-change scroll of
// the scroll root, the mark written into the carried character's entry and the dropping of what
// it carries. Each holder parameterises them (its mark, the end of its scroll, how it empties the
// character's hands). docs/house.md, "Floor change".
#pragma once

#include <optional>

#include "zk/role_node.h"
#include "zk/static_node.h"

namespace lavira {

class Main;

class FloorChangeHolder : public zk::StaticNode {
 public:
  static constexpr float kShort = 20;        // the scroll first stops this short of its target
  static constexpr float kRebound = 30;
  static constexpr double kTravelSeconds = 0.7;  // per floor
  static constexpr double kSettleSeconds = 0.2;
  static constexpr double kReboundOutSeconds = 0.4;
  static constexpr double kReboundBackSeconds = 0.3;
  static constexpr double kScrollSeconds = kTravelSeconds + kSettleSeconds + kReboundOutSeconds + kReboundBackSeconds;

  FloorChangeHolder(zk::EntryPtr info, int tblIndex);

  // Base first, then the object registers in the main layer's _roleStaticNode (a weak handle
  // exists only once the object is owned, so not in the constructor).
  void onRender() override;

  // The floor-change lock: the main layer's _noTouch set, the back button hidden, the character
  // bar sent away. Nothing clears it: the rebuilt scene starts unlocked.
  void lockFloor();
  // True while the main layer's touch lock is on (a floor change, a popup): holders then refuse
  // every drop, so nothing can start a second change or join the carried character.
  static bool floorLocked();

  // Scrolls the scroll root to floor `index` (eased to kShort short of it, onto it, a rebound of
  // kRebound), with the other floor's pictures in place; then scrollEnded(index).
  void floorScrollview(int index);
  // Writes the floor-change mark for floor `index` into every character child, at once.
  void markRoles(int index);

 protected:
  struct Mark {
    eng::Vec2 position;  // local to the holder on the target floor
    std::optional<int> z;
  };
  virtual Mark markFor(int index) const = 0;
  virtual void scrollEnded(int index) {}

  // How a carried character gives up what it carries: the stairs empty the two hands; the slide
  // lets everything fall, worn things without `ignoreUpdatePlaceNode` too.
  enum class Carry { Hands, Everything };
  static void dropCarried(zk::RoleNode& role, Carry how);

  // The scroll root and the main layer of the running house, or null.
  static eng::Node* root();
  static Main* mainLayer();
};

}  // namespace lavira
