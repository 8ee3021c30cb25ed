// Pictures, frame folders, sound lengths and particle definitions, described by the manifest in
// res/ (manifest.json). A real picture on the search paths wins (a PNG, else an SVG of the same
// name); a missing one is drawn as a generated placeholder of the manifest's size. Format and
// placeholder rules: docs/assets.md.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image.h"

namespace eng {

class DiskPictureCache;

// A clear rectangle in a placeholder, in its pixels: x from the left edge, y from the top edge.
struct PlaceholderHole {
  int x = 0, y = 0, width = 0, height = 0;
};

// The placeholder picture for a name: a rounded rectangle (or an ellipse) tinted by a hash of
// `key`, with a darker border and `label` written inside, transparent outside the shape.
// `frame` > 0 marks frame `frame` of `frames` (a shifted hue and a dot that walks round).
// Backdrop pieces that must meet edge to edge take `square` corners, a fixed `color` and
// `holes` (clear rectangles with the border drawn round them: a wall's window opening).
struct PlaceholderSpec {
  std::string key;
  std::string label;
  Size size{64, 64};
  bool ellipse = false;
  int frame = 0;
  int frames = 0;
  bool square = false;
  // A brush spot: a disc, opaque to 3/4 of its radius and fading to clear at its edge, in the
  // fill colour (white unless `color`), without shade, border or label.
  bool soft = false;
  std::optional<Color3B> color;
  std::vector<PlaceholderHole> holes;
};

class Assets {
 public:
  // Reads the manifest through the file system (and the files its "include" list names); a
  // missing or bad manifest is logged and the built-in defaults stay. Replaces what was loaded.
  // Without a call, the first query loads "manifest.json" (or "res/manifest.json" when the
  // search paths are not set up yet).
  void loadManifest(const std::string& name = "manifest.json");

  // Cached by normalized path; never null. The picture is shared: copy it before changing it.
  ImagePtr picture(const std::string& path);
  // Pixels per point of the screen (1 headless): SVG pictures are rasterised at their manifest
  // size times this, and keep that size in points. Pictures made before a change keep theirs.
  void setContentScale(float pixelsPerPoint);
  float contentScale() const { return contentScale_; }
  bool isPlaceholder(const std::string& path) const;

  // Pictures made ahead of need on worker threads (docs/assets.md). Each name not cached or
  // under way is queued in the order given; the files are read here, the pixels made on a
  // worker. picture() takes a finished one at no cost and waits for one still being made
  // (counted), never making it twice.
  void prefetch(const std::vector<std::string>& paths);
  // Waits until every picture queued so far is made (start-up, behind the cover).
  void finishPrefetch();
  // From now on every picture asked for is remembered for `group` (a floor, "floor1"), for this
  // run; groupPictures gives the manifest's "preload" list of the group and then those.
  void setPictureGroup(const std::string& group);
  std::vector<std::string> groupPictures(const std::string& group) const;
  // prefetch(groupPictures(group)), but only for what is new since the last call for the group:
  // nothing when its list has not grown and no picture was dropped from the cache since.
  void prefetchGroup(const std::string& group);
  // Every group's pictures asked for in this run, as the manifest's "preload" section holds them.
  nlohmann::json askedByGroup() const;
  struct PictureCounts {
    int madeOnMainThread = 0;  // made by picture() itself: a decode, a drawing or a placeholder
    int madeOnWorkers = 0;
    int mainThreadWaits = 0;   // picture() waited for a worker's job
    int prefetchWaits = 0;     // finishPrefetch() had to wait (start-up, a floor's build)
    std::vector<std::string> mainThreadNames;  // what picture() made itself, in order
  };
  PictureCounts pictureCounts() const;
  // Off: prefetch() queues nothing and every picture is made where it is asked for.
  void setPrefetching(bool on) { prefetching_ = on; }
  // Joins the worker threads; pictures still queued are dropped (made again if asked for). The
  // pictures kept on disk are written out first.
  void stopWorkers();
  // Made pictures kept in `folder` between runs (docs/assets.md): a drawing or a decoded file
  // found there is read instead of made again. Empty: none (the default). Queued pictures are
  // dropped first, as by clearCache. A picture not kept there is looked for in `shipped` too (the
  // pictures the build made, only read).
  void setDiskCache(const std::string& folder, uint64_t maxBytes = 256ull << 20, const std::string& shipped = "");
  DiskPictureCache* diskCache() const { return disk_.get(); }
  Assets();
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;
  // Every picture name asked for, and every one drawn as a placeholder, since the last reset()
  // (kept across clearCache): what the art checks walk.
  const std::set<std::string>& requestedPictures() const { return requested_; }
  const std::set<std::string>& placeholdersMade() const { return placeholdersMade_; }
  // From the manifest: the picture's own entry, else the frame size of the frame folder (or
  // prefix) it is numbered in.
  std::optional<Size> pictureSize(const std::string& path) const;
  Size defaultPictureSize() const { return defaultSize_; }
  // Number of frames "1.png".."n.png" in a frame folder (path ending "/") or after a prefix
  // ("floor1/dynamic/cat_"): the manifest's count, else the numbered files present; 0 when none.
  int frameCount(const std::string& folder) const;
  // Length in seconds of a sound by name ("sfx26108005", "music/bgm26107001.mp3"); a name
  // without its extension matches an entry with one and the other way round.
  std::optional<double> soundLength(const std::string& name) const;
  // A particle definition by effect name (the manifest's "particles", else the file
  // "particles/<name>.json") or by file path ("particles/sparkle.json"); null (and one log
  // line) when unknown or unreadable. The pointer stays valid until the next reset or load.
  const nlohmann::json* particleDefinition(const std::string& nameOrPath);

