// The door vocabulary the openers share: a door gates the container it is a child of (it sets
// the container's `_door` itself), its status is 1 open / 2 closed, and a tap during its
// animation (`_isDoorMove`) does nothing. A gated container refuses every drop while its door is
// closed; one without a door is open. docs/house.md, "Doors, curtains, wardrobe and drawers".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "zk/scene_object.h"
#include "zk/static_node.h"

namespace lavira::door {

inline constexpr int kOpen = 1, kClosed = 2;

// The status of `key` in the object's entry: 1 or 2; anything else is reported (naming `kind`)
// and `fallback` used. A missing key is `fallback` without a report.
int readStatus(const zk::SceneObject& object, const char* kind, int fallback, const char* key = "status");
// "left" or "right" (true for right) from the entry's `dir`; anything else reported, left used.
bool readRight(const zk::SceneObject& object, const char* kind);

// A door: what its container and the tests see of it.
class Door {
 public:
  virtual ~Door() = default;
  bool _isDoorMove = false;  // its animation runs; taps wait
  virtual int doorStatus() const = 0;
  // The toggle a tap calls: nothing while busy; else the status flips and the door moves.
  virtual void doorEvent() = 0;
  virtual void openDoor() = 0;
  virtual void closeDoor() = 0;
  // The open (true) or closed look at once, without animation; doors with two looks.
  virtual void changeDoorStatus(bool isOpen) {}
};

// A container gated by a door child.
class DoorHolder {
 public:
  virtual ~DoorHolder() = default;
  std::weak_ptr<eng::Node> _door;  // set by the door itself

  Door* door() const { return zk::nodeCast<Door>(_door.lock().get()); }
  // The door's status; open when there is none.
  int gateStatus() const {
    auto* d = door();
    return d ? d->doorStatus() : kOpen;
  }
  bool gateClosed() const { return gateStatus() == kClosed; }

  // Called by a door that locks its items (the cage): true, they cannot be picked up.
  virtual void controlNodesTouch(bool ignoreTouch = false) {}
  // Where a door sends a node handed to it; none: the floor in front of the door.
  virtual bool offersNodeToFloor() const { return false; }
  virtual zk::DropAnswer nodeToFloor(zk::SceneObject* node) { return zk::DropAnswer::Refused; }
  // Called by the wardrobe's sliding doors.
  virtual void adjustCabinetStatus() {}
};

// The door sets itself as its parent's `_door`; a parent that is no container is reported once
// (naming `kind`) and the door still opens and shuts. Returns the holder, or null.
DoorHolder* registerDoor(zk::StaticNode& doorNode, const char* kind);
// The door's container, or null.
DoorHolder* holderOf(const eng::Node& doorNode);
// A gated container's door, checked when it is built: one without is reported once and is open.
void checkDoor(const DoorHolder& holder, const zk::StaticNode& container, const char* kind);

}  // namespace lavira::door
