// The surface kit: what the fixed objects that hold items share. A holding surface is described
// as data (`Surface`: its tops, the item limits, whether characters are offered it, what happens
// to the rest) plus a few optional hooks, and one judge runs every drop on it. The placement rules
// underneath (footprint fitting, floor placement in front of an object, the fixed-height re-drop,
// putting an item on a top) live here once. docs/surfaces.md.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "zk/polygon.h"
#include "zk/scene_object.h"
#include "zk/static_node.h"

namespace lavira::surface {

using Polygon = std::vector<eng::Vec2>;

// Reach of the two horizontal probes of the sideways shift.
inline constexpr float kProbeLength = 5000;
inline constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// --- the placement rules -------------------------------------------------------------------

// Whether an item `width` wide stands on `poly` with its bottom centre at `judgePos` (polygon
// space): both bottom corners inside or on the outline. When one corner overhangs, judgePos.x
// is shifted so that corner rests on the outline. Refused (false, judgePos untouched) when both
// corners are outside.
bool judgeInside(const Polygon& poly, float width, eng::Vec2& judgePos);

// The footprint's centre moved sideways (dir 1 right, -1 left) by the distance from its outside
// corner to the first non-horizontal edge, in polygon order, that crosses the footprint before
// its inside corner; the centre unchanged when no edge qualifies.
eng::Vec2 dirOffset(const Polygon& poly, int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos);

// Edge correction on a four-cornered shelf given front left, front right, back right, back left:
// the footprint's bottom left corner is moved right onto the left edge (corner 1 to 4) when a
// probe `probe` long from it to the right meets that edge, and the bottom right corner left onto
// the right edge (2 to 3) when a probe from `probe` left of it does; both corners are taken
// before either shift, and both shifts apply when both probes hit. y is kept.
eng::Vec2 correctToEdges(const Polygon& quad, float width, eng::Vec2 p, float probe);

// The segment helpers live with the polygon geometry (zk/polygon.h).
using zk::lineIntersection;
using zk::segmentsIntersect;

// How one holder's floor placement differs from the standard form.
struct FloorRule {
  bool alwaysInFront = false;           // the landing line whatever `behind` and the bottoms say
  bool alwaysFreePoint = false;         // a free floor point whatever `disy` and `behind` say
  std::optional<float> fixedLowering;   // in front: lowered by this many units, not at random
  std::optional<float> wallReach;       // a node reaching this far past the object's right edge...
  float wallY = 0;                      // ...lands at this floor y
  // A node reaching out past either side, its corner there above the object's bottom, is
  // lowered by its left corner's height (not below floor y 0): the parents' bed by the walls.
  bool sideDrop = false;
};

// Floor placement in front of `object`: the node (scaled to _size x TOLVEN_BG_SCALE2) gets its
// bottom `disy` (world units) above the object's bottom edge, lowered a little (5 to 10 x scale,
// at random, when the object's bottom is at least 10 x scale up), or a free floor point when
// `behind` is set or the node already stands at or below that line. A landing line outside the
// walkable polygon is brought into it at the node's x. Then the node's own placeFloor puts it there.
void placeFloor(zk::StaticNode& object, zk::SceneObject* node, float disy, bool behind, const FloorRule& rule = {});

// Fixed-height re-drop: the node keeps its world x, its bottom goes `height` (world units) above
// the scroll root's y, and it is dropped again there, not offered to `object`.
void placeFixPos(zk::StaticNode& object, zk::SceneObject* node, float height);

// How an item is put on a top beyond its position.
struct PlaceRule {
  std::optional<float> size;  // absolute scale, times the item's _size; default: its _size
  std::optional<float> high;  // lands from this far above
  std::optional<float> angle; // turned to this (degrees), kept by the node
  bool fromCentre = false;    // the point is the node's centre, not its bottom centre
  // z in the holder from the item's bottom centre and its final position; default: kept.
  std::function<int(eng::Vec2 bottom, eng::Vec2 position)> z;
};

// An item put on a holder's top with its bottom centre at `bottom` (the holder's space): its
// placeNode with the position of its anchor at the scale it will have there.
void placeOnTop(zk::StaticNode& holder, zk::SceneObject* item, eng::Vec2 bottom, const PlaceRule& rule = {});

// A standing character seated on `holder`: its sitting pose, then its bottom the pose's seat
// height below `seatPoint` (the holder's space), so the seat it sits on is the point.
void seatRole(zk::StaticNode& holder, zk::RoleNode* role, eng::Vec2 seatPoint, const PlaceRule& rule = {});

// A node handed straight to `target` by the object that was offered it (not through the drag
// system): the target's answer. When the target already had the node in the same release (it
// re-dropped it, or was offered it) it is not asked again: the node lands on the floor at its
// drop point (Taken), so a chain that comes back ends there.
zk::DropAnswer handOver(zk::StaticNode& target, zk::SceneObject* node);

// The offset from the node's centre to its anchor, in its parent's space, at `scale` and `angle`.
eng::Vec2 centreOffsetAt(const eng::Node& node, float scale, float angle);

// The offset from the node's bottom centre to its anchor, in its parent's space, as it would be
// at `scale` and `angle` (degrees).
eng::Vec2 anchorOffsetAt(const eng::Node& node, float scale, float angle);

// The drop point (bottom centre of the interactive box) in the object's space.
eng::Vec2 dropPointIn(const eng::Node& object, const zk::SceneObject& node);

// --- the description of a surface ---------------------------------------------------------

// Which box of the dropped node gives its size and drop point.
enum class Measure { Interactive, World, WithChildren };

// A drop as the judge sees it.
struct Drop {
  zk::StaticNode& holder;
  zk::SceneObject* node;
  float w = 0, h = 0;  // the measured box's size, world units used unchanged in the holder's space
  eng::Vec2 p;         // the box's bottom centre in the holder's space
  float width = 0;     // the holder's own width
  eng::Size whole;     // the node's bounding box including children (the cupboards' W, H)
};

// Where an item's bottom centre may stand on a rectangle: x from left + w/2 to right - w/2, y
// from bottom to top (each bound only when given). Crossing bounds: the upper one wins.
struct Rect {
  std::optional<float> left, right;
  bool rightFromWidth = false;      // right counts back from the holder's width: width - right
  std::optional<float> bottom, top;
  bool topLessHalfHeight = false;   // y up to top - h/2
};

// One top: a rectangle the drop point is clamped into, then, with a polygon, footprint fitting
// on it (the item's width). Tops are tried in order; one serves drop points left of `untilX`.
struct Top {
  Rect rect;
  Polygon poly;
  float untilX = kNoLimit;
  // Further, optional: the drops it serves (the beds' zones); the z items get there, in place
  // of the surface's.
  std::function<bool(const Drop&)> serves;
  std::function<int(eng::Vec2 bottom, eng::Vec2 position)> z;
};

// Which items a surface takes; the others are "the rest".
struct Limits {
  float maxWidth = kNoLimit, maxHeight = kNoLimit;  // at most this big...
  bool below = false;                                // ...or, set, strictly smaller
  std::vector<std::string> only;                     // these categories alone ("d_clothes")
  std::vector<std::string> anySize;                  // past the size limits ("d_toy")
  std::vector<std::string> never;                    // these categories refused ("d_plant_pot2")
};

// What happens to a node the surface does not take.
struct Rest {
  enum class Way { Floor, Redrop, OwnFloor, Refuse, Parent, ParentFloor } way = Way::Refuse;
  float disy = 0;             // Floor: the landing line above the holder's bottom (world units)
  bool behind = false;        // Floor: may stand behind, a free floor point
  bool resetScale = false;    // Refuse: the node is shown at its own scale again

