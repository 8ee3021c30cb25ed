/*
 * Builds the backdrop of floor 1 from constant picture tables and supplies the floor's edge
 * polygon. loadNodes() fetches the root once and passes it to one loader per screen, then to
 * loadOutView(), which adds the window views, their frames, a swaying tree and a timer for falling
 * leaves. Depth alone settles what covers what: views and leaves lie furthest back, then grounds
 * and walls, with the window frames in front.
 */
#include "app/lavira/node/Floor1.h"

#include <cmath>
#include <string>

#include "app/lavira/node/FloorBackdrop.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"

namespace lavira {

using backdrop::Picture;
using eng::Vec2;

namespace {

constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kBottomCentre{0.5f, 0};

// Each row gives file, depth, position, anchor and, where it is not 1, scale. Positions are in the
// root's space and not relative to a screen, so kScreen3 starts near x 2310.
constexpr Picture kScreen1[] = {
    {"floor1/background/1.png", -10004, {-12, 89}, kBottomLeft},
    {"floor1/background/1_2.png", -10003, {753.9f, 199.6f}, kBottomLeft},  // column
    {"floor1/background/1_3.png", -10004, {671, -15.7f}, kBottomLeft, {1, 1.1f}},  // shadow
    {"floor1/background/ground/1.png", -10006, {-2.8f, -1}, kBottomLeft, {1, 1.1f}},
    {"floor1/background/ground/2.png", -10005, {679.2f, -7}, kBottomLeft, {1, 1.1f}},
};
constexpr Picture kScreen2[] = {
    {"floor1/background/2.png", -10004, {923.1f, 366.5f}, kBottomLeft},
    {"floor1/background/3.png", -10004, {1531.6f, 366.5f}, kBottomLeft},
    {"floor1/background/2_2.png", -10003, {2282.7f, 215.9f}, kBottomLeft},  // column
};
constexpr const char* kTiledFloor = "floor1/background/ground/7.png";
// Tiled from one picture: placed at x 839.4 and 3500 wide, it runs on to x 4339.4, under the
// screens that follow.
constexpr eng::Rect kTiledFloorRect{0, 0, 3500, 368};
constexpr Vec2 kTiledFloorAt{839.4f, 0};
constexpr int kTiledFloorZ = -10006;

constexpr Picture kScreen3[] = {
    {"floor1/background/ground/4.png", -10003, {2310.5f, -6.8f}, kBottomLeft, {1, 1.1f}},
    {"floor1/background/4.png", -10004, {2357.7f, 340}, kBottomLeft},
    {"floor1/background/5.png", -10004, {3254.2f, 340}, kBottomLeft},
};
constexpr Picture kScreen4[] = {
    {"floor1/background/6.png", -10003, {3719.4f, 344.6f}, kBottomLeft},  // column
    {"floor1/background/7.png", -10004, {3751.1f, 357}, kBottomLeft},
    {"floor1/background/8.png", -10004, {4618, 360.9f}, kBottomLeft},
    {"floor1/background/9.png", -10004, {4838, 83.6f}, kBottomLeft},
    {"floor1/background/ground/6.png", -10006, {3719.1f, -17.9f}, kBottomLeft, {1.335f, 1.4f}},
    {"floor1/background/11.png", -10006, {2737.4f, 41.5f}, kBottomLeft},      // carpet
    {"floor1/background/dec/1.png", -10003, {3788.2f, 376.8f}, kBottomLeft},  // decoration
};

// Below the walls at -10004, so a wall picture covers a view wherever the two overlap; the frames
// at -10000 stand in front of both.
constexpr int kViewZ = -10007;
constexpr int kFrameZ = -10000;
constexpr const char* kFrame = "floor1/background/window/base.png";
constexpr Picture kView1{"floor1/background/window/1/1.png", kViewZ, {1266.3f, 490.3f}, kBottomCentre, {1.1f, 1.1f}};
constexpr Picture kFrame1{kFrame, kFrameZ, {1271.1f, 479.6f}, kBottomCentre};
constexpr Picture kView2{"floor1/background/window/2/1.png", kViewZ, {4137.8f, 493.1f}, kBottomCentre, {1.1f, 1.1f}};
// Position and depth count inside view 2, whose child the tree is, so moving the view carries the
// tree along.
constexpr Picture kTree{"floor1/background/window/2/2.png", 0, {40, 20}, kBottomCentre};  // in view 2
constexpr Picture kFrame2{kFrame, kFrameZ, {4137, 471}, kBottomCentre, {0.9f, 0.9f}};

// Same depth as the views, so leaves pass behind the walls and window frames.
constexpr int kLeafZ = -10007;
constexpr int kLeafDxMin = -300;

// Corners in order from left to right; both ends lie at y 4, so the closing side runs along the
// bottom. The order matters, as neighbours form the edges: at x 3795 the edge steps up from 256 to
// 350.
constexpr Vec2 kFloorEdge[] = {
    {-51, 4},     {144, 249},   {220, 248},   {220, 175},   {518, 210},   {636, 206},   {723, 213},
    {753, 198},   {1035, 198},  {1040, 243},  {1174, 243},  {1177, 269},  {1357, 269},  {1361, 245},
    {1553, 245},  {1552, 268},  {2026, 268},  {2025, 339},  {2241, 341},  {2271, 204},  {2729, 204},
    {2757, 262},  {3212, 251},  {3211, 343},  {3452, 343},  {3465, 260},  {3795, 256},  {3795, 350},
    {4073, 352},  {4072, 72},   {4241, 72},   {4244, 349},  {4392, 312},  {4576, 312},  {4576, 118},
    {4955, 118},  {5055, 4},
};

// Where leaves start above a view: its bottom centre and unscaled picture size.
struct LeafSource {
  Vec2 bottomCentre;
  eng::Size size;
};

void dropLeavesAbove(eng::Node& root, const LeafSource& view) {
  auto& e = eng::engine();
  const int count = int(e.randomInt(1, 2));
  // Six tenths of the unscaled width to each side. The views are drawn at 1.1, so for a width of
  // 200 the picture reaches 110 from its centre and leaves start up to 120 away, slightly past its
  // edges.
  const long reach = std::lround(view.size.width * 0.5f * 1.2f);
  for (int i = 0; i < count; ++i) {
    Vec2 start{view.bottomCentre.x + float(e.randomInt(-reach, reach)),
               view.bottomCentre.y + view.size.height + float(e.randomInt(10, 30))};
    backdrop::dropLeaf(root, start, kLeafZ, kLeafDxMin);
  }
}

}  // namespace

Floor1::Floor1(const nlohmann::json&) {}

void Floor1::loadNodes() {
  eng::Node* root = backdrop::rootOrReport(TAG);
  if (!root) return;
  loadScreen1(*root);
  loadScreen2(*root);
  loadScreen3(*root);
  loadScreen4(*root);
  loadOutView(*root);
}

void Floor1::loadScreen1(eng::Node& root) { backdrop::addPictures(root, kScreen1); }

void Floor1::loadScreen2(eng::Node& root) {
  backdrop::addPictures(root, kScreen2);
  auto floor = zk::U.loadSpriteTile(kTiledFloor, kTiledFloorRect);
  floor->setPosition(kTiledFloorAt);
  root.addChild(floor, kTiledFloorZ);
}

void Floor1::loadScreen3(eng::Node& root) { backdrop::addPictures(root, kScreen3); }

void Floor1::loadScreen4(eng::Node& root) { backdrop::addPictures(root, kScreen4); }

void Floor1::loadOutView(eng::Node& root) {
  auto view1 = backdrop::addPicture(root, kView1);
  backdrop::addPicture(root, kFrame1);
  auto view2 = backdrop::addPicture(root, kView2);
  auto tree = backdrop::addPicture(*view2, kTree);
  backdrop::addPicture(root, kFrame2);

  // Drawn once, so all four steps of the sway share one duration.
  const double t = backdrop::drawStepTime();
  // The tree leans to -2, returns to 0, leans to 2 and returns again, its height dipping to 0.95
  // at both extremes. The last step ends upright at full scale, so the next round starts without a
  // jump.
  tree->cycle({{"union", {{"rotateTo", t, -2}, {"scaleTo", t, 1, 0.95}}},
               {"union", {{"rotateTo", t, 0}, {"scaleTo", t, 1}}},
               {"union", {{"rotateTo", t, 2}, {"scaleTo", t, 1, 0.95}}},
               {"union", {{"rotateTo", t, 0}, {"scaleTo", t, 1}}}});

  // The timer lives on the main layer, so the leaves keep coming whatever runs on the root.
  zk::MultistoreyMainLayer* layer = zk::OrviTool.mainLayer();
  // Checked only here, after the pictures are in place: without a main layer the floor still
  // stands complete and just the leaves are missing.
  if (!layer) {
    eng::engine().reportError(std::string(TAG) + ": no main layer for the leaf timer; no leaves");
    return;
  }
  // Positions and sizes are taken once, at build time; a view moved later would not take its
  // leaves with it.
  const LeafSource sources[] = {{view1->position(), view1->contentSize()},
                                {view2->position(), view2->contentSize()}};
  auto host = eng::Node::create();
  layer->addChild(host);
  // The timer's host hangs on the layer and not on the root, so a tick may come after the root is
  // gone; the weak pointer turns that tick into a no-op.
  std::weak_ptr<eng::Node> weakRoot = root.weak_from_this();
  // `sources` is a local array and must be captured by copy, since the callback runs after this
  // function has returned.
  backdrop::startLeafTimer(*host, [weakRoot, sources] {
    auto r = weakRoot.lock();
    if (!r) return;
    for (const LeafSource& s : sources) dropLeavesAbove(*r, s);
  });
}

std::vector<Vec2> Floor1::getFloorEdgePos() const { return {std::begin(kFloorEdge), std::end(kFloorEdge)}; }

std::vector<BufferScreen> Floor1::getBufferInfo() const { return backdrop::bufferInfo(); }

}  // namespace lavira
