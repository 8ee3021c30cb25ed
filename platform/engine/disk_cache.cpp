/*
 * Turns pictures into self-describing byte entries and back, and moves them between memory and a
 * folder. A load runs on the caller's thread: open, read, decodeEntry, then the shipped cache as a
 * fallback when that yields nothing. A store only queues; run() measures the folder first, then
 * takes jobs one at a time through encodeEntry and write(), which calls trim() once the running
 * sum passes the bound. The mutex guards the queue, flags, counts, notes and sum, and is released
 * around file work, since note(), write() and trim() lock it themselves.
 */
#include "engine/disk_cache.h"
#include "engine/background.h"
#include "engine/filesystem.h"

#include <fcntl.h>
#include <lz4frame.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace eng {

namespace {

// Bumped whenever what an entry holds, or how a picture is made from its source, changes.
constexpr uint32_t kFormatVersion = 1;
constexpr char kMagic[4] = {'L', 'V', 'P', 'X'};
// Offsets, shared by encodeEntry and decodeEntry: magic 0, version 4, kind 8, asked width 12 and
// height 16, scale 20, source 24, sourceSize 32, real width 40 and height 44, frame length 48, so
// the LZ4 frame starts at 56.
constexpr size_t kHeaderSize = 56;
// No picture of the house comes near this; a header that says more is not one of ours.
constexpr uint64_t kMaxPixels = uint64_t(16384) * 16384;

uint64_t mix(uint64_t h) {
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebull;
  h ^= h >> 31;
  return h;
}

// Lowest byte first whatever the machine: 0x01020304 is stored as 04 03 02 01, and get32 reads it
// back from the highest byte down.
void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
uint32_t get32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
uint64_t get64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}
uint32_t scaleBits(float s) {
  uint32_t b;
  std::memcpy(&b, &s, 4);
  return b;
}

std::string errnoText(int err) { return std::generic_category().message(err); }

}  // namespace

uint64_t sourceHash(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  // The size goes into the seed because the tail is padded with zeros: the bytes 61 and 61 00 both
  // give a tail of 0x61, and only their sizes set them apart.
  uint64_t h = 0x9e3779b97f4a7c15ull ^ (size * 0xff51afd7ed558ccdull);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ mix(w)) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  for (size_t k = 0; i + k < size; ++k) tail |= uint64_t(p[i + k]) << (8 * k);
  // The tail holds at most seven bytes, so adding 1 cannot overflow, and it keeps an empty tail
  // from mixing to 0.
  return mix(h ^ mix(tail + 1));
}

std::string DiskCacheKey::fileName() const {
  // The version is part of the name, so entries of an older format are not opened again; they stay
  // in the folder until trim() reaches them.
  uint64_t h = mix(kFormatVersion);
  for (uint64_t v : {uint64_t(kind), uint64_t(uint32_t(width)), uint64_t(uint32_t(height)), uint64_t(scaleBits(scale)),
                     source, sourceSize})
    h = mix(h ^ v) + 0x9e3779b97f4a7c15ull;
  char name[32];
  // Sixteen hex digits, then the suffix. Two keys that shared a name would still be told apart by
  // the header, which decodeEntry checks against the key.
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
  return name + std::string(DiskPictureCache::kEntrySuffix);
}

