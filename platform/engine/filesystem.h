// File access for the whole program: a root folder, search-path prefixes tried in order
// ("src/" then "res/" for the house), and packs mounted ahead of the loose folders.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FileSystem {
 public:
  FileSystem();
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  // The folder that holds src/ and res/ (and the packs). Resets mounts (packs are dropped; the
  // search paths stay).
  void setRoot(const std::string& dir);
  const std::string& root() const { return root_; }
  // A prefix tried before the name itself, in the order added ("src/", "res/").
  void addSearchPath(const std::string& prefix);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }
  // A pack (zip archive, any extension) relative to the root; its files shadow loose files of
  // the same name. Its entries are named as in the root ("res/floor1/x.png"). A pack mounted
  // later shadows one mounted earlier. False (and a log line) when it is missing or unreadable.
  bool mountPack(const std::string& pack);
  const std::vector<std::string>& packs() const { return packs_; }
  // Notices (log lines) for names that cannot be found.
  void setNotFoundNotices(bool on) { notices_ = on; }
  bool notFoundNotices() const { return notices_; }

  // The name as found: first search path that holds it, packs before loose folders; the bare
  // name is tried last. Repeated slashes in the name are collapsed. Names that climb out of the
  // root ("../x") are refused. An absolute name is a file of the operating system (photos in
  // the data folder) when it exists there; otherwise it is looked up like a relative one.
  // Not found: nullopt and, with notices on, one log line.
  std::optional<std::string> resolve(const std::string& name) const;
  // As resolve, but never writes a notice (probing).
  bool exists(const std::string& name) const;
  std::optional<std::vector<uint8_t>> read(const std::string& name) const;
  std::optional<std::string> readText(const std::string& name) const;
  // A path of the operating system for a name found in a loose folder (for libraries that want
  // to open files themselves); nullopt when it is missing or sits inside a pack. Quiet.
  std::optional<std::string> realPath(const std::string& name) const;

  // The paths of the operating system at which a loose file of this name would be found, in
  // the order they are tried, so that another thread can look for it and read it without the
  // file layer: the first that exists is the one resolve() gives. Empty when only the file layer
  // can tell (packs mounted, a name refused or empty). An absolute name comes first as it is.
  std::vector<std::string> looseCandidates(const std::string& name) const;

  // Collapses "//", "./" and "dir/.." lexically and turns '\' into '/'. A trailing '/' (a
  // folder) is kept. ".." that would climb above the start stays in front ("../x").
  static std::string normalize(const std::string& path);
  // Whether normalize(path) == path, found without building anything (lookups of names that are
  // normal already, which most are). Conservative: false for some normal names (absolute ones).
  static bool isNormal(std::string_view path);

  // Default roots: the folder of this source tree (compile-time), the executable's folder, and
  // the one the program uses (the executable's folder when it holds res/, else the source tree).
  static std::string sourceRoot();
  static std::string executableDir();
  static std::string defaultRoot();

  // Where the file layer's log lines go (notices, refused names, the asset and font layers);
  // without a sink they are written to stderr.
  using LogSink = std::function<void(std::string_view line)>;
  void setLogSink(LogSink sink) { sink_ = std::move(sink); }
  void log(std::string_view line) const;

  // Back to the default root, no search paths, no packs, notices on, no sink.
  void reset();

 private:
  enum class Found { None, Virtual, Os };
  Found find(const std::string& name, std::string* where, bool* refused) const;
  void ensureMounted() const;

  std::string root_;
  std::vector<std::string> searchPaths_;
  std::vector<std::string> packs_;
  bool notices_ = true;
  LogSink sink_;
  uint64_t generation_ = 0;  // bumped on every change of root or packs
  mutable std::string looseRoot_;  // the root as an absolute folder, "" when it is none
  mutable uint64_t looseRootGeneration_ = 0;  // generation_ + 1 when looseRoot_ is up to date
};

FileSystem& files();

// Writes all of data to a file descriptor, going on after interruptions; false with errno set.
bool writeAll(int fd, const char* data, size_t size);

}  // namespace eng
