// The item classes that work the flower bed. A seed bag let go with its drop point in a flower
// bed's interactive box sows the plot nearest in x; the watering can (tag 2) tilts and waters
// it. Both then land like any drop.
#pragma once

#include "zk/movable_node.h"

namespace lavira {

class D_seed_bag : public zk::DynamicNode {
 public:
  explicit D_seed_bag(zk::EntryPtr info);
  void onRelease() override;
  int seedType() const;
};

class D_pout : public zk::DynamicNode {
 public:
  static constexpr float kTilt = 30;
  explicit D_pout(zk::EntryPtr info) : DynamicNode(std::move(info)) {}
  void onRelease() override;
};

}  // namespace lavira
