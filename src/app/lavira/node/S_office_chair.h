// The children's room's two desk chairs: pictures only; nothing sits on them.
#pragma once

#include "app/lavira/node/build_only.h"

namespace lavira {

class S_office_chair : public BuildOnlyStatic {
 public:
  explicit S_office_chair(zk::EntryPtr info);
};

}  // namespace lavira
