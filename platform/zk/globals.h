// The framework's small global helpers as the house calls them: screen sizes (V), pictures and
// the running scene (D), node makers (U), distance (PT), collision (ND), opaque-pixel touch test
// (TH), shots of nodes into picture files (SO), particles from a file (P), path joining (PH),
// file tests (IO), texture release (R), direction angles (zk::UPoint) and keeping a dragged node
// on the screen (zk::si::Tool). Each is a thin layer over the engine; see docs/framework-helpers.md.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/label.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/shapes.h"
#include "engine/sprite.h"

namespace zk {

class Scene;

// The host's device model ("x4" devices show a few kitchen covers slightly higher); empty here.
inline std::string DEVICE_MODEL;

// V: the screen in design points. The program sets it once from its options (set() also sets
// the engine's design size); 1024 x 768 until then.
struct ScreenSizes {
  float w = 1024, h = 768;
  float w_2 = 512, h_2 = 384;
  eng::Size fullSize{1024, 768};
  void set(eng::Size size);
  // Back to 1024 x 768 (tests).
  void reset() { set({1024, 768}); }
};
extern ScreenSizes V;
// The screen's height over 640 (host global), set with V.
extern float Y_FACTOR;

// D: pictures and the running scene.
struct DisplayApi {
  // A sprite of a picture path (a real file or its placeholder), centred on its position.
  eng::Sprite::Ptr img(const std::string& path) const;
  // The running scene root, or null.
  eng::Node* scene() const;
  // The running scene when it is a framework scene, or null.
  Scene* zkScene() const;
};
inline constexpr DisplayApi D{};

// U: node makers.
struct NodeMakers {
  eng::Node::Ptr node(eng::Size size = {}) const;
  // A plain coloured rectangle, anchor (0, 0).
  eng::ColorRect::Ptr colorRect(eng::Size size, eng::Color4B color = {255, 255, 255, 255}) const;
  eng::Label::Ptr label(const std::string& text, int fontSize = 24, eng::Color3B color = {255, 255, 255}) const;
  // The picture repeated over `rect` (x, y, width, height in the parent's space), anchor (0, 0)
  // at the rectangle's origin.
  eng::TiledSprite::Ptr loadSpriteTile(const std::string& imgName, const eng::Rect& rect) const;
  // A cubic Bezier line from `from` to `to` cut into `segments` pieces, `stroke` wide. Given an
  // existing line node, it is cleared and redrawn, and returned.
  eng::DrawNode::Ptr drawCubicBezierLineBySegment(eng::Vec2 from, eng::Vec2 to, eng::Vec2 control1,
                                                  eng::Vec2 control2, int segments, eng::Color4B color,
                                                  float stroke, eng::DrawNode::Ptr existing = nullptr) const;
};
inline constexpr NodeMakers U{};

// PT: points.
struct PointApi {
  float distance(eng::Vec2 a, eng::Vec2 b) const { return a.distance(b); }
};
inline constexpr PointApi PT{};

// ND: collision of two nodes' world bounding boxes (touching edges collide); false with a
// missing node.
struct CollisionApi {
  bool detectCollision(const eng::Node* a, const eng::Node* b) const;
};
inline constexpr CollisionApi ND{};

// TH: true when the world point falls on a transparent pixel of the node's own picture (or
// outside it); a missing node counts as transparent everywhere.
struct TouchTestApi {
  bool isTouchAlpha(const eng::Node* node, eng::Vec2 world) const;
};
inline constexpr TouchTestApi TH{};

// SO: renders nodes, each with its own transform only (as if its parent were the world), so
// that `rect` of that space fills a picture of rect's size, over `background` (straight colour
// and opacity), and writes it as a PNG. A relative path is a file of the data folder; folders
// are created. The file is replaced in one rename. Answers the path written, or nullopt (and a
// report) on failure.
struct ShotApi {
  std::optional<std::string> shot(const std::vector<eng::Node*>& nodes, const eng::Rect& rect,
                                  eng::Color4B background, const std::string& path) const;
  std::optional<std::string> shot(eng::Node* node, const eng::Rect& rect, eng::Color4B background,
                                  const std::string& path) const {
    return shot(std::vector<eng::Node*>{node}, rect, background, path);
  }
};
inline constexpr ShotApi SO{};

// P: a particle effect from a file ("particles/sparkle.json"), added to `parent` when given.
struct ParticleFileApi {
  eng::ParticleSystem::Ptr load(const std::string& file, eng::Node* parent = nullptr, int z = 0) const;
};
inline constexpr ParticleFileApi P{};

// PH: joins path pieces with exactly one '/' at each seam ("a/" + "/b" -> "a/b").
struct PathApi {
  std::string combine(std::string_view a, std::string_view b) const;
  template <class... Rest>
  std::string combine(std::string_view a, std::string_view b, std::string_view c, Rest&&... rest) const {
    return combine(combine(a, b), c, std::forward<Rest>(rest)...);
  }
};
inline constexpr PathApi PH{};

// IO: files. Absolute paths are files of the operating system (photos in the data folder);
// other names are looked up through the search paths.
struct FileApi {
  bool exists(const std::string& path) const;
  // Deletes a file of the operating system; false when there was none or it could not go.
  bool remove(const std::string& path) const;
};
inline constexpr FileApi IO{};

// R: drops the cached picture of a path, so the next use reads the file again.
struct TextureApi {
  void unloadTexture(const std::string& path) const;
};
inline constexpr TextureApi R{};

// The host's photo folder: "photos" in the data folder, as an absolute path (made on first write).
std::string CAMERA_PHOTO_PATH();

// zk.UPoint: the direction angle from one point to another, in degrees, counter-clockwise from
// the x axis, folded into (-90, 90]: the slope of the line through the two points, whichever
// way along it the movement goes (0 for no movement or a level one, 90 for a vertical one).
struct UPoint {
  static float quadAngle(eng::Vec2 from, eng::Vec2 to);
};

namespace si {
// zk.si.Tool: moves a node (its world bounding box) back inside the screen; a node larger than
// the screen is centred on it along that axis.
struct ScreenTool {
  void limitRectMove(eng::Node* node) const;
};
inline constexpr ScreenTool Tool{};
}  // namespace si

// setStepName: marks a step of play (the puzzle popup's begin and end) with its clock time.
struct StepMark {
  std::string name;
  double time = 0;
};
void setStepName(const std::string& name);
const std::vector<StepMark>& stepNames();
void clearStepNames();

}  // namespace zk
