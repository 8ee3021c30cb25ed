// S_baseDoor: the framework's base of a hinged door on a container. It is a fixed object that
// is never offered drops and answers its container with its own status; the kind on it brings
// its looks, its swing and its taps.
#pragma once

#include "app/lavira/node/Door.h"
#include "zk/static_node.h"

namespace lavira {

class S_baseDoor : public zk::StaticNode, public door::Door {
 public:
  explicit S_baseDoor(zk::EntryPtr info);

  void onRender() override;
  int doorStatus() const override { return _status; }
};

}  // namespace lavira
