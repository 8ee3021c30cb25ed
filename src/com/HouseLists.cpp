#include "com/HouseLists.h"

#include <string>

#include "engine/engine.h"
#include "engine/filesystem.h"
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
  auto json = zk::Json::parse(*text, nullptr, false);
  if (json.is_discarded()) {
    eng::engine().reportError("layout table " + name + " is not valid JSON; floor " + std::to_string(floor) +
                              " starts empty");
    return false;
  }
  std::vector<std::string> errors;
  list = zk::LayoutEntry::listFromJson(json, &errors, name + " ");
  for (auto& e : errors) eng::engine().reportError(e);
  return true;
}

bool loadHouseLists(bool reset) {
  if (!reset && zk::loadRunningLists()) {
    // A floor the saved file lacks comes from its table.
    for (int floor : {1, 2})
      if (!zk::TOLVEN_NOW_UI_CONFIGS.has(kHouseScene, floor)) fillFloorFromTable(floor);
    return true;
  }
  zk::TOLVEN_NOW_UI_CONFIGS.clear();
  for (int floor : {1, 2}) fillFloorFromTable(floor);
  return false;
}

}  // namespace lavira
