/*
 * Looks names up through PhysFS's single process-wide search path, while an absolute name is first
 * tried as a plain file of the operating system. A name is normalized, refused if it climbs above
 * the root, then tried behind each prefix and finally bare. Changing the root or the packs bumps a
 * generation number, and the next lookup that sees a mismatch unmounts everything and mounts its
 * own root and packs again. Because that mount state is global, two instances used in turn remount
 * each time.
 */
#include "engine/filesystem.h"

#include <physfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

// PhysFS is one global search path; the FileSystem that mounted it last owns it, and any other
// instance (or a changed one) remounts before use.
const FileSystem* gMountedBy = nullptr;
// The owner's generation_ at the time of mounting. Owner and generation must both match for the
// mounts to be taken as current.
uint64_t gMountedGeneration = 0;

// A fresh PhysFS has an empty search path, so the owner is cleared and ensureMounted has to mount
// again. Symbolic links are switched on because PhysFS ignores them by default.
bool physfsReady() {
  if (PHYSFS_isInit()) return true;
  if (!PHYSFS_init(nullptr)) return false;
  PHYSFS_permitSymbolicLinks(1);
  gMountedBy = nullptr;
  return true;
}

// The names are copied first so that PhysFS's list can be freed before the path it describes is
// changed.
void unmountAll() {
  if (!PHYSFS_isInit()) return;
  char** list = PHYSFS_getSearchPath();
  if (!list) return;
  std::vector<std::string> mounted;
  for (char** i = list; *i; ++i) mounted.emplace_back(*i);
  PHYSFS_freeList(list);
  for (auto& m : mounted) PHYSFS_unmount(m.c_str());
}

const char* physfsError() { return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()); }

// Expects a normalized name, where ".." can only remain at the front. Testing for "../" rather
// than ".." lets a file such as "..a" through.
bool climbsOut(const std::string& n) { return n == ".." || n.rfind("../", 0) == 0; }

// PhysFS wants no leading or trailing slash.
std::string physfsName(std::string n) {
  while (!n.empty() && n.front() == '/') n.erase(n.begin());
  while (!n.empty() && n.back() == '/') n.pop_back();
  return n;
}

}  // namespace

FileSystem& files() {
  static FileSystem instance;
  return instance;
}

FileSystem::FileSystem() : root_(defaultRoot()) {}

// Only the current owner clears the search path; the mounts of another instance are left alone.
FileSystem::~FileSystem() {
  if (gMountedBy == this) {
    unmountAll();
    gMountedBy = nullptr;
  }
}

std::string FileSystem::sourceRoot() {
#ifdef LAVIRA_SOURCE_ROOT
  return LAVIRA_SOURCE_ROOT;
#else
  return executableDir();
#endif
}