  static Rest floor(float disy = 0, bool behind = false) { return {Way::Floor, disy, behind}; }
  static Rest redrop() { return {Way::Redrop}; }       // at the surface's fixed height
  static Rest ownFloor() { return {Way::OwnFloor}; }   // the node's own placeFloor, no point
  static Rest refuse(bool resetScale = false) { return {Way::Refuse, 0, false, resetScale}; }
  static Rest parent() { return {Way::Parent}; }       // the parent object's answer
  // The parent object's placeFloor(node) (a cupboard's counter); none: the holder's own.
  static Rest parentFloor() { return {Way::ParentFloor}; }
};

struct Surface {
  std::vector<Top> tops;
  Measure measure = Measure::Interactive;
  Limits limits;
  bool offersRoles = false;  // characters are offered it (_canPlaceRole)
  Rest rest;                 // what happens to the rest, unless `restFor` says otherwise
  PlaceRule place;
  FloorRule floor;           // the holder's floor placement
  float fixHeight = 0;       // the re-drop's height above the scroll root...
  bool fixScaled = true;     // ...times TOLVEN_BG_SCALE2

  // Hooks, all optional. `counts`: drops it answers at all (else refused before anything else);
  // `accepts`: a further test for items within the limits; `restFor`: the rest's way by the drop.
  std::function<bool(const Drop&)> counts;
  std::function<bool(const Drop&)> accepts;
  std::function<Rest(const Drop&)> restFor;
};

// The node's box that `measure` names (world).
eng::Rect measuredBox(Measure measure, const zk::SceneObject& node);
// Measures a drop on `holder` as `surface` does.
Drop measure(zk::StaticNode& holder, const Surface& surface, zk::SceneObject* node);
// Whether the surface takes the measured item at all (type, limits, `accepts`).
bool takes(const Surface& surface, const Drop& drop);
// Where the item's bottom centre goes on the surface's tops; none when no top fits it.
std::optional<eng::Vec2> pointOnTop(const Surface& surface, const Drop& drop);
// Sends a node the way `rest` says.
zk::DropAnswer applyRest(zk::StaticNode& holder, const Surface& surface, const Drop& drop, const Rest& rest);
// The one judge: a drop on a holding surface, from the measure to the answer.
zk::DropAnswer judge(zk::StaticNode& holder, const Surface& surface, zk::SceneObject* node);

// Where the item goes on one top, from the drop; none when the top's outline refuses it.
std::optional<eng::Vec2> pointOn(const Top& top, const Drop& drop);

// Items standing directly in `holder`.
int itemCount(const eng::Node& holder);
// Characters standing directly in `holder`.
std::vector<zk::RoleNode*> rolesIn(const eng::Node& holder);
// The holder's parent object as a fixed object, or null. Without one, reported once per holder
// (`reported` is the holder's flag), naming `what` the holder wanted of it.
zk::StaticNode* parentHolder(const zk::StaticNode& holder, bool& reported, const char* what);

// --- a fixed object that is a holding surface ---------------------------------------------

class SurfaceNode : public zk::StaticNode {
 public:
  SurfaceNode(zk::EntryPtr info, Surface surface);

  Surface _surface;

  zk::DropAnswer staticJudgeNode(zk::SceneObject* node) override { return judge(*this, _surface, node); }
  // Floor placement in front of this object with the surface's FloorRule.
  void placeFloor(zk::SceneObject* node, float disy = 0, bool behind = false) override;
  // The fixed-height re-drop; disy replaces the surface's height (scaled as it is).
  void placeFixPos(zk::SceneObject* node, std::optional<float> disy = std::nullopt);
  // Footprint fitting on the first top's polygon with the node's measured width.
  bool judgeInside(zk::SceneObject* node, eng::Vec2& judgePos) const;
  eng::Vec2 dirOffset(int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos) const;
  // {"items": n}
  zk::Json sceneState() const override;

  bool _parentReported = false;  // a holder with no parent object to hand drops to, reported
};

}  // namespace lavira::surface
