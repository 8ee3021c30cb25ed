#include "zk/store.h"

#include <cmath>
#include <filesystem>

#include "engine/engine.h"
#include "engine/json_bounds.h"
#include "zk/datadir.h"
#include "zk/host.h"

namespace zk {

namespace {
// Far beyond what the house stores; a file with more is not ours.
constexpr size_t kMaxNumbers = 10000;
}  // namespace

Store ST;

namespace {

// File format: {"numbers": {"KEY": number, ...}}; whole numbers are written without a fraction.
nlohmann::json numbersToJson(const std::map<std::string, double>& numbers) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : numbers) {
    if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0) j[k] = static_cast<int64_t>(v);
    else j[k] = v;
  }
  return j;
}

}  // namespace

void Store::ensureOpen() const {
  // Lazily opened so the program can set the data folder first; logically const.
  if (!opened_) const_cast<Store*>(this)->open();
}

std::optional<double> Store::getNumber(const std::string& key) const {
  ensureOpen();
  auto it = numbers_.find(key);
  if (it == numbers_.end()) return std::nullopt;
  return it->second;
}

void Store::setNumber(const std::string& key, double number) {
  ensureOpen();
  if (!std::isfinite(number)) {
    hostLog("[ST] refused a number that is not finite for \"" + key + "\"");
    return;
  }
  auto it = numbers_.find(key);
  if (it != numbers_.end() && it->second == number) return;
  numbers_[key] = number;
  save();
}

void Store::open(const std::string& dir) {
  dir_ = dir.empty() ? dataDir() : dir;
  opened_ = true;
  writeBlocked_ = false;
  reportedWriteFailure_ = std::make_shared<bool>(false);
  numbers_.clear();

  const std::string file = path();
  removeLeftoverTemporary(file);
  std::string error;
  auto text = readWholeFile(file, &error);
  if (!text) {
    if (!error.empty()) {
      // Present but unreadable: keep the numbers safe from our next write.
      writeBlocked_ = true;
      eng::engine().reportError("[ST] " + error + "; the store starts empty and is not written");
    }
    return;
  }

  std::string why;
  auto j = eng::parseJsonBounded(*text, &why).value_or(nlohmann::json());
  if (!j.is_object() || !j.contains("numbers") || !j["numbers"].is_object()) {
    if (!setAside(file, "not a valid store file" + (why.empty() ? "" : " (" + why + ")") + "; the store starts empty"))
      writeBlocked_ = true;
    return;
  }
  if (j["numbers"].size() > kMaxNumbers) {
    if (!setAside(file, "more than " + std::to_string(kMaxNumbers) + " numbers; the store starts empty"))
      writeBlocked_ = true;
    return;
  }
  int bad = 0;
  for (auto& [k, v] : j["numbers"].items()) {
    if (v.is_number() && std::isfinite(v.get<double>())) numbers_[k] = v.get<double>();
    else ++bad;
  }
  if (bad > 0) {
    // Keep the good numbers, but keep the original too, since its bad values are dropped.
    if (!setAside(file, std::to_string(bad) + " value(s) that are not numbers were dropped"))
      writeBlocked_ = true;
    else save();
  }
}

void Store::reset() {
  ensureOpen();
  numbers_.clear();
  save();
}

bool Store::save() {
  if (writeBlocked_) return false;
  nlohmann::json j = {{"numbers", numbersToJson(numbers_)}};
  // Written on the save worker; the outcome comes back to this run's store, if it is still the one.
  std::weak_ptr<bool> reported = reportedWriteFailure_;
  writeFileLater(path(), j.dump(2) + "\n", [reported](bool ok, const std::string& error) {
    auto flag = reported.lock();
    if (!flag) return;
    if (ok) {
      *flag = false;
      return;
    }
    // Once per run of failures, so a full disk does not flood the log; the number stays in
    // memory and the next change tries again.
    if (!*flag) {
      *flag = true;
      eng::engine().reportError("[ST] could not save the store: " + error);
    }
  });
  return true;
}

const std::map<std::string, double>& Store::numbers() const {
  ensureOpen();
  return numbers_;
}

nlohmann::json Store::toJson() const { return numbersToJson(numbers()); }

std::string Store::path() const {
  ensureOpen();
  return (std::filesystem::path(dir_) / kFileName).string();
}

}  // namespace zk
