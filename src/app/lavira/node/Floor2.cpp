/*
 * Builds one floor by adding sprites to the shared scroll root, reading paths, depths and
 * positions from constant tables. loadNodes fetches the root, stops if there is none, and then
 * runs the screen loaders and the leaf loader. Each loader passes its table to the backdrop
 * helpers; the curtains and clouds also get an endless action list, and the leaves come from a
 * timer held by the root. No pointer to a built node is kept in the class, so the root owns the
 * result. Depth alone layers the picture: the more negative z is, the further back it lies.
 */
#include "app/lavira/node/Floor2.h"

#include <string>

#include "app/lavira/node/FloorBackdrop.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/touch.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"

namespace lavira {

using backdrop::Picture;
using eng::Vec2;

namespace {

// Anchors are fractions of the picture's own size. With one of these, `at` names that corner or
// edge point instead of the centre.
constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kTopCentre{0.5f, 1};

// The balcony up to the clouds; the curtains breathe from the moment each is made.
constexpr Picture kBalcony[] = {
    {"floor2/background/screen1/sky.png", -10005, {419.1f, 407.2f}},
    {"floor2/background/screen1/enclosure.png", -9998, {373.3f, 198.1f}},  // fence
    {"floor2/background/screen1/wall.png", -9997, {820.6f, 435.2f}},
    {"floor2/background/screen1/wall2.png", -9998, {580.8f, 499.3f}},
    {"floor2/background/screen1/door.png", -9997, {347.5f, 433.3f}},    // partition door
    {"floor2/background/screen1/steer.png", -9994, {753.6f, 62.2f}},    // threshold
    {"floor2/background/screen1/eaves.png", -9999, {499.0f, 720.9f}},
    {"floor2/background/screen1/road.png", -10004, {379.4f, 230.1f}},   // street view
};
// The top-centre anchor is the pivot for skewing and scaling, so the upper edge stays on the rail
// at y 741 while the cloth below it moves. With a centred anchor the curtains would slide off the
// rail as they breathe.
constexpr Picture kCurtains[] = {
    {"floor2/background/screen1/curtain1.png", -9994, {375.8f, 741.0f}, kTopCentre},
    {"floor2/background/screen1/curtain2.png", -9994, {548.3f, 741.0f}, kTopCentre},
    {"floor2/background/screen1/curtain3.png", -9994, {720.7f, 741.0f}, kTopCentre},
};
constexpr const char* kCloud = "floor2/background/screen1/cloud.png";
constexpr int kCloudZ = -10004;
constexpr Vec2 kCloudAt[] = {{75.7f, 508.6f}, {499.6f, 599.0f}};

// The window's sky lies at -10005, behind the walls at -9999 and also behind the leaves at -10003,
// so leaves can pass in front of it.
constexpr Picture kBedroomBefore[] = {
    {"floor2/background/screen2/wall1.png", -9999, {1393.0f, 540.5f}},
    {"floor2/background/screen2/wall2.png", -9999, {2057.0f, 540.5f}},
    {"floor2/background/screen2/wall3.png", -9998, {2237.2f, 435.3f}},
    {"floor2/static/window/sky.png", -10005, {1387.9f, 611.2f}},
    {"floor2/background/screen2/steer.png", -9999, {2255, 0}, kBottomLeft},  // threshold
};
// The bedroom floor is a tiled sprite and not a plain picture, so it can't be a table row and has
// its own constants. The vertical stretch turns a height of 276 into about 337. At -10000 it stays
// behind the walls.
constexpr const char* kBedroomFloor = "floor2/background/screen2/floor.png";
constexpr eng::Rect kBedroomFloorRect{768.9f, -6.4f, 1540, 276};
constexpr Vec2 kBedroomFloorAt{760, 0};
constexpr float kBedroomFloorScaleY = 1.22f;
constexpr int kBedroomFloorZ = -10000;
constexpr Picture kBedroomAfter[] = {
    {"floor2/background/screen2/light.png", -9999, {937.5f, 48.43f}},
};

// The first threshold is placed by its bottom-left corner at y -95.2, so it begins below the
// root's origin. The other rows give centres.
constexpr Picture kBathroom[] = {
    {"floor2/static/stairs/sky.png", -10005, {2396.6f, 542.2f}},
    {"floor2/background/screen3/wall2.png", -10000, {3056.8f, 533.0f}},
    {"floor2/background/screen3/wall3.png", -9999, {3485.0f, 442.2f}},
    {"floor2/background/screen3/floor1_1.png", -10002, {2589, 122}},
    {"floor2/background/screen3/floor1_2.png", -10002, {3265, 122}},
    {"floor2/background/screen3/floor2.png", -10002, {3175.5f, 226.8f}},
    {"floor2/background/screen3/steer1.png", -10001, {3497.0f, -95.2f}, kBottomLeft},  // threshold 1
    {"floor2/background/screen3/steer2.png", -10000, {3092.7f, 137.2f}},               // threshold 2
    {"floor2/background/screen3/rack.png", -9997, {3295.3f, 615.8f}},
    {"floor2/background/screen3/shadow.png", -9998, {2710.6f, 457.5f}},
};

// Walls, floors and wallpaper share -10002, one step in front of the leaves. The second flag at
// -9000 is in front of everything else this file adds.
constexpr Picture kChildrensRoom[] = {
    {"floor2/background/screen4/wall1.png", -10002, {4009.5f, 529.5f}},
    {"floor2/background/screen4/wall2.png", -10002, {4678.8f, 529.5f}},
    {"floor2/background/screen4/wall3.png", -10002, {4965.7f, 414.8f}},
    {"floor2/background/screen4/floor1.png", -10002, {3906.0f, 95.6f}},
    {"floor2/background/screen4/floor2.png", -10002, {4833.7f, 95.6f}},
    {"floor2/background/screen4/window.png", -10000, {4925.7f, 386.5f}},
    {"floor2/background/screen4/flag1.png", -10002, {3574.0f, 722.8f}},
    {"floor2/background/screen4/flag2.png", -9000, {4901.2f, 694.6f}},
    {"floor2/background/screen4/wallpaper1.png", -10002, {4147.5f, 596.5f}},
    {"floor2/background/screen4/wallpaper2.png", -10002, {4658.9f, 601.1f}},
};

// Leaves lie between the skies, street and clouds (-10005 and -10004) and the nearest house
// pictures (-10002). They therefore show only through openings. A new indoor picture must stay
// above -10003, or leaves will fall across it.
constexpr int kLeafZ = -10003;
constexpr int kLeafDxMin = -700;

// Outline points in walking order, not a height table: x sometimes steps back, as from 237 to 192,
// so the list must not be sorted or searched by x.
constexpr Vec2 kFloorEdge[] = {
    {0, 19},     {0, 66},     {167, 236},  {237, 236},  {192, 132},  {723, 137},  {726, 94},   {945, 92},
    {935, 238},  {971, 240},  {1001, 176}, {1096, 176}, {1104, 239}, {1161, 242}, {1166, 60},  {1608, 65},
    {1604, 249}, {2196, 255}, {2244, 96},  {2391, 98},  {2387, 213}, {2606, 209}, {2634, 95},  {2797, 93},
    {2782, 218}, {3090, 221}, {3162, 105}, {3632, 107}, {3607, 221}, {3840, 227}, {3870, 174}, {4159, 173},
    {4170, 136}, {4304, 136}, {4299, 171}, {4574, 168}, {4607, 107}, {4738, 107}, {4799, 19},
};

// A cloud drifts left, right and back over 40 s, swelling and shrinking about its own scale.
void driftCloud(eng::Node& root, Vec2 at) {
  // Draws 1.0, 1.1, 1.2 or 1.3, once per cloud. It is both the starting scale and the base of the
  // scales below.
  const double s = double(eng::engine().randomInt(10, 13)) * 0.1;
  auto cloud = backdrop::addPicture(root, {kCloud, kCloudZ, at, std::nullopt, {float(s), float(s)}});
  // The three moves add up to zero (-40 + 80 - 40 and -10 + 20 - 10), so the cloud ends each lap
  // where it began; unequal moves would carry it further away every lap. With s = 1.2 the scale
  // goes to 1.2, 1.08 and 1.14, then back to 1.2 as the next lap starts.
  cloud->cycle({{"union", {{"sinBy", 10, Vec2{-40, -10}, 2, 2}, {"scaleTo", 10, s}}},
                {"union", {{"sinBy", 20, Vec2{80, 20}, 2, 2}, {"scaleTo", 20, 0.9 * s}}},
                {"union", {{"sinBy", 10, Vec2{-40, -10}, 2, 2}, {"scaleTo", 10, 0.95 * s}}}});
}

}  // namespace

Floor2::Floor2(const nlohmann::json&) {}

void Floor2::loadNodes() {
  // A missing root has already been reported by the helper, so leaving here is enough and nothing
  // is half built.
  eng::Node* root = backdrop::rootOrReport(TAG);
  if (!root) return;
  // Touch on the root with no handlers: it claims nothing, so taps, drags and scrolling still
  // reach the main layer's drag system, which owns the floor's touches.
  eng::touches().addListener(root, {});
  loadScreen1(*root);
  loadScreen2(*root);
  loadScreen3(*root);
  loadScreen4(*root);
  loadLeaves(*root);
}

void Floor2::loadScreen1(eng::Node& root) {
  backdrop::addPictures(root, kBalcony);
  // Every curtain draws its own step time inside breathing2, so the three need not move in step.
  // The raw pointer is enough because the root already holds the sprite.
  for (const Picture& c : kCurtains) breathing2(backdrop::addPicture(root, c).get());
  for (Vec2 at : kCloudAt) driftCloud(root, at);
}

void Floor2::loadScreen2(eng::Node& root) {
  backdrop::addPictures(root, kBedroomBefore);
  // Built by hand between the two tables, repeating what addPicture does: position, scale, then
  // add at its depth.
  auto floor = zk::U.loadSpriteTile(kBedroomFloor, kBedroomFloorRect);
  floor->setPosition(kBedroomFloorAt);
  floor->setScaleY(kBedroomFloorScaleY);
  root.addChild(floor, kBedroomFloorZ);
  backdrop::addPictures(root, kBedroomAfter);
}

void Floor2::loadScreen3(eng::Node& root) { backdrop::addPictures(root, kBathroom); }

void Floor2::loadScreen4(eng::Node& root) { backdrop::addPictures(root, kChildrensRoom); }

// The timer's function is stored in the root's own action list, so it captures a weak handle: a
// strong one would make the root keep itself alive. The root must already be owned by a shared
// pointer when this runs, or the handle is empty and no leaf ever drops.
void Floor2::loadLeaves(eng::Node& root) {
  // The timer runs on the root itself; a batch starts just above the screen's top edge,
  // wherever the floor is scrolled at that moment.
  std::weak_ptr<eng::Node> weakRoot = root.weak_from_this();
  backdrop::startLeafTimer(root, [weakRoot] {
    auto r = weakRoot.lock();
    if (!r) return;
    auto& e = eng::engine();
    // One to three leaves per batch, with a batch every half second, gives two to six leaves a
    // second.
    const int count = int(e.randomInt(1, 3));
    for (int i = 0; i < count; ++i) {
      // The point is drawn in screen units, x from 20 left of the screen to its right edge and y
      // up to 20 above the top. It is then converted to root space, because the leaf becomes a
      // child of the root and scrolls with the house.
      Vec2 screen{float(e.randomInt(-20, std::lround(zk::V.w))),
                  float(e.randomInt(std::lround(zk::V.h), std::lround(zk::V.h + 20)))};
      backdrop::dropLeaf(*r, r->convertToNodeSpace(screen), kLeafZ, kLeafDxMin);
    }
  });
}

void Floor2::breathing2(eng::Node* node, float size) {
  if (!node) return;
  const double t = backdrop::drawStepTime();
  // The shrink is a fixed 0.02, not a share of the size: a resting scale of 1 goes to 0.98 and 0.5
  // goes to 0.48. It applies to the vertical scale only; the width stays at rest.
  const double rest = size, drawn = size - 0.02;
  node->cycle({{"union", {{"skewTo", t, 2, 0}, {"scaleTo", t, rest, drawn}}},
               {"union", {{"skewTo", t, -2, 0}, {"scaleTo", t, rest}}},
               {"union", {{"skewTo", t, 1, 0}, {"scaleTo", t, rest, drawn}}},
               {"union", {{"skewTo", t, -1, 0}, {"scaleTo", t, rest}}}});
}

std::vector<Vec2> Floor2::getFloorEdgePos() const { return {std::begin(kFloorEdge), std::end(kFloorEdge)}; }

std::vector<BufferScreen> Floor2::getBufferInfo() const { return backdrop::bufferInfo(); }

}  // namespace lavira
