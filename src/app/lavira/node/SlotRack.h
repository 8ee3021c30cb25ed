// The slot racks of the ground floor: the chili string, the hook rack and the umbrella stand.
// Items hang themselves on them: released over a rack that is for their kind, they call its slot
// API (placeNodeToShelf, placeNodeToBucket), which puts them on the free slot nearest to where
// they were let go, with a short lift and drop, and shakes the rack. Which slots are taken follows
// from where the rack's children stand; the racks save nothing of their own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zk/static_node.h"

namespace zk {
class MovableNode;
}

namespace lavira {

class SlotRack : public zk::StaticNode {
 public:
  static constexpr float kBestStart = 1000;  // a slot farther than this is never chosen
  static constexpr const char* kUmbrella = "d_umbrella";

  explicit SlotRack(zk::EntryPtr info);

  std::vector<eng::Vec2> _posList;               // the slot points, in list order
  std::vector<const zk::SceneObject*> _vacancys;  // per slot: null free, else the child on it
  bool _shakeing = false;
  float _tolerance = 5;       // a child this close to a slot point takes it
  int _hangDepth = 500;       // a hung item's z
  bool _foldsUmbrellas = false;

  // Whether an item of this category hangs itself here.
  virtual bool hangsHere(const zk::SceneObject& item) const = 0;
  // The rack's slot API for that item (placeNodeToShelf or placeNodeToBucket).
  virtual bool offerSlot(zk::SceneObject* node) = 0;

  // Every slot free, then each live item or character child takes the first free slot within
  // the tolerance of its position.
  void resetSeats();
  // The free slot nearest to `local` (the rack's space), ties to the later one; none when every
  // slot is taken or farther than kBestStart.
  std::optional<size_t> vacancyCheck(eng::Vec2 local) const;
  virtual void shakeShelf() = 0;

  void initData() override;
  // {"slots": [0 or 1 per slot], "shaking": bool}
  zk::Json sceneState() const override;

  // The racks under the item's drop point, topmost first, that it hangs itself on, are offered
  // it through their slot API until one takes it. True when one did.
  static bool offerToRacks(zk::MovableNode& item);

 protected:
  // The shared hanging: the release x test, folding, the slot choice, then `hang`.
  bool placeNodeToSlot(zk::SceneObject* node);
  // Puts the item on slot `slot` (placed, lifted and dropped, shaken).
  virtual void hang(zk::SceneObject* item, size_t slot) = 0;
  // Items and characters standing directly on the rack, in child order.
  std::vector<zk::SceneObject*> heldNodes() const;
  // The swings after a shake: the k-th held node waits 0.05 (k + 1) s.
  void swingItems(float amplitude);
  // Occupancy as resetSeats finds it, without keeping it.
  std::vector<const zk::SceneObject*> occupancy() const;
};

}  // namespace lavira
