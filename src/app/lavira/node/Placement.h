// Placement rules shared by the fixed objects that hold items: footprint fitting on a surface
// polygon, floor placement in front of an object and the fixed-height re-drop. Each holder keeps
// its own thin methods (judgeInside, dirOffset, placeFloor, placeFixPos) that call these with
// its own variant. docs/house.md, "Tables".
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"
#include "zk/scene_object.h"
#include "zk/static_node.h"

namespace lavira::placement {

using Polygon = std::vector<eng::Vec2>;

// Reach of the two horizontal probes of the sideways shift.
inline constexpr float kProbeLength = 5000;

// Whether an item `width` wide stands on `poly` with its bottom centre at `judgePos` (polygon
// space): both bottom corners inside or on the outline. When one corner overhangs, judgePos.x
// is shifted so that corner rests on the first non-horizontal edge crossing the footprint.
// Refused (false, judgePos untouched) when both corners are outside.
bool judgeInside(const Polygon& poly, float width, eng::Vec2& judgePos);

// The footprint's centre moved sideways (dir 1 right, -1 left) by the distance from its outside
// corner to the first non-horizontal edge, in polygon order, that both probes meet; the centre
// unchanged when no edge qualifies.
eng::Vec2 dirOffset(const Polygon& poly, int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos);

// Closed segments a-b and c-d meet (a touch at an end point counts).
bool segmentsIntersect(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d);
// Where the lines through a-b and c-d cross; none for parallel lines.
std::optional<eng::Vec2> lineIntersection(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d);

// How one holder's floor placement differs from the standard form.
struct FloorRule {
  bool alwaysInFront = false;           // the landing line whatever `behind` and the bottoms say
  bool alwaysFreePoint = false;         // a free floor point whatever `disy` and `behind` say
  std::optional<float> fixedLowering;   // in front: lowered by this many units, not at random
  std::optional<float> wallReach;       // a node reaching this far past the object's right edge...
  float wallY = 0;                      // ...lands at this floor y
};

// Floor placement in front of `object`: the node (scaled to _size x TOLVEN_BG_SCALE2) gets its
// bottom `disy` above the object's bottom edge, lowered a little (5 to 10 x scale, at random,
// when the object's bottom is at least 10 x scale up), or a free floor point when `behind` is set
// or the node already stands at or below that line. Then the node's own placeFloor puts it there.
void placeFloor(zk::StaticNode& object, zk::SceneObject* node, float disy, bool behind, const FloorRule& rule = {});

// Fixed-height re-drop: the node keeps its world x, its bottom goes `height` (world units) above
// the scroll root's y, and it is dropped again there, not offered to `object`.
void placeFixPos(zk::StaticNode& object, zk::SceneObject* node, float height);

// An item put on a holder's top with its bottom centre at `bottom` (the holder's space): the
// item's placeNode with the position alone.
void placeOnTop(zk::StaticNode& holder, zk::SceneObject* item, eng::Vec2 bottom);

// The drop point (bottom centre of the interactive box) in the object's space.
eng::Vec2 dropPointIn(const eng::Node& object, const zk::SceneObject& node);

}  // namespace lavira::placement
