// Pictures, frame folders, sound lengths and particle definitions, described by the manifest in
// res/ (manifest.json). A real picture on the search paths wins (a PNG, else an SVG of the same
// name); a missing one is drawn as a generated placeholder of the manifest's size. Format and
// placeholder rules: docs/assets.md.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/image.h"

namespace eng {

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
  Recipe recipeFor(const std::string& n, const std::string& asked);
  ImagePtr install(const std::string& n, Made made, bool sized);

  nlohmann::json manifest_ = nlohmann::json::object();
  bool loaded_ = false;
  Size defaultSize_{64, 64};
  std::map<std::string, PictureInfo> pictures_;
  std::map<std::string, FrameInfo> frames_;
  std::map<std::string, double> sounds_;
  std::map<std::string, double> soundStems_;
  float contentScale_ = 1.0f;
  std::map<std::string, ImagePtr> cache_;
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
