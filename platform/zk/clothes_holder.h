// What a clothes item may hang itself on (a hanger, the garment steamer): released with its top
// centre near a holder's clothes point, it asks the holder and hangs there instead of dropping.
#pragma once

#include "engine/math.h"

namespace zk {

class DynamicNode;

class ClothesHolder {
 public:
  // How near (world units) the item's top centre must come to the clothes point.
  static constexpr float kReach = 70;

  virtual ~ClothesHolder() = default;
  // The clothes point in world space.
  virtual eng::Vec2 clothesPointWorld() const = 0;
  // Whether this item may hang here now.
  virtual bool acceptsClothes(DynamicNode* clothes) = 0;
  virtual void placeNodeToHanger(DynamicNode* clothes) = 0;
};

}  // namespace zk
