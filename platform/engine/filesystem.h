// File access for the whole program: a root folder, search-path prefixes tried in order
// ("src/" then "res/" for the house), and packs mounted ahead of the loose folders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class FileSystem {
 public:
  // The folder that holds src/ and res/ (and the packs). Resets mounts.
  void setRoot(const std::string& dir);
  const std::string& root() const { return root_; }
  // A prefix tried before the name itself, in the order added ("src/", "res/").
  void addSearchPath(const std::string& prefix);
  // A pack (zip archive, any extension) relative to the root; its files shadow loose files of
  // the same name. False when it is missing or unreadable.
  bool mountPack(const std::string& pack);
  // Notices (log lines) for names that cannot be found.
  void setNotFoundNotices(bool on) { notices_ = on; }
  bool notFoundNotices() const { return notices_; }

  // The name as found: first search path that holds it, packs before loose folders; the bare
  // name is tried last. Repeated slashes in the name are collapsed.
  std::optional<std::string> resolve(const std::string& name) const;
  bool exists(const std::string& name) const { return resolve(name).has_value(); }
  std::optional<std::vector<uint8_t>> read(const std::string& name) const;
  std::optional<std::string> readText(const std::string& name) const;

  static std::string normalize(const std::string& path);
  void reset();

 private:
  std::string root_;
  std::vector<std::string> searchPaths_;
  std::vector<std::string> packs_;
  bool notices_ = true;
};

FileSystem& files();

}  // namespace eng
