#include "zk/services.h"

#include "engine/services.h"
#include "zk/analytics.h"
#include "zk/datadir.h"
#include "zk/globals.h"
#include "zk/host.h"
#include "zk/layout.h"
#include "zk/orvi_tool.h"
#include "zk/scene_manager.h"
#include "zk/sound.h"
#include "zk/store.h"

namespace zk {

void resetServices() {
  // The writes of the run before end first; their outcomes belong to it.
  dropWriteOutcomes();
  eng::resetServices();
  scenes().reset();
  OrviTool.reset();
  TOLVEN_NOW_UI_CONFIGS.clear();
  savedFloor = 0;
  V.reset();
  DEVICE_MODEL.clear();
  TOLVEN_BG_SCALE2 = 1;
  soundSystem().reset();
  ST = Store();
  umengOP = Analytics();
  setDataDir("");
  setWriteFaultHook(nullptr);
  clearStepNames();
  resetHost();
}

}  // namespace zk