std::string FileSystem::executableDir() {
  std::error_code ec;
  // Linux keeps a link to the running binary here. When it cannot be read, the current folder
  // stands in.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

std::string FileSystem::defaultRoot() {
  std::error_code ec;
  std::string exeDir = executableDir();
  if (fs::is_directory(fs::path(exeDir) / "res", ec)) return exeDir;
  return sourceRoot();
}

void FileSystem::log(std::string_view line) const {
  if (sink_) {
    sink_(line);
    return;
  }
  std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

// Nothing is mounted here. The new generation makes the next ensureMounted remount and
// looseCandidates work out its root folder again.
void FileSystem::setRoot(const std::string& dir) {
  root_ = dir;
  packs_.clear();
  ++generation_;
}

// The closing slash lets find() join prefix and name directly: "res" is stored as "res/", and
// "a.png" becomes "res/a.png". Prefixes are no part of the mounts, so generation_ stays as it is.
void FileSystem::addSearchPath(const std::string& prefix) {
  std::string p = normalize(prefix);
  if (p.empty()) return;  // the bare name is always tried
  if (p.back() != '/') p += '/';
  searchPaths_.push_back(p);
}

// Mounts at once instead of at the next lookup, so that the caller learns whether the pack can be
// read.
bool FileSystem::mountPack(const std::string& pack) {
  std::string n = normalize(pack);
  fs::path real = (!n.empty() && n.front() == '/') ? fs::path(n) : fs::path(root_) / n;
  std::error_code ec;
  if (n.empty() || !fs::is_regular_file(real, ec)) {
    log("[files] pack not found: " + real.string());
    return false;
  }
  // Kept as an absolute path, the same string that is handed to PhysFS and then looked for in its
  // search path below.
  packs_.push_back(fs::absolute(real, ec).string());
  ++generation_;
  ensureMounted();
  // ensureMounted returns nothing and only logs failures, so success is read off PhysFS's own
  // list.
  char** list = PHYSFS_getSearchPath();
  bool mounted = false;
  if (list) {
    for (char** i = list; *i; ++i)
      if (packs_.back() == *i) mounted = true;
    PHYSFS_freeList(list);
  }
  if (!mounted) {
    packs_.pop_back();
    // The failed attempt was recorded as mounted, so a second bump is needed for the next lookup
    // to remount without this pack.
    ++generation_;
    return false;  // ensureMounted has logged why
  }
  return true;
}

// Costs two comparisons when nothing has changed. Otherwise the whole search path is rebuilt,
// since another instance's folders may be on it.
void FileSystem::ensureMounted() const {
  if (!physfsReady()) {
    log(std::string("[files] PhysFS cannot start: ") + physfsError());
    return;
  }
  if (gMountedBy == this && gMountedGeneration == generation_) return;
  unmountAll();
  std::error_code ec;
  if (fs::is_directory(root_, ec)) {
    std::string dir = fs::absolute(root_, ec).string();
    // The last argument of PHYSFS_mount picks the end of the path (1) or its front (0): the root
    // goes last, and the packs go before it.
    if (!PHYSFS_mount(dir.c_str(), "/", 1)) log("[files] cannot use root " + root_ + ": " + physfsError());
  } else {
    log("[files] root folder missing: " + root_);
  }
  // Prepending in order puts the last pack first.
  for (auto& p : packs_)
    if (!PHYSFS_mount(p.c_str(), "/", 0)) log("[files] cannot read pack " + p + ": " + physfsError());
  // Recorded even if a mount failed, so that a bad root or pack is logged once per change and not
  // at every lookup.
  gMountedBy = this;
  gMountedGeneration = generation_;
}

// On success `where` holds an operating system path for Found::Os, but for Found::Virtual a name
// inside the mounts, prefix included. It is left untouched when nothing is found.
FileSystem::Found FileSystem::find(const std::string& name, std::string* where, bool* refused) const {
  *refused = false;
  if (name.empty()) return Found::None;
  std::string n = normalize(name);
  if (!n.empty() && n.front() == '/') {
    std::error_code ec;
    if (fs::is_regular_file(n, ec)) {
      *where = n;
      return Found::Os;
    }
    // No such file in the operating system, so "/res/a.png" goes on as "res/a.png".
    n = physfsName(n);
  }
  if (climbsOut(n)) {
    *refused = true;
    return Found::None;
  }
  if (physfsName(n).empty()) return Found::None;
  ensureMounted();
  if (!PHYSFS_isInit()) return Found::None;
  auto tryName = [&](const std::string& candidate) {
    // The prefix can climb out even when the name does not: with a prefix "../shared/" each
    // candidate is skipped here.
    if (climbsOut(candidate)) return false;
    std::string p = physfsName(candidate);
    // PHYSFS_exists is true for folders as well, so a found name may still fail to open in read().
    if (p.empty() || !PHYSFS_exists(p.c_str())) return false;
    *where = candidate;
    return true;
  };
  for (auto& prefix : searchPaths_)
    if (tryName(normalize(prefix + n))) return Found::Virtual;
  if (tryName(n)) return Found::Virtual;
  return Found::None;
}

// A refused name is logged even with notices off; the switch covers only names that are not found.
std::optional<std::string> FileSystem::resolve(const std::string& name) const {
  std::string where;
  bool refused;
  if (find(name, &where, &refused) != Found::None) return where;
  if (refused) log("[files] refused, outside the root: " + name);
  else if (notices_) log("[files] not found: " + name);
  return std::nullopt;
}

bool FileSystem::exists(const std::string& name) const {
  std::string where;
  bool refused;
  return find(name, &where, &refused) != Found::None;
}

// An empty file gives an empty vector, which is not the same as nullopt. A short read drops the
// bytes already read and counts as a failure.
std::optional<std::vector<uint8_t>> FileSystem::read(const std::string& name) const {
  std::string where;
  bool refused;
  Found f = find(name, &where, &refused);
  if (f == Found::None) {
    if (refused) log("[files] refused, outside the root: " + name);
    else if (notices_) log("[files] not found: " + name);
    return std::nullopt;
  }
  if (f == Found::Os) {
    std::ifstream in(where, std::ios::binary);
    if (!in) {
      log("[files] cannot read " + where);
      return std::nullopt;
    }
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string p = physfsName(where);
  PHYSFS_File* file = PHYSFS_openRead(p.c_str());
  if (!file) {
    log("[files] cannot read " + where + ": " + physfsError());  // e.g. a folder
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  PHYSFS_sint64 len = PHYSFS_fileLength(file);
  if (len > 0) {
    bytes.resize(size_t(len));
    PHYSFS_sint64 got = PHYSFS_readBytes(file, bytes.data(), PHYSFS_uint64(len));
    if (got != len) {
      log("[files] short read of " + where + ": " + physfsError());
      PHYSFS_close(file);
      return std::nullopt;
    }
  }
  PHYSFS_close(file);
  return bytes;
}

// The bytes are passed on as they are, with no change of encoding or line ends.
std::optional<std::string> FileSystem::readText(const std::string& name) const {
  auto bytes = read(name);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// Builds the paths without asking PhysFS. With root "/g" and prefixes "src/" and "res/", "a.png"
// gives "/g/src/a.png", "/g/res/a.png", "/g/a.png". With a pack mounted the list is empty, because
// a pack could shadow each of these files.
std::vector<std::string> FileSystem::looseCandidates(const std::string& name) const {
  std::vector<std::string> out;
  std::string n = normalize(name);
  if (!packs_.empty() || n.empty()) return out;
  if (n.front() == '/') {
    // The file of the operating system when it exists, else the name looked up as a relative one.
    out.push_back(n);
    n = physfsName(n);
  }
  if (climbsOut(n) || physfsName(n).empty()) return {};
  // The stamp is one ahead of the generation so that its initial 0 means "not worked out yet",
  // even while generation_ is still 0.
  if (looseRootGeneration_ != generation_ + 1) {
    std::error_code ec;
    looseRoot_ = fs::is_directory(root_, ec) ? fs::absolute(root_, ec).string() : "";
    if (ec) looseRoot_.clear();
    looseRootGeneration_ = generation_ + 1;
  }
  if (looseRoot_.empty()) return out;
  const std::string& root = looseRoot_;
  auto add = [&](const std::string& candidate) {
    if (climbsOut(candidate)) return;
    std::string p = physfsName(candidate);
    if (!p.empty()) out.push_back(root + "/" + p);
  };
  for (auto& prefix : searchPaths_) add(normalize(prefix + n));
  add(n);
  return out;
}

// PHYSFS_getRealDir names the mount that holds the file. For a pack that is the archive, not a
// folder, which is how packed files are told apart.
std::optional<std::string> FileSystem::realPath(const std::string& name) const {
  std::string where;
  bool refused;
  Found f = find(name, &where, &refused);
  if (f == Found::Os) return where;
  if (f != Found::Virtual) return std::nullopt;
  std::string p = physfsName(where);
  const char* dir = PHYSFS_getRealDir(p.c_str());
  std::error_code ec;
  if (!dir || !fs::is_directory(dir, ec)) return std::nullopt;
  return (fs::path(dir) / p).string();
}

// Splits at slashes and keeps a stack of segments: "a/./b/../c/" pushes a and b, drops b at "..",
// pushes c and gives "a/c/".
std::string FileSystem::normalize(const std::string& path) {
  if (path.empty()) return {};
  std::string s = path;
  for (char& c : s)
    if (c == '\\') c = '/';
  bool absolute = s.front() == '/';
  // Taken before splitting, because the segments no longer show it. "a/." counts as a folder too
  // and becomes "a/".
  bool folder = s.back() == '/' || s.ends_with("/.") || s == ".";
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find('/', i);
    if (j == std::string::npos) j = s.size();
    std::string seg = s.substr(i, j - i);
    i = j + 1;
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      // A ".." removes the segment before it unless that is itself a kept "..". With nothing left
      // to remove, a relative path keeps it, while an absolute one drops it: "/../a" becomes "/a".
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else if (!absolute) parts.push_back("..");
      continue;
    }
    parts.push_back(std::move(seg));
  }
  std::string out = absolute ? "/" : "";
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '/';
    out += parts[k];
  }
  // Without segments no slash is added, so "a/../" becomes "" and "/" does not turn into "//".
  if (folder && !parts.empty()) out += '/';
  return out;
}

// Works on the view alone and allocates nothing. Besides absolute names it also answers false for
// "../x", which normalize leaves unchanged.
bool FileSystem::isNormal(std::string_view path) {
  const size_t n = path.size();
  if (n == 0) return true;
  const char* p = path.data();
  // Asked of every picture a floor builds: the scans are memchr's, a segment at a time.
  if (p[0] == '/' || std::memchr(p, '\\', n)) return false;
  // A segment that is empty (but the end of a folder's name, "a/"), "." or "..".
  auto badSegment = [](const char* s, size_t len) {
    return len == 0 || (s[0] == '.' && (len == 1 || (len == 2 && s[1] == '.')));
  };
  const char* end = p + n;
  for (const char* s = p;;) {
    const auto* slash = static_cast<const char*>(std::memchr(s, '/', size_t(end - s)));
    // Here s == end means that the name ended in a slash, as in "a/". In "a//" the second slash
    // closes an empty segment, and the next line answers false.
    if (!slash) return s == end || !badSegment(s, size_t(end - s));
    if (badSegment(s, size_t(slash - s))) return false;
    s = slash + 1;
  }
}

// Shuts PhysFS down for every instance; the next lookup starts it again. generation_ keeps
// counting instead of going back to 0, so a stamp left by looseCandidates cannot match by
// accident.
void FileSystem::reset() {
  if (PHYSFS_isInit()) {
    unmountAll();
    PHYSFS_deinit();
  }
  gMountedBy = nullptr;
  root_ = defaultRoot();
  searchPaths_.clear();
  packs_.clear();
  notices_ = true;
  sink_ = nullptr;
  ++generation_;
}

// write() may take only part of the data, so the loop moves on by what was accepted. After a
// failure, the earlier part has already been written.
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace eng