std::string encodeEntry(const DiskCacheKey& key, const Image& image) {
  const size_t n = size_t(image.width()) * image.height() * 4;
  LZ4F_preferences_t prefs;
  std::memset(&prefs, 0, sizeof prefs);
  prefs.frameInfo.contentChecksumFlag = LZ4F_contentChecksumEnabled;
  prefs.frameInfo.contentSize = n;
  std::string out;
  out.reserve(kHeaderSize);
  out.append(kMagic, 4);
  put32(out, kFormatVersion);
  put32(out, key.kind);
  put32(out, uint32_t(key.width));
  put32(out, uint32_t(key.height));
  put32(out, scaleBits(key.scale));
  put64(out, key.source);
  put64(out, key.sourceSize);
  put32(out, uint32_t(image.width()));
  put32(out, uint32_t(image.height()));
  const size_t lengthAt = out.size();
  put64(out, 0);  // the frame's length, below
  // Room for the worst case, as LZ4 needs it for a one-call compression; the spare bytes are cut
  // once the real length is known.
  out.resize(kHeaderSize + LZ4F_compressFrameBound(n, &prefs));
  const size_t got = LZ4F_compressFrame(out.data() + kHeaderSize, out.size() - kHeaderSize, image.data(), n, &prefs);
  if (LZ4F_isError(got)) return {};
  out.resize(kHeaderSize + got);
  for (int i = 0; i < 8; ++i) out[lengthAt + i] = char((uint64_t(got) >> (8 * i)) & 0xff);
  return out;
}

ImagePtr decodeEntry(const DiskCacheKey& key, const void* data, size_t size, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return ImagePtr();
  };
  const auto* p = static_cast<const uint8_t*>(data);
  if (size < kHeaderSize) return fail("shorter than its header");
  if (std::memcmp(p, kMagic, 4) != 0) return fail("not a picture entry");
  if (get32(p + 4) != kFormatVersion) return fail("another format version");
  if (get32(p + 8) != key.kind || get32(p + 12) != uint32_t(key.width) || get32(p + 16) != uint32_t(key.height) ||
      get32(p + 20) != scaleBits(key.scale) || get64(p + 24) != key.source || get64(p + 32) != key.sourceSize)
    return fail("made from something else");
  const uint32_t w = get32(p + 40), h = get32(p + 44);
  const uint64_t frame = get64(p + 48);
  // Widened to 64 bits before multiplying, so a damaged header cannot wrap the product past the
  // limit; this comes before any memory is taken for the pixels.
  if (w == 0 || h == 0 || uint64_t(w) * h > kMaxPixels) return fail("a size no picture has");
  if ((key.width || key.height) && (int(w) != key.width || int(h) != key.height)) return fail("not the size asked for");
  if (frame != size - kHeaderSize) return fail("truncated or too long");
  const size_t n = size_t(w) * h * 4;
  // LZ4 packs at most about 255 bytes into one: a frame far shorter than that cannot be whole.
  if (frame * 255 + 64 < n) return fail("truncated");

  LZ4F_dctx* ctx = nullptr;
  if (LZ4F_isError(LZ4F_createDecompressionContext(&ctx, LZ4F_VERSION))) return fail("no decompression context");
  auto image = std::make_shared<Image>(int(w), int(h));
  const uint8_t* src = p + kHeaderSize;
  size_t in = 0, out = 0, hint = 1;
  const char* error = nullptr;
  // LZ4 returns 0 once the frame and its checksum are done; each pass hands over what is left of
  // both buffers. A pass that neither reads nor writes can make no more progress, so it ends the
  // loop instead of spinning.
  while (hint != 0) {
    size_t srcSize = frame - in, dstSize = n - out;
    hint = LZ4F_decompress(ctx, image->data() + out, &dstSize, src + in, &srcSize, nullptr);
    if (LZ4F_isError(hint)) {
      error = "damaged pixels";
      break;
    }
    in += srcSize;
    out += dstSize;
    if (hint != 0 && srcSize == 0 && dstSize == 0) {
      error = "truncated";
      break;
    }
  }
  LZ4F_freeDecompressionContext(ctx);
  if (error) return fail(error);
  // A frame can end properly and still hold fewer pixels than the header states, or be followed by
  // extra bytes.
  if (in != frame || out != n) return fail("not the pixels of its size");
  image->setScale(key.scale);
  image->opaqueRuns();  // here, as a decode does, not in the first frame that draws it
  return image;
}

