// Opening and closing the house scene (and, through prerendered.h, where the other floor's
// pre-rendered pictures are).
#pragma once

#include "app/lavira/prerendered.h"

namespace lavira {

// Opens the scene "lavira" at `floor` through the scene manager; false when it could not be
// opened (reported).
bool openHouse(int floor);

// Leaves the running house as a scene change would (the exit hooks of the layer and of every
// object, the analytics end, the lists saved); for the program's close. Nothing when no house runs.
void leaveHouse();

}  // namespace lavira
