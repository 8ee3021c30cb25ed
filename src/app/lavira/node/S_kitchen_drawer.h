// S_kitchen_drawer: the kitchen's top drawer under the worktop; a drawer with its own numbers
// and pictures (docs/kitchen.md).
#pragma once

#include "app/lavira/node/S_baseDrawer.h"

namespace lavira {

class S_kitchen_drawer : public S_baseDrawer {
 public:
  explicit S_kitchen_drawer(zk::EntryPtr info);

  void loadOther() override;
  void initData() override { S_baseDrawer::initData(); }

 protected:
  Pieces pieces() const override;
};

}  // namespace lavira
