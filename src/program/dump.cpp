#include "program/dump.h"

#include <fstream>

#include "com/DataConfigLavira.h"
#include "com/HouseLists.h"
#include "engine/engine.h"
#include "error_handler.h"
#include "zk/analytics.h"
#include "zk/layout.h"
#include "zk/store.h"

namespace lavira {

nlohmann::json stateDump(std::optional<int> floor) {
  nlohmann::json j;
  j["floor"] = floor ? nlohmann::json(*floor) : nlohmann::json(nullptr);
  nlohmann::json lists = nlohmann::json::object();
  for (int f : {1, 2}) lists[std::to_string(f)] = zk::LayoutEntry::listToJson(zk::TOLVEN_NOW_UI_CONFIGS.list(kHouseScene, f));
  j["lists"] = std::move(lists);
  j["store"] = zk::ST.toJson();
  j["analytics"] = zk::umengOP.eventsJson();
  nlohmann::json puzzles = nlohmann::json::array();
  for (auto& p : PUZZLES_CONFIG) puzzles.push_back(p);
  j["puzzles"] = std::move(puzzles);
  j["errors"] = reportedErrors();
  j["clock"] = eng::engine().now();
  return j;
}

bool writeStateDump(const std::string& path, std::optional<int> floor, std::string* error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    if (error) *error = "cannot open the file";
    return false;
  }
  f << stateDump(floor).dump(2) << "\n";
  if (!f) {
    if (error) *error = "write failed";
    return false;
  }
  return true;
}

bool refreshDumpErrors(const std::string& path, std::string* error) {
  nlohmann::json j;
  {
    std::ifstream in(path, std::ios::binary);
    j = nlohmann::json::parse(in, nullptr, false);
  }
  if (!j.is_object()) {
    if (error) *error = "the dump written before cannot be read back";
    return false;
  }
  j["errors"] = reportedErrors();
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << j.dump(2) << "\n";
  if (!f) {
    if (error) *error = "write failed";
    return false;
  }
  return true;
}

}  // namespace lavira
