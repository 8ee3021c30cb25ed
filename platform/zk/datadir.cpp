#include "zk/datadir.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/background.h"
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

// Also on the save worker: the category's message, not strerror's shared buffer.
std::string errnoText(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::generic_category().message(err);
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

namespace {

// The write itself, on whichever thread asks: touches only its arguments and the file system.
bool writeAtomically(const std::string& path, std::string_view data, const WriteFaultHook& hook, std::string* error) {
  std::string folderError;
  if (!ensureParent(path, &folderError)) {
    if (error) *error = std::move(folderError);
    return false;
  }
  // One fixed temporary name per file: a temporary left by a crash is simply overwritten.
  const std::string tmp = path + kTemporarySuffix;
  auto faultAt = [&](WriteStage s) { return hook && hook(s, path); };
  auto fail = [&](std::string msg, int fd) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    if (error) *error = std::move(msg);
    return false;
  };

  if (faultAt(WriteStage::Open)) return fail("injected failure at open of " + tmp, -1);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(errnoText("cannot open", tmp, errno), -1);

  if (faultAt(WriteStage::Write)) {
    eng::writeAll(fd, data.data(), data.size() / 2);
    return fail("injected failure at write of " + tmp, fd);
  }
  if (!eng::writeAll(fd, data.data(), data.size())) return fail(errnoText("cannot write", tmp, errno), fd);

  if (faultAt(WriteStage::Sync)) return fail("injected failure at sync of " + tmp, fd);
  if (::fsync(fd) != 0) return fail(errnoText("cannot sync", tmp, errno), fd);
  if (::close(fd) != 0) return fail(errnoText("cannot close", tmp, errno), -1);

  if (faultAt(WriteStage::Rename)) return fail("injected failure at rename to " + path, -1);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(errnoText("cannot rename onto", path, errno), -1);
  syncFolder(path);
  return true;
}

void noteOutcome(const std::string& path, bool ok, const std::string& error) {
  if (ok) unsaved().erase(path);
  else unsaved()[path] = error;
}

// The save worker: one thread, a queue with at most one waiting write per file. It sees only the
// bytes, the path and a copy of the fault hook; the outcomes wait here until the main thread
// collects them (deliverWrites), so that what is reported is reported from there.
class SaveWorker {
 public:
  struct Outcome {
    std::string path;
    uint64_t id;
    bool ok;
    std::string error;
  };

  ~SaveWorker() {
    // Quitting waits for the last save.
    {
      std::unique_lock lock(m_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // Queues the write; answers the id of a waiting write of the same file it replaces (0: none).
  uint64_t put(uint64_t id, const std::string& path, std::string data, WriteFaultHook hook) {
    uint64_t replaced = 0;
    {
      std::unique_lock lock(m_);
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
      auto waiting = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == path; });
      if (waiting != queue_.end()) {
        replaced = waiting->id;
        waiting->id = id;
        waiting->data = std::move(data);
        waiting->hook = std::move(hook);
      } else {
        queue_.push_back(Job{id, path, std::move(data), std::move(hook)});
      }
    }
    wake_.notify_all();
    return replaced;
  }

  // Waits until nothing is queued or being written (for `path` only, when given).
  void wait(const std::string* path = nullptr) {
    std::unique_lock lock(m_);
    idle_.wait(lock, [&] {
      if (!path) return queue_.empty() && !busy_;
      return (!busy_ || busyPath_ != *path) &&
             std::none_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.path == *path; });
    });
  }

  std::vector<Outcome> takeOutcomes() {
    std::unique_lock lock(m_);
    return std::exchange(outcomes_, {});
  }

  size_t unfinished() {
    std::unique_lock lock(m_);
    return queue_.size() + (busy_ ? 1 : 0);
  }

 private:
  struct Job {
    uint64_t id;
    std::string path;
    std::string data;
    WriteFaultHook hook;
  };

  void run() {
    pthread_setname_np(pthread_self(), "lavira-save");
    eng::idleOnOneCore();  // nothing waits for the write but a later one of the file and the exit
    std::unique_lock lock(m_);
    for (;;) {
      wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything is written
      Job job = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      busyPath_ = job.path;
      lock.unlock();
      std::string error;
      const bool ok = writeAtomically(job.path, job.data, job.hook, &error);
      job.hook = nullptr;  // the copy dies here, not under the lock
      lock.lock();
      outcomes_.push_back(Outcome{std::move(job.path), job.id, ok, std::move(error)});
      busy_ = false;
      busyPath_.clear();
      idle_.notify_all();
    }
  }

  std::mutex m_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  std::vector<Outcome> outcomes_;
  bool busy_ = false;
  std::string busyPath_;
  bool stop_ = false;
  std::thread thread_;
};

SaveWorker& saveWorker() {
  static SaveWorker w;
  return w;
}

// Main-thread side: what to call when a write ends, and the step hook that collects outcomes.
struct Waiting {
  std::map<uint64_t, WriteDone> done;
  uint64_t nextId = 1;
  std::weak_ptr<int> hooked;
  bool delivering = false;
};

Waiting& waiting() {
  static Waiting w;
  return w;
}

void hookIntoSteps() {
  auto& w = waiting();
  if (!w.hooked.expired()) return;
  // First write, or the engine was reset and dropped the updater.
  auto token = std::make_shared<int>(0);
  w.hooked = token;
  eng::engine().addLateUpdater([token](double) { deliverWrites(); });
}

}  // namespace

bool writeFileAtomic(const std::string& path, std::string_view data, std::string* error) {
  // A write of the same file still on the worker would share the temporary file.
  saveWorker().wait(&path);
  std::string why;
  const bool ok = writeAtomically(path, data, faultHook(), &why);
  noteOutcome(path, ok, why);
  if (!ok && error) *error = std::move(why);
  return ok;
}

void writeFileLater(const std::string& path, std::string data, WriteDone done) {
  auto& w = waiting();
  const uint64_t id = w.nextId++;
  if (done) w.done[id] = std::move(done);
  hookIntoSteps();
  const uint64_t replaced = saveWorker().put(id, path, std::move(data), faultHook());
  // The newer bytes hold everything the replaced ones did; only the newer write reports.
  if (replaced) w.done.erase(replaced);
}

void deliverWrites() {
  auto& w = waiting();
  if (w.delivering) return;  // a `done` that writes again is collected on the next call
  w.delivering = true;
  for (auto& o : saveWorker().takeOutcomes()) {
    noteOutcome(o.path, o.ok, o.error);
    auto it = w.done.find(o.id);
    if (it == w.done.end()) continue;
    WriteDone done = std::move(it->second);
    w.done.erase(it);
    eng::engine().guard([&] { done(o.ok, o.error); });
  }
  w.delivering = false;
}

void finishWrites() {
  saveWorker().wait();
  deliverWrites();
}

void waitForWrites() { saveWorker().wait(); }

size_t writesPending() { return saveWorker().unfinished(); }

void dropWriteOutcomes() {
  saveWorker().wait();
  for (auto& o : saveWorker().takeOutcomes()) noteOutcome(o.path, o.ok, o.error);
  waiting().done.clear();
}

bool removeLeftoverTemporary(const std::string& path) {
  // A temporary of a write still going on is not left over.
  saveWorker().wait(&path);
  const std::string tmp = path + kTemporarySuffix;
  std::error_code ec;
  if (!fs::is_regular_file(tmp, ec)) return false;
  if (!fs::remove(tmp, ec)) return false;
  eng::files().log("[data] removed " + tmp + ", left by a save that did not finish");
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
  bool ok = eng::writeAll(fd, buf.data(), buf.size());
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
