#include "com/HouseLists.h"

#include <string>

#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/json_bounds.h"
#include "zk/datadir.h"
#include "zk/host.h"
#include "zk/layout.h"

namespace lavira {

bool fillFloorFromTable(int floor) {
  const std::string name = "app/lavira/Config" + std::to_string(floor) + ".json";
  auto& list = zk::TOLVEN_NOW_UI_CONFIGS.list(kHouseScene, floor);
  list.clear();
  auto text = eng::files().readText(name);
  if (!text) {
    eng::engine().reportError("layout table " + name + " not found; floor " + std::to_string(floor) + " starts empty");
    return false;
  }
  std::string why;
  auto json = eng::parseJsonBounded(*text, &why).value_or(zk::Json());
  if (why.empty() && zk::countJsonEntries(json) > zk::kMaxEntries)
    why = "more than " + std::to_string(zk::kMaxEntries) + " entries";
  if (!why.empty()) {
    eng::engine().reportError("layout table " + name + " cannot be used (" + why + "); floor " + std::to_string(floor) +
                              " starts empty");
    return false;
  }
  std::vector<std::string> errors;
  list = zk::LayoutEntry::listFromJson(json, &errors, name + " ");
  for (auto& e : errors) eng::engine().reportError(e);
  return true;
}

bool loadHouseLists(bool reset) {
  bool damaged = false;
  if (!reset && zk::loadRunningLists(&damaged)) {
    // A floor the saved file lacks, or that could not be used, comes from its table.
    for (int floor : {1, 2}) {
      if (zk::TOLVEN_NOW_UI_CONFIGS.has(kHouseScene, floor)) continue;
      fillFloorFromTable(floor);
      if (damaged) zk::hostLog("[lavira] saved house: floor " + std::to_string(floor) + " filled again from its layout table");
    }
    if (damaged) {
      // The original is kept aside; write what was saved from it at once, so that a crash before
      // the next save does not fall back to the layout tables.
      zk::saveRunningListsLater([](bool ok, const std::string& error) {
        if (!ok) eng::engine().reportError("the house could not be saved: " + error);
      });
    }
    return true;
  }
  if (reset) zk::removeLeftoverTemporary(zk::runningListsPath());
  zk::TOLVEN_NOW_UI_CONFIGS.clear();
  for (int floor : {1, 2}) fillFloorFromTable(floor);
  return false;
}

}  // namespace lavira
