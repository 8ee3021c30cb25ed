// What the kitchen counters S_desk1, S_desk2 and S_desk3 share: what is dropped on them (or
// handed on by their cupboards, drawer and dishwasher) is set on the floor in front; they never
// hand a drop back to a child. Their floor placement is the standard one.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {

class Counter : public surface::SurfaceNode {
 public:
  Counter(zk::EntryPtr info, const char* category, const char* picture);
  // Counters show nothing in the dump.
  zk::Json sceneState() const override { return zk::Json::object(); }
};

}  // namespace lavira
