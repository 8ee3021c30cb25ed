// The bedroom's floor lamp (tag 2) and the children's room's wall lamp (tag 3): pictures only.
#pragma once

#include "app/lavira/node/build_only.h"

namespace lavira {

class S_desk_lamp : public BuildOnlyStatic {
 public:
  explicit S_desk_lamp(zk::EntryPtr info);
};

}  // namespace lavira
