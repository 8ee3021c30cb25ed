/*
 * Turns named calls, module marks and floor marks into events stamped with the engine clock. The
 * public entry points all end in record(), which pairs begins with ends through a map of running
 * timers, keeps the event in memory and appends it to the log file. Names that come through call()
 * must first be in the table the constructor fills and define() extends; count() and the module
 * methods skip that table.
 */
#include "zk/analytics.h"

#include <filesystem>
#include <string_view>

#include "engine/engine.h"
#include "zk/datadir.h"
#include "zk/host.h"

namespace zk {

// The constructor reads tables defined further down. That works because they are constants, set
// before any constructor runs; a table of std::string would have to stand above this line.
Analytics umengOP;

namespace {

const char* const kFloorPrefix = "recordLaviraFloor";

// The analytics functions this house calls.
const char* const kCounters[] = {
    "recordlvkatur082",  // stairs
    "recordlvkatur083",  // slide
    "recordlvkatur076",  // safe key
    "recordlvkatur021",  // a plant has grown
    "recordlvkatur077",  // cake
    "recordlvkatur078",  // puzzles
    "recordlvkatur079",  // board game
};
const int kFloorsWithEvents[] = {1, 2};

}  // namespace

nlohmann::json AnalyticsEvent::toJson() const {
  nlohmann::json j = {{"name", name}, {"kind", kind}, {"time", time}};
  if (duration) j["duration"] = *duration;
  return j;
}

Analytics::Analytics() {
  for (const char* c : kCounters) known_[c] = "count";
  for (int f : kFloorsWithEvents) {
    known_[kFloorPrefix + std::to_string(f) + "Begin"] = "floorBegin";
    known_[kFloorPrefix + std::to_string(f) + "End"] = "floorEnd";
  }
}

void Analytics::count(const std::string& name) { record(name, "count", ""); }

bool Analytics::call(const std::string& name) {
  auto it = known_.find(name);
  if (it == known_.end()) return false;
  const std::string& kind = it->second;
  // The key stays empty for kinds other than the two floor ones, so a name defined as
  // "moduleBegin" and fired through call() starts no timer.
  std::string key;
  // A floor's Begin and End share the timer key "recordLaviraFloorN".
  if (kind == "floorBegin" || kind == "floorEnd") {
    std::string_view stem = name;
    // "recordLaviraFloor1Begin" and "recordLaviraFloor1End" both shrink to "recordLaviraFloor1",
    // so the end finds the begin's timer.
    for (std::string_view suffix : {"Begin", "End"})
      if (stem.ends_with(suffix)) stem.remove_suffix(suffix.size());
    key = "floor:" + std::string(stem);
  }
  record(name, kind, key);
  return true;
}

bool Analytics::has(const std::string& name) const {
  return known_.count(name) > 0;
}

void Analytics::define(const std::string& name, const std::string& kind) {
  // Defining a known name again replaces its kind.
  known_[name] = kind;
}

void Analytics::beginModule(const std::string& module) { record(module, "moduleBegin", "module:" + module); }
void Analytics::endModule(const std::string& module) { record(module, "moduleEnd", "module:" + module); }

bool Analytics::floorBegin(int floor) { return call(kFloorPrefix + std::to_string(floor) + "Begin"); }
bool Analytics::floorEnd(int floor) { return call(kFloorPrefix + std::to_string(floor) + "End"); }

void Analytics::record(const std::string& name, const std::string& kind, const std::string& timerKey) {
  AnalyticsEvent e{name, kind, eng::engine().now(), std::nullopt};
  if (!timerKey.empty()) {
    // A begin at 12 s and an end at 20 s give the end a duration of 8. The end erases the timer,
    // so a second end, or one without a begin, is recorded with no duration.
    bool isEnd = kind.size() > 3 && kind.compare(kind.size() - 3, 3, "End") == 0;
    if (isEnd) {
      auto it = started_.find(timerKey);
      if (it != started_.end()) {
        e.duration = e.time - it->second;
        started_.erase(it);
      }
    } else {
      // A repeated begin restarts the timer, and the earlier start time is lost.
      started_[timerKey] = e.time;
    }
  }
  events_.push_back(e);

  // The event is already in memory, so a failed write loses just its line in the file. The flag
  // limits the host log to one message per run of failures; a successful write arms it again.
  std::string error;
  if (appendLine(path(), e.toJson().dump(), &error)) {
    reportedWriteFailure_ = false;
  } else if (!reportedWriteFailure_) {
    reportedWriteFailure_ = true;
    hostLog("[umengOP] could not write the event log: " + error);
  }
}

nlohmann::json Analytics::eventsJson() const {
  nlohmann::json j = nlohmann::json::array();
  for (auto& e : events_) j.push_back(e.toJson());
  return j;
}

void Analytics::open(const std::string& dir) {
  dir_ = dir.empty() ? dataDir() : dir;
  reset();
}

void Analytics::reset() {
  events_.clear();
  started_.clear();
  reportedWriteFailure_ = false;
}

std::string Analytics::path() const {
  // Until open() has been called, the data folder is looked up on every call.
  return (std::filesystem::path(dir_ ? *dir_ : dataDir()) / kFileName).string();
}

}  // namespace zk
