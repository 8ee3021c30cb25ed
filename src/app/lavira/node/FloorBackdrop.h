// The building steps Floor1 and Floor2 share: fixed pictures from a table, the falling leaves,
// the step time of the swaying pictures, and the buffer-screen records. Everything is put on
// the scroll root (or, for the ground floor's leaf timer, the main layer) and nothing built is
// referred to afterwards. docs/house.md, "Floor backdrops".
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "app/lavira/layer/MainLayer.h"
#include "engine/math.h"
#include "engine/sprite.h"

namespace lavira::backdrop {

// A picture on the scroll root: centred on `at` unless an anchor is given.
struct Picture {
  const char* path;
  int z;
  eng::Vec2 at;
  std::optional<eng::Vec2> anchor;
  eng::Vec2 scale{1, 1};
};

// Both floors hand the main layer the same two records: left buffer screen, then right.
std::vector<BufferScreen> bufferInfo();

eng::Sprite::Ptr addPicture(eng::Node& parent, const Picture& picture);
void addPictures(eng::Node& parent, std::span<const Picture> pictures);

// A step time drawn once per swaying picture: 1.0, 1.1 or 1.2 seconds.
double drawStepTime();

// Leaves.
inline constexpr const char* kLeafPicture = "common/leaf1.png";
inline constexpr int kLeafStartOpacity = 50;
inline constexpr double kLeafFadeInSeconds = 0.12;
inline constexpr double kLeafInterval = 0.5;
// One leaf at `start` on the root at z, falling by dx in [dxMin, 0] and dy in
// [-(screen height + 200), -400] while it turns and fades, then gone.
void dropLeaf(eng::Node& root, eng::Vec2 start, int z, int dxMin);
// Runs `batch` at once and then every 0.5 s as an action list on `host`.
void startLeafTimer(eng::Node& host, std::function<void()> batch);

// The scroll root of the floor being built; null (reported) when there is none.
eng::Node* rootOrReport(const char* who);

}  // namespace lavira::backdrop