  // Forgets the cached picture of one path (a photo rewritten on disk); false when none was cached.
  bool unloadPicture(const std::string& path);
  void clearCache();
  void reset();

 private:
  struct PictureInfo {
    Size size;
    bool ellipse = false;
    bool shapeGiven = false;
    bool square = false;
    bool soft = false;
    std::optional<Color3B> color;
    std::vector<PlaceholderHole> holes;
  };
  struct FrameInfo {
    int count = 0;
    Size size;
    bool ellipse = false;
    bool shapeGiven = false;
  };
  void ensureManifest() const;
  void mergeManifest(const std::string& name, int depth);
  // The frame entry a numbered picture belongs to, with its frame number.
  const std::pair<const std::string, FrameInfo>* frameOf(const std::string& path, int* frame) const;
  std::string manifestKey(const std::string& path) const;
  // The placeholder's spec; *sized false when the manifest gives no size for the name.
  PlaceholderSpec placeholderSpecFor(const std::string& n, bool* sized) const;
  struct Recipe;
  struct Made;
  struct Job;
  struct Pool;
  void dropQueued();
  void remember(const std::string& n);
  // readLater: the file is looked for and read on the worker, when the file layer allows it.
  Recipe recipeFor(const std::string& n, const std::string& asked, bool readLater = false);
  ImagePtr install(const std::string& n, Made made, bool sized);
  void logDiskNotes();

  nlohmann::json manifest_ = nlohmann::json::object();
  bool loaded_ = false;
  Size defaultSize_{64, 64};
  std::map<std::string, PictureInfo> pictures_;
  std::map<std::string, FrameInfo> frames_;
  std::map<std::string, double> sounds_;
  std::map<std::string, double> soundStems_;
  float contentScale_ = 1.0f;
  std::unique_ptr<DiskPictureCache> disk_;  // outlives the pool, whose workers use it
  std::unique_ptr<Pool> pool_;
  std::unordered_map<std::string, std::shared_ptr<Job>> pending_;
  std::string group_;
  // Every name asked for: a bit for each group it was remembered in (the group's place in
  // groupNames_) and kRequested, so that asking again costs one hashed lookup.
  static constexpr uint64_t kRequested = uint64_t(1) << 63;
  std::unordered_map<std::string, uint64_t> remembered_;
  std::vector<std::string> groupNames_;
  uint64_t groupBit_ = 0;  // of group_; 0 for no group or beyond 63 groups
  // What prefetchGroup has queued of each group's lists (preload, asked), valid while dropped_
  // is unchanged; dropped_ counts every time cached or queued pictures may have gone.
  struct GroupQueued {
    uint64_t dropped = 0;
    size_t preload = 0, asked = 0;
  };
  std::map<std::string, GroupQueued> groupQueued_;
  uint64_t dropped_ = 0;
  std::map<std::string, std::vector<std::string>> preload_, asked_;
  std::map<std::string, std::set<std::string>> inGroup_;  // names by group, for groups past the 63rd
  int mainThreadWaits_ = 0, prefetchWaits_ = 0, madeByStoppedWorkers_ = 0;
  std::vector<std::string> madeOnMainThread_;
  bool prefetching_ = true;
  std::unordered_map<std::string, ImagePtr> cache_;
  std::set<std::string> placeholders_;
  std::set<std::string> requested_;
  std::set<std::string> placeholdersMade_;
  std::set<std::string> sizeLogged_;
  std::map<std::string, nlohmann::json> particleFiles_;
};

Assets& assets();

ImagePtr makePlaceholder(const PlaceholderSpec& spec);
namespace detail {
// `everyPixel` works every pixel out on its own, the slow way the fast one must match (tests).
ImagePtr makePlaceholder(const PlaceholderSpec& spec, bool everyPixel);
}  // namespace detail

}  // namespace eng
