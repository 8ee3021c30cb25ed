// ST: the persistent numbers. Kept in "store.json" in the data folder and written atomically on
// every change (on the save worker, zk::writeFileLater), so a number the app has relied on
// survives a crash soon after.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zk {

class Store {
 public:
  static constexpr const char* kFileName = "store.json";

  // The stored number, or nothing.
  std::optional<double> getNumber(const std::string& key) const;
  // Stores it (and writes the file). A number that is not finite is refused with a log line.
  void setNumber(const std::string& key, double number);

  // Loads the store of `dir` (empty: the data folder), replacing what is in memory. A file that
  // cannot be read or parsed is reported, set aside and the store starts empty. Called lazily
  // on first use; tests call it to simulate a new run.
  void open(const std::string& dir = "");
  // Forgets every number and writes the empty store (--reset).
  void reset();

  // Every key and number (for the state dump), and the file in use.
  const std::map<std::string, double>& numbers() const;
  nlohmann::json toJson() const;
  std::string path() const;

 private:
  void ensureOpen() const;
  bool save();

  std::string dir_;
  bool opened_ = false;
  // The damaged file could not be moved away: writing would destroy it, so nothing is written.
  bool writeBlocked_ = false;
  // Shared with the outcomes of this store's writes still on the way; a new store gets a new one.
  std::shared_ptr<bool> reportedWriteFailure_ = std::make_shared<bool>(false);
  std::map<std::string, double> numbers_;
};

extern Store ST;

}  // namespace zk
