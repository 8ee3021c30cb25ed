// The upper floor's carpets: pictures only; the first takes no taps (its entry's ignoreTouch).
#pragma once

#include "app/lavira/node/build_only.h"

namespace lavira {

class S_carpet : public BuildOnlyStatic {
 public:
  explicit S_carpet(zk::EntryPtr info);
};

}  // namespace lavira
