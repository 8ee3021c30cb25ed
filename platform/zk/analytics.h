// umengOP: analytics. Counters, module timers and the per-floor events are kept in memory in
// order (for the state dump) and appended, one JSON object a line, to "analytics.jsonl" in the
// data folder.
//
// The module calls analytics functions by name. Only names in the table of known functions
// exist (the counters and floor events this house fires; more can be added with define); call()
// of any other name does nothing and answers false, as a missing function is skipped.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zk {

struct AnalyticsEvent {
  std::string name;
  std::string kind;  // "count", "moduleBegin", "moduleEnd", "floorBegin", "floorEnd"
  double time = 0;   // engine clock
  std::optional<double> duration;  // ends: time since the matching begin, when there was one

  nlohmann::json toJson() const;
};

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  Analytics();

  // A counter event under any name.
  void count(const std::string& name);
  // The named function: its event, or false when no such function is known.
  bool call(const std::string& name);
  bool has(const std::string& name) const;
  // Adds a known function; `kind` as in AnalyticsEvent ("count" for a counter).
  void define(const std::string& name, const std::string& kind = "count");
  // Takes a function away again (a host that does not offer it; tests).
  void undefine(const std::string& name) { known_.erase(name); }

  // Module timers, by name ("蛋糕二级").
  void beginModule(const std::string& module);
  void endModule(const std::string& module);
  // "recordLaviraFloor" + floor + "Begin" / "End", through call(): false for a floor without one.
  bool floorBegin(int floor);
  bool floorEnd(int floor);

  const std::vector<AnalyticsEvent>& events() const { return events_; }
  nlohmann::json eventsJson() const;

  // Starts a new run writing to `dir` (empty: the data folder): forgets the events in memory,
  // the file is kept and appended to.
  void open(const std::string& dir = "");
  // Forgets the events in memory and the running timers (the file stays).
  void reset();
  std::string path() const;

 private:
  void record(const std::string& name, const std::string& kind, const std::string& timerKey);

  std::optional<std::string> dir_;
  std::map<std::string, std::string> known_;  // name -> kind
  std::map<std::string, double> started_;     // running timers: key -> begin time
  std::vector<AnalyticsEvent> events_;
  bool reportedWriteFailure_ = false;
};

extern Analytics umengOP;

}  // namespace zk
