// Character holders: fixed objects registered in the main layer's _roleStaticNode under a number
// (the stairs 50, the slide 51) that carry a character to the other floor. The holder marks the
// character's entry; when the target floor is built, the framework takes the entry out of whichever
// floor's list holds it and builds the character as a child of the holder with that number,
// before the holder's initData. docs/house.md, "Floor change".
//
// The mark lives in the entry's params:
//   sceneId     the scene (11, the house)
//   nowIndex    the floor the character goes to
//   position    its start point, local to the holder
//   z           only when the holder gives one
//   roleHolder  the holder's number: "attach me there". It is taken away once the character has
//               been attached, so a character is carried once per change and never again.
#pragma once

#include <optional>

#include "engine/math.h"
#include "engine/node.h"
#include "zk/layout.h"
#include "zk/static_node.h"

namespace zk {

inline constexpr const char* kHolderParam = "roleHolder";

// Writes the floor-change mark into the object's entry (nothing without an entry).
void markForFloor(SceneObject& role, int holder, int floor, eng::Vec2 position, std::optional<int> z = std::nullopt);

// The holder number an entry waits for on `floor` of `scene`, or 0 when it waits for none there.
int holderWaitingOn(const LayoutEntry& e, int scene, int floor);
// True when the entry is marked for a holder on another floor of `scene`.
bool boundElsewhere(const LayoutEntry& e, int scene, int floor);

// Run for a fixed object after its children are built and before its initData (the hook that
// buildFloorWithHolders hands OrviTool.buildFloor). Characters among its children that are bound
// for another floor leave the scene (their entries stay where they are, for that floor). When the
// object is the one registered under its _tblIndex, every character waiting for that number on
// the current floor is attached to it at its params.position (and params.z).
void attachCarried(StaticNode& holder);

// OrviTool.buildFloor with the holders' hook. Characters still waiting for this floor afterwards
// (their holder is not on it) are not lost: they are built on `parent` and put on the floor at
// the next step, once the walkable polygon is known.
void buildFloorWithHolders(eng::Node* parent);

}  // namespace zk
