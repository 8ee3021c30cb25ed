#include "engine/services.h"

#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/touch.h"

namespace eng {

void resetServices() {
  // The scene goes first: its nodes' clean-up may still use the other services.
  engine().reset();
  touches().reset();
  files().reset();
}

}  // namespace eng
