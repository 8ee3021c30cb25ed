// Fresh services that find the house's own files the way the start script does: the layout
// tables under src/, pictures, sounds and the manifest under res/, with no notice for each file
// that is looked for and not found.
#pragma once

#include "engine/filesystem.h"
#include "zk/services.h"

namespace houseshell {

inline void freshServicesWithHouseFiles() {
  zk::resetServices();
  eng::files().setNotFoundNotices(false);
  eng::files().addSearchPath("src/");
  eng::files().addSearchPath("res/");
}

}  // namespace houseshell