// The thread starts last, when the members run() uses are set. A bound of 0 becomes 1, for which
// trim() aims at an empty folder.
DiskPictureCache::DiskPictureCache(std::string folder, uint64_t maxBytes, std::string shipped)
    : folder_(std::move(folder)), maxBytes_(std::max<uint64_t>(maxBytes, 1)) {
  if (!shipped.empty()) shipped_.reset(new DiskPictureCache(std::move(shipped), ReadOnly{}));
  thread_ = std::thread([this] { run(); });
}

// Has no thread and nothing to scan, so scanned_ is set from the start and flush() returns at
// once.
DiskPictureCache::DiskPictureCache(std::string folder, ReadOnly)
    : folder_(std::move(folder)), maxBytes_(0), scanned_(true), readOnly_(true) {}

DiskPictureCache::~DiskPictureCache() {
  if (readOnly_) return;
  {
    std::lock_guard<std::mutex> lock(m_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void DiskPictureCache::note(const std::string& kind, const std::string& line) {
  std::lock_guard<std::mutex> lock(m_);
  if (noted_.insert(kind).second) notes_.push_back("[assets] picture cache: " + line);
}

std::vector<std::string> DiskPictureCache::takeNotes() {
  std::vector<std::string> out = shipped_ ? shipped_->takeNotes() : std::vector<std::string>{};
  std::lock_guard<std::mutex> lock(m_);
  for (auto& line : std::exchange(notes_, {})) out.push_back(std::move(line));
  return out;
}

DiskPictureCache::Counts DiskPictureCache::counts() const {
  std::lock_guard<std::mutex> lock(m_);
  return counts_;
}

// The queue is not searched, so a picture stored but not yet written is not found here.
ImagePtr DiskPictureCache::load(const DiskCacheKey& key) {
  const std::string path = (fs::path(folder_) / key.fileName()).string();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  auto miss = [&] {
    ImagePtr found = shipped_ ? shipped_->load(key) : nullptr;
    std::lock_guard<std::mutex> lock(m_);
    ++(found ? counts_.hits : counts_.misses);
    counts_.shippedHits += found != nullptr;
    return found;
  };
  if (fd < 0) return miss();
  struct stat st;
  std::string bytes;
  bool read = ::fstat(fd, &st) == 0 && st.st_size >= 0 && uint64_t(st.st_size) <= (uint64_t(1) << 31);
  if (read) {
    bytes.resize(size_t(st.st_size));
    size_t got = 0;
    // Short reads go on and interrupted ones are retried; when the file ends early, the shortened
    // buffer fails decodeEntry's length checks.
    while (got < bytes.size()) {
      ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += size_t(r);
    }
    bytes.resize(got);
  }
  std::string why = read ? "" : "cannot be read";
  ImagePtr image = read ? decodeEntry(key, bytes.data(), bytes.size(), &why) : nullptr;
  // The entries used longest ago are the first to go when the folder is full.
  if (image && !readOnly_) ::futimens(fd, nullptr);
  ::close(fd);
  if (!image && readOnly_) {
    note("shipped", "a shipped picture does not check out (" + path + ": " + why + "); it is made instead");
    return miss();
  }
  if (!image) {
    ::unlink(path.c_str());
    {
      // The lock ends before note() and miss(), which take the same non-recursive mutex. A bad
      // entry is counted here and again as a hit or a miss.
      std::lock_guard<std::mutex> lock(m_);
      ++counts_.bad;
    }
    note("bad", "removed " + path + " (" + why + "); the picture is made again");
    return miss();
  }
  std::lock_guard<std::mutex> lock(m_);
  ++counts_.hits;
  return image;
}

void DiskPictureCache::store(const DiskCacheKey& key, ImagePtr image) {
  if (readOnly_ || !image || image->width() <= 0 || image->height() <= 0) return;
  {
    std::lock_guard<std::mutex> lock(m_);
    queue_.emplace_back(key, std::move(image));
  }
  wake_.notify_all();
}

void DiskPictureCache::flush() {
  std::unique_lock<std::mutex> lock(m_);
  // busy_ covers the job already taken off the queue but not yet written.
  idle_.wait(lock, [this] { return scanned_ && queue_.empty() && !busy_; });
}

void DiskPictureCache::run() {
  // Linux allows 15 characters in a thread name; this one uses them all.
  pthread_setname_np(pthread_self(), "lavira-pixcache");
  // Nothing waits for these writes but the exit: they yield to the frames and the pictures
  // (on a single core a nice of 10 still took a tenth of it, a millisecond and more of a step).
  if (!idleOnOneCore()) setpriority(PRIO_PROCESS, pid_t(gettid()), 10);
  scan();
  std::unique_lock<std::mutex> lock(m_);
  scanned_ = true;
  idle_.notify_all();
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything is written
    auto job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    write(job.first, *job.second);
    // Released before busy_ clears, so flush() does not return while the cache still holds the
    // picture.
    job.second.reset();
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

// Our temporaries left by a run that was killed go; the entries' size is summed for the bound.
void DiskPictureCache::scan() {
  std::error_code ec;
  uint64_t total = 0;
  // A folder that does not exist yet sets ec, which ends the loop with a sum of 0.
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code fec;
    if (name.ends_with(kTemporarySuffix) && name.find(kEntrySuffix) != std::string::npos) {
      fs::remove(it->path(), fec);
    } else if (name.ends_with(kEntrySuffix)) {
      const auto size = it->file_size(fec);
      if (!fec) total += size;
    }
  }
  std::lock_guard<std::mutex> lock(m_);
  bytes_ = total;
}

void DiskPictureCache::write(const DiskCacheKey& key, const Image& image) {
  const std::string bytes = encodeEntry(key, image);
  if (bytes.empty()) return;
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::string path = (fs::path(folder_) / key.fileName()).string();
  // Our process id in the name: two runs sharing the folder never write one temporary file.
  const std::string tmp = path + "." + std::to_string(::getpid()) + kTemporarySuffix;
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err = fd < 0 ? errno : 0;
  if (fd >= 0) {
    if (!writeAll(fd, bytes.data(), bytes.size())) err = errno;
    // Closing can report a write error late, so it counts too, but the first error is the one
    // kept.
    if (::close(fd) != 0 && !err) err = errno;
    // Only a completely written file takes the entry's name; the rename replaces an older one in a
    // single step, so load() opens either the old entry or the new.
    if (!err && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (err) ::unlink(tmp.c_str());
  }
  if (err) {
    note("write", "cannot write in " + folder_ + " (" + errnoText(err) + "); its pictures are made each run");
    return;
  }
  bool over = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    ++counts_.written;
    bytes_ += bytes.size();
    over = bytes_ > maxBytes_;
  }
  if (over) trim();
}

// Down to three quarters of the bound, the entries used longest ago first.
void DiskPictureCache::trim() {
  struct Entry {
    fs::file_time_type used;
    uint64_t size;
    fs::path path;
  };
  std::vector<Entry> entries;
  uint64_t total = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->path().filename().string().ends_with(kEntrySuffix)) continue;
    std::error_code fec;
    Entry e{it->last_write_time(fec), it->file_size(fec), it->path()};
    if (fec) continue;
    total += e.size;
    entries.push_back(std::move(e));
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  int evicted = 0;
  for (const Entry& e : entries) {
    // With the default bound of 256 MiB this stops at 192 MiB, which leaves room for further
    // writes before the next trim.
    if (total <= maxBytes_ / 4 * 3) break;
    std::error_code rec;
    if (fs::remove(e.path, rec)) {
      total -= e.size;
      ++evicted;
    }
  }
  std::lock_guard<std::mutex> lock(m_);
  // The fresh sum replaces the running one, to which write() only adds.
  bytes_ = total;
  counts_.evicted += evicted;
}

}  // namespace eng
