// Pictures, frame folders, sound lengths and particle definitions, described by the manifest in
// res/ (manifest.json). A real picture on the search paths wins; a missing one is drawn as a
// generated placeholder of the manifest's size.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/image.h"

namespace eng {

class Assets {
 public:
  // Reads the manifest through the file system; a missing or bad manifest is logged and the
  // built-in defaults stay.
  void loadManifest(const std::string& name = "manifest.json");

  // Cached by normalized path.
  ImagePtr picture(const std::string& path);
  bool isPlaceholder(const std::string& path) const;
  std::optional<Size> pictureSize(const std::string& path) const;  // from the manifest
  // Number of frames "1.png".."n.png" in a frame folder (path ending "/"); 0 when unknown.
  int frameCount(const std::string& folder) const;
  // Length in seconds of a sound by name ("sfx26108005", "music/bgm26107001.mp3").
  std::optional<double> soundLength(const std::string& name) const;
  // A particle definition by effect name or file path; null when unknown.
  const nlohmann::json* particleDefinition(const std::string& nameOrPath);

  void clearCache();
  void reset();

 private:
  nlohmann::json manifest_ = nlohmann::json::object();
  std::map<std::string, ImagePtr> cache_;
  std::set<std::string> placeholders_;
  std::map<std::string, nlohmann::json> particleFiles_;
};

Assets& assets();

}  // namespace eng
