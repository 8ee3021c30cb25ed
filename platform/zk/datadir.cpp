#include "zk/datadir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/filesystem.h"

namespace fs = std::filesystem;

namespace zk {

namespace {

std::string& configuredDir() {
  static std::string d;
  return d;
}

WriteFaultHook& faultHook() {
  static WriteFaultHook h;
  return h;
}

std::map<std::string, std::string>& unsaved() {
  static std::map<std::string, std::string> m;
  return m;
}

bool faultAt(WriteStage s, const std::string& path) {
  auto& h = faultHook();
  return h && h(s, path);
}

std::string errnoText(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

bool ensureParent(const std::string& path, std::string* error) {
  fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  fs::create_directories(parent, ec);
  if (ec) {
    if (error) *error = "cannot create folder " + parent.string() + ": " + ec.message();
    return false;
  }
  return true;
}

// Writes all of data; false with errno set on failure.
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void syncFolder(const std::string& path) {
  // Makes the rename itself durable; best effort, the new file is already whole.
  fs::path parent = fs::path(path).parent_path();
  int dfd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// "<stamp>" or "<stamp>-<n>" after ".bad-": sorts by time, then by the counter.
std::pair<std::string, long> copyOrder(const std::string& suffix) {
  auto dash = suffix.find('-', 9);  // past the date's own dash
  if (dash == std::string::npos) return {suffix, 1};
  return {suffix.substr(0, dash), std::strtol(suffix.c_str() + dash + 1, nullptr, 10)};
}

// Keeps the newest kMaxDamagedCopies copies of `path`; says which were removed.
std::string pruneDamagedCopies(const std::string& path) {
  const fs::path p(path);
  const std::string prefix = p.filename().string() + ".bad-";
  std::vector<std::pair<std::pair<std::string, long>, fs::path>> copies;
  std::error_code ec;
  for (fs::directory_iterator it(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0 && it->is_regular_file(ec))
      copies.push_back({copyOrder(name.substr(prefix.size())), it->path()});
  }
  std::sort(copies.begin(), copies.end());
  std::string removed;
  for (size_t i = 0; i + kMaxDamagedCopies < copies.size(); ++i) {
    std::error_code rec;
    if (fs::remove(copies[i].second, rec)) removed += (removed.empty() ? "" : ", ") + copies[i].second.filename().string();
  }
  return removed.empty() ? "" : " (oldest damaged copies removed: " + removed + ")";
}

}  // namespace

bool removeLeftoverTemporary(const std::string& path) {
  const std::string tmp = path + kTemporarySuffix;
  std::error_code ec;
  if (!fs::is_regular_file(tmp, ec)) return false;
  if (!fs::remove(tmp, ec)) return false;
  eng::files().log("[data] removed " + tmp + ", left by a save that did not finish");
  return true;
}

void setDataDir(const std::string& dir) { configuredDir() = dir; }

std::string defaultDataDir() {
  // Lets test runs and CI keep their writes out of the user's folder.
  const char* forced = std::getenv("LAVIRA_DATA_DIR");
  if (forced && *forced) return forced;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / "lavira").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "lavira").string();
  return "lavira-data";
}

std::string dataDir() { return configuredDir().empty() ? defaultDataDir() : configuredDir(); }

std::string dataPath(const std::string& name) { return (fs::path(dataDir()) / name).string(); }

const char* writeStageName(WriteStage s) {
  switch (s) {
    case WriteStage::Open: return "open";
    case WriteStage::Write: return "write";
    case WriteStage::Sync: return "sync";
    case WriteStage::Rename: return "rename";
  }
  return "?";
}

void setWriteFaultHook(WriteFaultHook hook) { faultHook() = std::move(hook); }

const std::map<std::string, std::string>& unsavedFiles() { return unsaved(); }
void clearUnsavedFiles() { unsaved().clear(); }

bool writeFileAtomic(const std::string& path, std::string_view data, std::string* error) {
  std::string folderError;
  if (!ensureParent(path, &folderError)) {
    unsaved()[path] = folderError;
    if (error) *error = std::move(folderError);
    return false;
  }
  // One fixed temporary name per file: a temporary left by a crash is simply overwritten.
  const std::string tmp = path + kTemporarySuffix;
  auto fail = [&](std::string msg, int fd) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    unsaved()[path] = msg;
    if (error) *error = std::move(msg);
    return false;
  };

  if (faultAt(WriteStage::Open, path)) return fail("injected failure at open of " + tmp, -1);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errnoText("cannot open", tmp, errno), -1);

  if (faultAt(WriteStage::Write, path)) {
    writeAll(fd, data.data(), data.size() / 2);
    return fail("injected failure at write of " + tmp, fd);
  }
  if (!writeAll(fd, data.data(), data.size())) return fail(errnoText("cannot write", tmp, errno), fd);

  if (faultAt(WriteStage::Sync, path)) return fail("injected failure at sync of " + tmp, fd);
  if (::fsync(fd) != 0) return fail(errnoText("cannot sync", tmp, errno), fd);
  if (::close(fd) != 0) return fail(errnoText("cannot close", tmp, errno), -1);

  if (faultAt(WriteStage::Rename, path)) return fail("injected failure at rename to " + path, -1);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(errnoText("cannot rename onto", path, errno), -1);
  syncFolder(path);
  unsaved().erase(path);
  return true;
}

bool appendLine(const std::string& path, std::string_view line, std::string* error) {
  if (!ensureParent(path, error)) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = errnoText("cannot open", path, errno);
    return false;
  }
  std::string buf(line);
  buf += '\n';
  bool ok = writeAll(fd, buf.data(), buf.size());
  int err = errno;
  ::close(fd);
  if (!ok && error) *error = errnoText("cannot append to", path, err);
  return ok;
}

std::optional<std::string> readWholeFile(const std::string& path, std::string* error) {
  if (error) error->clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR: a folder on the way is a plain file, so this file cannot exist either.
    if (errno != ENOENT && errno != ENOTDIR && error) *error = errnoText("cannot open", path, errno);
    return std::nullopt;
  }
  std::string out;
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = errnoText("cannot read", path, errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

std::optional<std::string> setAside(const std::string& path, const std::string& reason) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::string base = path + ".bad-" + stamp;

  // After the newest of this second, so that the order of the names stays the order of time
  // even when older copies have been removed.
  int first = 1;
  {
    const fs::path p(path);
    const std::string prefix = p.filename().string() + ".bad-" + stamp;
    std::error_code ec;
    for (fs::directory_iterator it(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (name.rfind(prefix, 0) != 0) continue;
      first = std::max(first, int(copyOrder(name.substr(prefix.size() - std::strlen(stamp))).second) + 1);
    }
  }
  int err = 0;
  for (int i = first; i < first + 10000; ++i) {
    std::string target = i == 1 ? base : base + "-" + std::to_string(i);
    // link() refuses an existing name, so an earlier damaged copy is never replaced.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
    } else if (errno == EEXIST) {
      continue;
    } else {
      // No hard links on this file system: a checked rename does nearly as well.
      err = errno;
      std::error_code ec;
      if (fs::exists(target, ec)) continue;
      if (::rename(path.c_str(), target.c_str()) != 0) {
        err = errno;
        break;
      }
    }
    std::string removed = pruneDamagedCopies(path);
    eng::engine().reportError(path + ": " + reason + "; kept aside as " + target + removed);
    return target;
  }
  eng::engine().reportError(path + ": " + reason + "; could not be kept aside (" +
                            (err ? std::strerror(err) : "too many copies") + ")");
  return std::nullopt;
}

}  // namespace zk
