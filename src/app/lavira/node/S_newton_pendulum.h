// The desk toy on the children's bed: a picture only.
#pragma once

#include "app/lavira/node/build_only.h"

namespace lavira {

class S_newton_pendulum : public BuildOnlyStatic {
 public:
  explicit S_newton_pendulum(zk::EntryPtr info);
};

}  // namespace lavira
