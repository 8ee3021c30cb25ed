/*
 * Supplies this drawer's sizes and places to the drawer base, and has the base build its pieces
 * and then its mask.
 */
#include "app/lavira/node/S_kitchen_drawer.h"

#include "zk/globals.h"

namespace lavira {

S_kitchen_drawer::S_kitchen_drawer(zk::EntryPtr info)
    : S_baseDrawer(std::move(info), {"s_kitchen_drawer", false, 50, {10, 128, 40, 60}, {115, 80}, 1}) {}

S_baseDrawer::Pieces S_kitchen_drawer::pieces() const {
  Pieces p = S_baseDrawer::pieces();
  // Only x4 keeps the base's cover height.
  if (zk::DEVICE_MODEL != "x4") p.coverAt.y = 179;
  return p;
}

void S_kitchen_drawer::loadOther() {
  buildPieces(pieces());
  loadMask();
}

ZK_REGISTER_KIND(S_kitchen_drawer);

}  // namespace lavira
