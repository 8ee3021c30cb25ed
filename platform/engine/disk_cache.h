// Made pictures kept on disk between runs, so that a returning start reads the pixels of its
// drawings instead of drawing them again. An entry holds one picture's pixels (LZ4, with a
// checksum), keyed by everything that decides them; an entry that does not check out is removed
// and the picture made again. Writes go through a temporary file and a rename, on the cache's
// own thread; the folder is kept under a size bound (the entries used longest ago go).
// docs/assets.md, "Pictures kept between runs".
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/image.h"

namespace eng {

// What decides a made picture's pixels.
struct DiskCacheKey {
  uint64_t source = 0;      // hash of the bytes it is made from (sourceHash)
  uint64_t sourceSize = 0;
  uint32_t kind = 0;        // how: a decode or a drawing, and by which library version
  int width = 0, height = 0;  // the size asked for in pixels; 0 x 0: the file's own
  float scale = 1;          // pixels per point
  // The entry's file name in the folder (a hash of all of the above and the format's version).
  std::string fileName() const;
};

uint64_t sourceHash(const void* data, size_t size);

// One entry's bytes and back; decodeEntry gives null with a reason when the bytes are not a
// whole, good entry for `key`.
std::string encodeEntry(const DiskCacheKey& key, const Image& image);
ImagePtr decodeEntry(const DiskCacheKey& key, const void* data, size_t size, std::string* why = nullptr);

class DiskPictureCache {
 public:
  static constexpr uint64_t kDefaultMaxBytes = 256ull << 20;
  // The folder is made when the first entry is written. Temporaries a killed run left in it are
  // removed (by their suffix) on the cache's thread as it starts.
  // A picture not kept here is looked for in `shipped` (the pictures the build made, next to the
  // program), which is only read: nothing is written, touched or removed there, and an entry of
  // it that does not check out is only a miss. What is found there is not copied here.
  explicit DiskPictureCache(std::string folder, uint64_t maxBytes = kDefaultMaxBytes, std::string shipped = "");
  // Finishes the writes queued.
  ~DiskPictureCache();
  DiskPictureCache(const DiskPictureCache&) = delete;
  DiskPictureCache& operator=(const DiskPictureCache&) = delete;

  // Any thread. The picture of a good entry (its scale set), else null; a bad entry is removed.
  ImagePtr load(const DiskCacheKey& key);
  // Any thread: the entry is written later on the cache's thread. The picture is not changed
  // meanwhile (the asset cache's pictures never are).
  void store(const DiskCacheKey& key, ImagePtr image);
  // Waits until every write queued so far has ended.
  void flush();
  // What went wrong since the last call, each kind of problem once in the cache's life: the
  // asset cache logs them on the main thread.
  std::vector<std::string> takeNotes();

  struct Counts {
    int hits = 0, misses = 0, bad = 0, written = 0, evicted = 0;
    int shippedHits = 0;  // of the hits, those read from the shipped folder
  };
  Counts counts() const;
  const std::string& folder() const { return folder_; }
  static constexpr const char* kEntrySuffix = ".px";
  static constexpr const char* kTemporarySuffix = ".tmp";

 private:
  struct ReadOnly {};
  DiskPictureCache(std::string folder, ReadOnly);
  void run();
  void scan();
  void write(const DiskCacheKey& key, const Image& image);
  void trim();
  void note(const std::string& kind, const std::string& line);

  std::string folder_;
  uint64_t maxBytes_;
  mutable std::mutex m_;
  std::condition_variable wake_, idle_;
  std::deque<std::pair<DiskCacheKey, ImagePtr>> queue_;
  bool busy_ = false, stop_ = false, scanned_ = false;
  bool readOnly_ = false;
  uint64_t bytes_ = 0;  // the entries' size as the cache's thread knows it
  Counts counts_;
  std::set<std::string> noted_;
  std::vector<std::string> notes_;
  std::unique_ptr<DiskPictureCache> shipped_;
  std::thread thread_;
};

}  // namespace eng
