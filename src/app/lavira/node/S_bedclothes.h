// The children's bed's quilts (tag 8, 9) and pillows (tag 3 to 6): pictures only.
#pragma once

#include "app/lavira/node/build_only.h"

namespace lavira {

class S_bedclothes : public BuildOnlyStatic {
 public:
  explicit S_bedclothes(zk::EntryPtr info);
};

}  // namespace lavira
