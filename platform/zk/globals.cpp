/*
 * Implements the global helpers, mostly as short calls into the engine, the data folder and the
 * standard file system. What lasts between calls here is the screen size in V with its derived
 * Y_FACTOR, and the list of step marks. A rejected screen size, a failed shot and a failed delete
 * are reported through the engine and shown by the result or by unchanged values. A shot is the
 * longest path: it renders nodes, writes beside the target, renames, then drops the cached
 * picture.
 */
#include "zk/globals.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/filesystem.h"
#include "engine/renderer.h"
#include "engine/soft_renderer.h"
#include "zk/datadir.h"
#include "zk/scene_manager.h"

namespace zk {

// Matches V's default height: 768 / 640 = 1.2.
float Y_FACTOR = 768.f / 640;
ScreenSizes V;

// Y_FACTOR and the engine's design size are global, so calling this on any ScreenSizes changes
// them for the whole program. A height of 960 gives a factor of 1.5.
void ScreenSizes::set(eng::Size size) {
  // Checked before anything is assigned, so a bad size leaves all the fields, the halves included,
  // agreeing with each other.
  if (size.width <= 0 || size.height <= 0) {
    eng::engine().reportError("V: screen size must be positive; kept " + std::to_string(int(w)) + "x" +
                              std::to_string(int(h)));
    return;
  }
  w = size.width;
  h = size.height;
  w_2 = w / 2;
  h_2 = h / 2;
  fullSize = size;
  Y_FACTOR = h / 640;
  eng::setDesignSize(size);
}

// ---------------------------------------------------------------------------------------------
// D

eng::Sprite::Ptr DisplayApi::img(const std::string& path) const { return eng::Sprite::create(path); }

// The pointer does not own the scene; it is good only while something else keeps that scene alive.
eng::Node* DisplayApi::scene() const { return eng::engine().runningScene().get(); }

Scene* DisplayApi::zkScene() const { return dynamic_cast<Scene*>(scene()); }

// ---------------------------------------------------------------------------------------------
// U

eng::Node::Ptr NodeMakers::node(eng::Size size) const {
  auto n = eng::Node::create();
  n->setContentSize(size);
  return n;
}

eng::ColorRect::Ptr NodeMakers::colorRect(eng::Size size, eng::Color4B color) const {
  return eng::ColorRect::create(size, color);
}

eng::Label::Ptr NodeMakers::label(const std::string& text, int fontSize, eng::Color3B color) const {
  return eng::Label::create(text, fontSize, color);
}

eng::TiledSprite::Ptr NodeMakers::loadSpriteTile(const std::string& imgName, const eng::Rect& rect) const {
  auto t = eng::TiledSprite::create(imgName, rect.size);
  t->setAnchorPoint({0, 0});
  t->setPosition(rect.origin);
  return t;
}

eng::DrawNode::Ptr NodeMakers::drawCubicBezierLineBySegment(eng::Vec2 from, eng::Vec2 to, eng::Vec2 control1,
                                                            eng::Vec2 control2, int segments, eng::Color4B color,
                                                            float stroke, eng::DrawNode::Ptr existing) const {
  auto line = existing ? std::move(existing) : eng::DrawNode::create();
  line->clear();
  // The engine takes the two control points before the end point, unlike this method's own
  // parameters. A segment count of 0 or less draws one straight piece, and the upper clamp bounds
  // the work.
  line->drawCubicBezier(from, control1, control2, to, std::clamp(segments, 1, 1000), stroke, color);
  return line;
}

// ---------------------------------------------------------------------------------------------
// ND, TH

bool CollisionApi::detectCollision(const eng::Node* a, const eng::Node* b) const {
  if (!a || !b) return false;
  return a->worldBoundingBox().intersects(b->worldBoundingBox());
}

bool TouchTestApi::isTouchAlpha(const eng::Node* node, eng::Vec2 world) const {
  return !node || node->isTransparentAt(world);
}

// ---------------------------------------------------------------------------------------------
// SO

std::optional<std::string> ShotApi::shot(const std::vector<eng::Node*>& nodes, const eng::Rect& rect,
                                         eng::Color4B background, const std::string& path) const {
  auto& eng = eng::engine();
  if (path.empty()) {
    eng.reportError("SO.shot: no file name");
    return std::nullopt;
  }
  // Null entries are dropped first, so a list holding nothing else is refused below like an empty
  // one.
  std::vector<eng::Node*> live;
  for (auto* n : nodes)
    if (n) live.push_back(n);
  // Rounded up so no edge is cut off: a 100.2 x 50 rectangle becomes 101 x 50 pixels, and the
  // world rectangle below grows to the same numbers. A zero or negative size is raised to 1 here
  // but refused by the next test, which looks at the original size.
  const int wpx = std::max(1, int(std::ceil(rect.size.width)));
  const int hpx = std::max(1, int(std::ceil(rect.size.height)));
  if (live.empty() || rect.size.width <= 0 || rect.size.height <= 0) {
    eng.reportError("SO.shot: nothing to render into " + path);
    return std::nullopt;
  }
  // Whole pixels: the rectangle grows to the pixel size so nothing is stretched.
  eng::Rect world{rect.origin.x, rect.origin.y, float(wpx), float(hpx)};
  eng::ImagePtr image = eng::renderNodes(live, world, {float(wpx), float(hpx)}, background);
  if (!image) {
    eng.reportError("SO.shot: rendering failed for " + path);
    return std::nullopt;
  }
  namespace fs = std::filesystem;
  fs::path target = fs::path(path).is_absolute() ? fs::path(path) : fs::path(dataPath(path));
  std::error_code ec;
  // The outcome is not checked here: if the folder could not be made, writing the picture fails
  // next and that is what gets reported.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Written beside the target, then renamed over it: a reader never sees half a picture.
  fs::path temp = target;
  temp += ".shot-tmp";
  std::string error;
  if (!image->savePNG(temp.string(), &error)) {
    fs::remove(temp, ec);
    eng.reportError("SO.shot: cannot write " + target.string() + ": " + error);
    return std::nullopt;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    eng.reportError("SO.shot: cannot write " + target.string() + ": " + ec.message());
    return std::nullopt;
  }
  // A cached older picture of the same file must not be shown again.
  eng::assets().unloadPicture(target.string());
  return target.string();
}

// ---------------------------------------------------------------------------------------------
// P, PH, IO, R

eng::ParticleSystem::Ptr ParticleFileApi::load(const std::string& file, eng::Node* parent, int z) const {
  auto ps = eng::ParticleSystem::create(file);
  if (ps && parent) parent->addChild(ps, z);
  return ps;
}

// An empty piece returns the other unchanged, its slashes included. Otherwise "a//" and "//b" give
// "a/b". The size test keeps a lone "/" as the root, and as it already ends in a slash none is
// added: "/" and "b" give "/b".
std::string PathApi::combine(std::string_view a, std::string_view b) const {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  while (a.size() > 1 && a.back() == '/') a.remove_suffix(1);
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  std::string out(a);
  if (out.back() != '/') out += '/';
  out += b;
  return out;
}

// The normalising works on the text alone, so the folder need not exist yet. If no absolute form
// can be found, the path is returned as dataDir() gave it, normalised.
std::string CAMERA_PHOTO_PATH() {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::path(dataDir()) / "photos";
  const std::filesystem::path abs = std::filesystem::absolute(dir, ec);
  return (ec ? dir : abs).lexically_normal().string();
}

bool FileApi::exists(const std::string& path) const {
  if (path.empty()) return false;
  std::error_code ec;
  // A folder of that name does not count as a file, and an error while looking counts as absent
  // because this overload does not throw.
  if (std::filesystem::path(path).is_absolute()) return std::filesystem::is_regular_file(path, ec);
  return eng::files().exists(path);
}

bool FileApi::remove(const std::string& path) const {
  if (path.empty()) return false;
  std::error_code ec;
  // The path goes straight to the operating system, so a relative one starts at the working
  // directory, not the search paths. A missing file is no error: the answer is false with no
  // report. An empty folder would be deleted as well.
  bool removed = std::filesystem::remove(path, ec);
  if (ec) eng::engine().reportError("IO.remove: cannot delete " + path + ": " + ec.message());
  return removed && !ec;
}

void TextureApi::unloadTexture(const std::string& path) const { eng::assets().unloadPicture(path); }

// ---------------------------------------------------------------------------------------------
// zk.UPoint, zk.si

float UPoint::quadAngle(eng::Vec2 from, eng::Vec2 to) {
  eng::Vec2 d = to - from;
  if (d.x == 0 && d.y == 0) return 0;
  float deg = eng::radToDeg(std::atan2(d.y, d.x));
  // Opposite directions fold onto one slope: a move of (-1, 1) is 135 degrees and becomes -45, the
  // same as (1, -1). Straight down, -90, becomes 90, which keeps the lower bound out of the range.
  if (deg > 90) deg -= 180;
  else if (deg <= -90) deg += 180;
  return deg;
}

namespace si {

void ScreenTool::limitRectMove(eng::Node* node) const {
  if (!node) return;
  eng::Rect box = node->worldBoundingBox();
  // The shift for one axis. On a screen 1024 wide, a box from -30 to 70 moves by 30 and one from
  // 1000 to 1100 by -76. A box from 0 to 1200 is too wide, so its centre goes from 600 to 512, a
  // shift of -88.
  auto shiftInto = [](float lo, float hi, float screen) {
    if (hi - lo > screen) return screen / 2 - (lo + hi) / 2;
    if (lo < 0) return -lo;
    if (hi > screen) return screen - hi;
    return 0.f;
  };
  eng::Vec2 shift{shiftInto(box.minX(), box.maxX(), V.w), shiftInto(box.minY(), box.maxY(), V.h)};
  if (shift.x == 0 && shift.y == 0) return;
  // The shift is measured in world units while a position is relative to the parent, so it is
  // added to the world position and converted back. A node without a parent takes the world point
  // directly.
  eng::Vec2 world = node->worldPosition() + shift;
  node->setPosition(node->parent() ? node->parent()->convertToNodeSpace(world) : world);
}

}  // namespace si

// ---------------------------------------------------------------------------------------------
// setStepName

namespace {
// A local static is built on first use, so a mark can be set even while other globals are still
// being initialised.
std::vector<StepMark>& marks() {
  static std::vector<StepMark> m;
  return m;
}
}  // namespace

// Marks pile up in call order, repeated names included, until clearStepNames(). stepNames()
// returns the live list, so adding a mark can invalidate iterators into it.
void setStepName(const std::string& name) { marks().push_back({name, eng::engine().now()}); }
const std::vector<StepMark>& stepNames() { return marks(); }
void clearStepNames() { marks().clear(); }

}  // namespace zk
