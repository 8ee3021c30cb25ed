/*
 * Reads a door's settings from its entry and ties the door to the container it hangs in. A door
 * calls registerDoor() to write itself into its parent's `_door`; checkDoor() then looks at that
 * field, so the container must run it after its door child has registered. Bad entry values and
 * missing partners are reported, and the code carries on with a default.
 */
#include "app/lavira/node/Door.h"

#include "engine/engine.h"
#include "zk/layout.h"

namespace lavira::door {

int readStatus(const zk::SceneObject& object, const char* kind, int fallback, const char* key) {
  if (!object._myInfo) return fallback;
  const zk::Json& v = object._myInfo->params.at(key);
  if (v.is_null()) return fallback;
  // The integer test comes first, so a string such as "1" or a fraction such as 1.5 falls through
  // to the report instead of being converted.
  if (v.is_number_integer() && (v.get<int>() == kOpen || v.get<int>() == kClosed)) return v.get<int>();
  eng::engine().reportError(std::string(kind) + ": " + key + " must be 1 or 2, not " + v.dump() + "; " +
                            std::to_string(fallback) + " used");
  return fallback;
}

bool readRight(const zk::SceneObject& object, const char* kind) {
  if (!object._myInfo) return false;
  const zk::Json& v = object._myInfo->params.at("dir");
  if (v.is_null() || (v.is_string() && v.get<std::string>() == "left")) return false;
  if (v.is_string() && v.get<std::string>() == "right") return true;
  eng::engine().reportError(std::string(kind) + ": dir must be \"left\" or \"right\", not " + v.dump() + "; left used");
  return false;
}

DoorHolder* holderOf(const eng::Node& doorNode) { return zk::nodeCast<DoorHolder>(doorNode.parent()); }

DoorHolder* registerDoor(zk::StaticNode& doorNode, const char* kind) {
  auto* holder = holderOf(doorNode);
  if (!holder) {
    eng::engine().reportError(std::string(kind) + ": its parent is no container with a door; it opens and shuts alone");
    return nullptr;
  }
  // Held weakly, so the container's field never keeps a removed door alive.
  holder->_door = doorNode.weak_from_this();
  return holder;
}

void checkDoor(const DoorHolder& holder, const zk::StaticNode& container, const char* kind) {
  // Also true when `_door` has expired or its node is not a Door; gateStatus() answers open in
  // each of these cases.
  if (!holder.door())
    eng::engine().reportError(std::string(kind) + ": no door among its children" +
                              (container._name.empty() ? std::string() : " (" + container._name + ")") +
                              "; it stays open");
}

}  // namespace lavira::door
