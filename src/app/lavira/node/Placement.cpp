/*
 * Works out where a dropped node comes to rest and hands that position to the node's own placing
 * methods. The geometry half tests a node's width against a polygon and slides it sideways until
 * its outer end meets the edge. The placing half converts between world, parent and target space,
 * and between a node's bottom and its anchor, since positions refer to the anchor but resting is
 * judged by the bottom. Nodes that are not movable are left untouched.
 */
#include "app/lavira/node/Placement.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "zk/drag.h"
#include "zk/main_layer_base.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"
#include "zk/tool.h"

namespace lavira::placement {

namespace {

constexpr float kEps = 1e-4f;

// Twice the signed area of the triangle: positive when c lies to the left of the line from a to b,
// zero when the three are in line.
float orient(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) { return (b - a).cross(c - a); }

// Checks the bounding box only, so it is valid just for a point already known to lie on the line
// through a and b. segmentsIntersect calls it only when the orientation is zero.
bool onSegment(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p) {
  return p.x >= std::min(a.x, b.x) - kEps && p.x <= std::max(a.x, b.x) + kEps && p.y >= std::min(a.y, b.y) - kEps &&
         p.y <= std::max(a.y, b.y) + kEps;
}

int sign(float v) { return v > kEps ? 1 : (v < -kEps ? -1 : 0); }

}  // namespace

// Segments cross when each one's ends lie on different sides of the other. Touching counts too,
// and the last test catches segments lying along the same line that overlap.
bool segmentsIntersect(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d) {
  const int o1 = sign(orient(a, b, c)), o2 = sign(orient(a, b, d));
  const int o3 = sign(orient(c, d, a)), o4 = sign(orient(c, d, b));
  if (o1 != o2 && o3 != o4 && o1 * o2 <= 0 && o3 * o4 <= 0) return true;
  return (o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) || (o3 == 0 && onSegment(c, d, a)) ||
         (o4 == 0 && onSegment(c, d, b));
}

// Treats both pairs as endless lines, so the result may lie outside the segments; parallel lines
// give nothing. For (0,0)-(10,0) and (4,-5)-(4,5), den is 100 and t is 40 / 100 = 0.4, which gives
// (4,0).
std::optional<eng::Vec2> lineIntersection(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d) {
  const eng::Vec2 r = b - a, s = d - c;
  const float den = r.cross(s);
  if (std::fabs(den) < 1e-9f) return std::nullopt;
  const float t = (c - a).cross(s) / den;
  return a + r * t;
}

// Moves the centre along `dir` (1 right, -1 left) until the end that sticks out meets the polygon.
// An edge qualifies only if the probes from both ends hit it, meaning it lies between them. With
// ends at 90 and 130 and an edge at x 100, the left end is 10 outside, so the centre goes from 110
// to 120. If no edge qualifies the centre is returned unchanged.
eng::Vec2 dirOffset(const Polygon& poly, int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos) {
  const eng::Vec2 outside = dir == 1 ? leftPos : rightPos;
  const eng::Vec2 inside = dir == 1 ? rightPos : leftPos;
  const eng::Vec2 probeA = outside + eng::Vec2{kProbeLength * static_cast<float>(dir), 0};
  const eng::Vec2 probeB = inside - eng::Vec2{kProbeLength * static_cast<float>(dir), 0};
  for (size_t i = 0; i < poly.size(); ++i) {
    const eng::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    if (a.y == b.y) continue;  // a horizontal edge gives no crossing to rest on
    if (!segmentsIntersect(outside, probeA, a, b) || !segmentsIntersect(inside, probeB, a, b)) continue;
    // The first qualifying edge decides; a non-horizontal edge always crosses the probe's line.
    const auto p = lineIntersection(outside, probeA, a, b);
    if (!p) return centerPos;
    const float d = outside.distance(*p);
    return {centerPos.x + d * static_cast<float>(dir), centerPos.y};
  }
  return centerPos;
}

// `judgePos` is both input and output, and only its x may change. With both ends inside it is
// kept, with one inside it is shifted towards that side, and with neither the result is false and
// the point is untouched.
bool judgeInside(const Polygon& poly, float width, eng::Vec2& judgePos) {
  const eng::Vec2 centre = judgePos;
  const eng::Vec2 left{judgePos.x - width / 2, judgePos.y}, right{judgePos.x + width / 2, judgePos.y};
  const bool leftIn = zk::pointInPolygon(poly, left) >= 0;
  const bool rightIn = zk::pointInPolygon(poly, right) >= 0;
  if (leftIn && rightIn) return true;
  if (leftIn) judgePos.x = dirOffset(poly, -1, centre, left, right).x;
  else if (rightIn) judgePos.x = dirOffset(poly, 1, centre, left, right).x;
  else return false;
  return true;
}

void placeFloor(zk::StaticNode& object, zk::SceneObject* node, float disy, bool behind, const FloorRule& rule) {
  auto* m = dynamic_cast<zk::MovableNode*>(node);
  if (!m) return;
  const float s = zk::TOLVEN_BG_SCALE2;
  // Must come before the bottoms are measured below, because the scale changes where the node's
  // bottom lies.
  node->setScale(node->_size * s);
  eng::Vec2 p = node->worldPosition();
  auto* layer = zk::OrviTool.mainLayer();
  eng::Node* floorNode = layer ? layer->getFloorNode(node, &object) : zk::OrviTool.rootNode();
  if (!floorNode) return;
  const float objectBottom = object.getBottomY(), nodeBottom = node->getBottomY();
  // alwaysFreePoint beats alwaysInFront, and both beat the comparison. Otherwise the node goes in
  // front only if it was not dropped behind and its bottom is above the object's bottom plus disy.
  const bool inFront = !rule.alwaysFreePoint && (rule.alwaysInFront || (!behind && nodeBottom > objectBottom + disy));
  if (inFront) {
    // Shifting the anchor by the difference of the bottoms puts the node's bottom on the object's
    // line: bottoms of 140 and 100 with disy 0 lower it by 40.
    p.y += objectBottom - nodeBottom + disy;
    // The random lowering is at most 10 * s, so this condition keeps it from pushing a node on the
    // object's line below zero. A fixed lowering is used as given, without the scale.
    if (objectBottom >= 10 * s)
      p.y -= rule.fixedLowering ? *rule.fixedLowering : static_cast<float>(eng::engine().randomInt(5, 10)) * s;
    p = floorNode->convertToNodeSpace(p);
  } else {
    p = zk::OrviTool.getFloorPoint(node);
  }
  if (rule.wallReach) {
    // Against the wall beside the object: the node's far right bottom corner as it stands now.
    const eng::Rect box = node->boundingBoxWithChildren();
    const eng::Vec2 corner = object.convertToNodeSpace({box.maxX(), box.minY()});
    // With a width of 200 and a reach of 30, a corner at 231 takes the wall's height and one at
    // 230 does not. Only y is replaced; x stays as worked out above.
    if (corner.x > object.contentSize().width + *rule.wallReach) p.y = rule.wallY;
  }
  m->placeFloor(p);
}

void placeFixPos(zk::StaticNode& object, zk::SceneObject* node, float height) {
  auto* m = dynamic_cast<zk::MovableNode*>(node);
  eng::Node* root = zk::OrviTool.rootNode();
  if (!m || !root) return;
  eng::Vec2 offset = zk::Tool.getChangeAnchorOffset(node, {0.5f, 0});
  // The offset is a difference between two points, so it is transformed as a vector; as a point it
  // would also pick up the parent's position.
  if (eng::Node* parent = node->parent()) offset = parent->nodeToWorldTransform().applyVector(offset);
  eng::Vec2 p = node->worldPosition();
  // Puts the node's bottom `height` world units above the root's origin and keeps its x. The
  // offset then leads from the bottom to the anchor.
  p.y = root->worldPosition().y + height + offset.y;
  m->_judgeNode = std::static_pointer_cast<zk::SceneObject>(object.shared_from_this());
  if (eng::Node* parent = node->parent()) node->setPosition(parent->convertToNodeSpace(p));
  // The drag system drops a node at the point its bottom centre lands on.
  m->placeStaticNode(node->dropPoint());
}

// `bottom` is in the holder's space. An upright item 80 high with a centred anchor and its bottom
// at (10, 20) is placed at (10, 60).
void placeOnTop(zk::StaticNode& holder, zk::SceneObject* item, eng::Vec2 bottom) {
  auto* m = dynamic_cast<zk::MovableNode*>(item);
  if (!m) return;
  zk::PlaceOptions o;
  o.pos = bottom + zk::Tool.getChangeAnchorOffset(item, {0.5f, 0});
  m->placeNode(&holder, o);
}

// The drop point is in world space; this gives it in the object's own space, ready to compare with
// the object's local areas.
eng::Vec2 dropPointIn(const eng::Node& object, const zk::SceneObject& node) {
  return object.convertToNodeSpace(node.dropPoint());
}

}  // namespace lavira::placement
