#include "app/lavira/item/D_seed_bag.h"

#include "app/lavira/node/S_soil.h"
#include "engine/actions.h"

namespace lavira {

D_seed_bag::D_seed_bag(zk::EntryPtr info) : DynamicNode(std::move(info)) {}

int D_seed_bag::seedType() const { return _myInfo ? _myInfo->params.integer("seedType", 1) : 1; }

void D_seed_bag::onRelease() {
  if (S_soil* plot = S_soil::forDrop(dropPoint())) plot->seed(seedType());
}

void D_pout::onRelease() {
  if (_tag != 2) return;
  S_soil* plot = S_soil::forDrop(dropPoint());
  if (!plot) return;
  line({{"rotateTo", 0.2, _angle + kTilt}, {"delay", 0.3}, {"rotateTo", 0.2, _angle}});
  plot->water();
}

ZK_REGISTER_KIND(D_seed_bag);
ZK_REGISTER_KIND(D_pout);

}  // namespace lavira
