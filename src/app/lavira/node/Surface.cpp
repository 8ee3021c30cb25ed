/*
 * Decides where a released node comes to rest on a holder and puts it there. judge() measures the
 * drop in the holder's space, applies the surface's filters, picks a top and clamps the point to
 * it; placeOnTop then turns that point into an anchor position. What no top takes goes to
 * applyRest, which sets it on a floor, drops it again, refuses it or passes it to the parent
 * object. SurfaceNode binds these free functions to the Surface it stores.
 */
#include "app/lavira/node/Surface.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "zk/polygon.h"
#include "zk/main_layer_base.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"
#include "zk/role_node.h"
#include "zk/tool.h"

namespace lavira::surface {

namespace {

// A later edge must be nearer by more than this to replace the first, so rounding at a shared
// vertex does not change the choice.
constexpr float kEps = 1e-4f;

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// The re-drop's height in world units.
float fixHeightOf(const Surface& surface, float height) { return height * (surface.fixScaled ? zk::TOLVEN_BG_SCALE2 : 1.f); }

}  // namespace

// --- the placement rules -------------------------------------------------------------------

eng::Vec2 dirOffset(const Polygon& poly, int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos) {
  // `dir` 1 means the left corner is outside and the item moves right; any other value takes the
  // right corner as outside. With the top's edge at x 100 and an item 40 wide centred at 110, the
  // left corner is at 90, the distance is 10 and the new centre is 120, which puts the corner on
  // the edge.
  const eng::Vec2 outside = dir == 1 ? leftPos : rightPos;
  const eng::Vec2 inside = dir == 1 ? rightPos : leftPos;
  const eng::Vec2 probeA = outside + eng::Vec2{kProbeLength * static_cast<float>(dir), 0};
  const eng::Vec2 probeB = inside - eng::Vec2{kProbeLength * static_cast<float>(dir), 0};
  // The crossing nearest the outside corner: where the footprint enters the surface. An item
  // wider than the top also meets the far edge under its inside corner; that one would carry
  // it off the surface by its whole width. Equal distances (a vertex): the first edge decides.
  std::optional<float> best;
  for (size_t i = 0; i < poly.size(); ++i) {
    const eng::Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    if (a.y == b.y) continue;  // a horizontal edge gives no crossing to rest on
    if (!segmentsIntersect(outside, probeA, a, b) || !segmentsIntersect(inside, probeB, a, b)) continue;
    const auto p = lineIntersection(outside, probeA, a, b);
    if (!p) continue;
    const float d = outside.distance(*p);
    if (!best || d < *best - kEps) best = d;
  }
  // No edge was crossed by both probes: the centre comes back unchanged, and the caller cannot
  // tell this from a shift of 0.
  if (!best) return centerPos;
  return {centerPos.x + *best * static_cast<float>(dir), centerPos.y};
}

// Points 0 and 3 form the left side, 1 and 2 the right, so the order of the corners matters. A
// corner moves only when its side lies within `probe` inwards of it. Both shifts are measured from
// the original `p` and add up: 6 too far left and 2 too far right gives a net move of 4 to the
// right.
eng::Vec2 correctToEdges(const Polygon& quad, float width, eng::Vec2 p, float probe) {
  if (quad.size() < 4) return p;
  const eng::Vec2 left{p.x - width / 2, p.y}, right{p.x + width / 2, p.y};
  const eng::Vec2 toRight{probe, 0};
  eng::Vec2 out = p;
  if (segmentsIntersect(left, left + toRight, quad[0], quad[3]))
    if (auto x = lineIntersection(left, left + toRight, quad[0], quad[3])) out.x += left.distance(*x);
  if (segmentsIntersect(right - toRight, right, quad[1], quad[2]))
    if (auto x = lineIntersection(right - toRight, right, quad[1], quad[2])) out.x -= right.distance(*x);
  return out;
}

// Tests the two bottom corners, not the centre. `judgePos` changes only when exactly one is
// inside; with both outside the answer is false and the point stays as given, even if the middle
// lies over the polygon.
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
  // Has to come before the measurements below: getBottomY and the boxes are read from the node at
  // this scale.
  node->setScale(node->_size * s);
  eng::Vec2 p = node->worldPosition();
  auto* layer = zk::OrviTool.mainLayer();
  eng::Node* floorNode = layer ? layer->getFloorNode(node, &object) : zk::OrviTool.rootNode();
  if (!floorNode) return;
  const float objectBottom = object.getBottomY(), nodeBottom = node->getBottomY();
  // alwaysFreePoint wins over alwaysInFront, and alwaysInFront over `behind`. Otherwise a node let
  // go above the object's bottom line goes in front: with the object's bottom at 40, the node's at
  // 90 and `disy` 0, it is lowered by 50.
  const bool inFront = !rule.alwaysFreePoint && (rule.alwaysInFront || (!behind && nodeBottom > objectBottom + disy));
  if (inFront) {
    p.y += objectBottom - nodeBottom + disy;
    // An object standing lower than 10 s gets no lowering, because with `disy` 0 a random one of
    // up to 10 s could carry the node below y 0.
    if (objectBottom >= 10 * s)
      p.y -= rule.fixedLowering ? *rule.fixedLowering : static_cast<float>(eng::engine().randomInt(5, 10)) * s;
    // The node's bottom on that line, brought onto the walkable floor at its x: a line under a
    // low object (or, scaled, under the floor's edge) would leave it below the floor.
    const eng::Vec2 bottomWorld{node->dropPoint().x, p.y - node->worldPosition().y + nodeBottom};
    // Both points are brought into the floor's space first, since the correction is a difference
    // taken there and added to `p`.
    const eng::Vec2 bottom = floorNode->convertToNodeSpace(bottomWorld);
    p = floorNode->convertToNodeSpace(p);
    if (layer && layer->getFloorEdgePos().size() >= 3) p += zk::floorPointBelow(layer->getFloorEdgePos(), bottom) - bottom;
  } else {
    p = zk::OrviTool.getFloorPoint(node);
  }
  if (rule.wallReach) {
    // Against the wall beside the object: the node's far right bottom corner as it stands now.
    const eng::Rect box = node->boundingBoxWithChildren();
    const eng::Vec2 corner = object.convertToNodeSpace({box.maxX(), box.minY()});
    // Replaces the height found above and keeps x. With a content width of 200 and a reach of 30,
    // a corner at 231 gets wallY.
    if (corner.x > object.contentSize().width + *rule.wallReach) p.y = rule.wallY;
  }
  if (rule.sideDrop) {
    const eng::Rect box = node->boundingBoxWithChildren();
    const eng::Vec2 left = object.convertToNodeSpace({box.minX(), box.minY()});
    const eng::Vec2 right = object.convertToNodeSpace({box.maxX(), box.minY()});
    // Applies when a bottom corner sticks out past the object's side above its base. The node
    // comes down by that height but stops at 0: from 60 with a height of 25 it goes to 35, from 10
    // to 0.
    if ((left.x < 0 && left.y > 0) || (right.x > object.contentSize().width && right.y > 0))
      p.y = std::max(0.f, p.y - left.y);
  }
  m->placeFloor(p);
}

void placeFixPos(zk::StaticNode& object, zk::SceneObject* node, float height) {
  auto* m = dynamic_cast<zk::MovableNode*>(node);
  eng::Node* root = zk::OrviTool.rootNode();
  if (!m || !root) return;
  eng::Vec2 offset = zk::Tool.getChangeAnchorOffset(node, {0.5f, 0});
  // An offset is a direction and a length, not a place, so applyVector turns it to world space
  // without the parent's translation.
  if (eng::Node* parent = node->parent()) offset = parent->nodeToWorldTransform().applyVector(offset);
  eng::Vec2 p = node->worldPosition();
  p.y = root->worldPosition().y + height + offset.y;
  m->_judgeNode = std::static_pointer_cast<zk::SceneObject>(object.shared_from_this());
  // x stays as it was. The position has to be set before the re-drop, which reads dropPoint() from
  // it.
  if (eng::Node* parent = node->parent()) node->setPosition(parent->convertToNodeSpace(p));
  // The drag system drops a node at the point its bottom centre lands on.
  m->placeStaticNode(node->dropPoint());
}

namespace {
// The offset from a point of the node's own box (`from`, in its content space) to its anchor,
// in its parent's space, at `scale` and `angle`.
eng::Vec2 offsetAt(const eng::Node& node, eng::Vec2 from, float scale, float angle) {
  const eng::Vec2 v = node.anchorPointInPoints() - from;
  // The node's own transform as it will be: scale and rotation (clockwise degrees), no skew.
  const float rad = -angle * 3.14159265358979f / 180.f;
  // For a 40 x 60 node anchored at its centre, the vector from the bottom centre is (0, 30).
  // Turned 90 degrees clockwise at scale 0.5 it becomes (15, 0): the anchor lies 15 to the right
  // of the resting point.
  const float cr = std::cos(rad), sr = std::sin(rad);
  return {scale * (cr * v.x - sr * v.y), scale * (sr * v.x + cr * v.y)};
}
}  // namespace

eng::Vec2 anchorOffsetAt(const eng::Node& node, float scale, float angle) {
  return offsetAt(node, {node.contentSize().width * 0.5f, 0}, scale, angle);
}

eng::Vec2 centreOffsetAt(const eng::Node& node, float scale, float angle) {
  const eng::Size size = node.contentSize();
  return offsetAt(node, {size.width * 0.5f, size.height * 0.5f}, scale, angle);
}

void placeOnTop(zk::StaticNode& holder, zk::SceneObject* item, eng::Vec2 bottom, const PlaceRule& rule) {
  auto* m = dynamic_cast<zk::MovableNode*>(item);
  if (!m) return;
  zk::PlaceOptions o;
  // The rule's size is a factor on the item's own size. Without one, the option stays unset and
  // the measuring below uses the item's size as it is.
  if (rule.size) o.size = *rule.size * item->_size;
  o.high = rule.high;
  o.angle = rule.angle;
  // Measured at the scale and angle the item will have in the holder, not the dragged ones.
  const float scale = o.size.value_or(item->_size), angle = rule.angle.value_or(m->_angle);
  o.pos = bottom + (rule.fromCentre ? centreOffsetAt(*item, scale, angle) : anchorOffsetAt(*item, scale, angle));
  // The depth function gets the resting point and the anchor position, so `o.pos` must be filled
  // in before this call.
  if (rule.z) o.z = rule.z(bottom, *o.pos);
  m->placeNode(&holder, o);
}

void seatRole(zk::StaticNode& holder, zk::RoleNode* role, eng::Vec2 seatPoint, const PlaceRule& rule) {
  if (!role) return;
  // The returned height is taken off the seat point, so the call must come first: a seat point at
  // y 130 and a return of 100 put the role's bottom at 30.
  const float seat = role->sitAction();
  placeOnTop(holder, role, {seatPoint.x, seatPoint.y - seat}, rule);
}

// Passes a node to another object and records that in the drag system. Without the record, two
// objects handing a node to each other would call back and forth without end.
zk::DropAnswer handOver(zk::StaticNode& target, zk::SceneObject* node) {
  auto* m = dynamic_cast<zk::MovableNode*>(node);
  if (!m) return zk::DropAnswer::Refused;
  if (auto* layer = zk::OrviTool.mainLayer()) {
    zk::DragSystem& drag = layer->drag();
    // It came back to an object that had it already in this release: the chain ends here.
    if (drag.wasOffered(m, &target)) {
      drag.dropToFloor(m, node->dropPoint());
      return zk::DropAnswer::Taken;
    }
    // Noted before the target is asked, because the target may hand the node on from inside its
    // own judging.
    drag.noteOffered(m, &target);
  }
  return target.staticJudgeNode(node);
}

eng::Vec2 dropPointIn(const eng::Node& object, const zk::SceneObject& node) {
  return object.convertToNodeSpace(node.dropPoint());
}

// --- the judge -----------------------------------------------------------------------------

eng::Rect measuredBox(Measure measure, const zk::SceneObject& node) {
  switch (measure) {
    case Measure::World: return node.worldBoundingBox();
    case Measure::WithChildren: return node.boundingBoxWithChildren();
    case Measure::Interactive: break;
  }
  return node.getInteractiveBox();
}

// With a null node only the holder, the node and the width are filled in. `p` is the bottom middle
// of the box the surface chose, while `whole` includes the children whichever box that was.
Drop measure(zk::StaticNode& holder, const Surface& surface, zk::SceneObject* node) {
  Drop d{holder, node};
  d.width = holder.contentSize().width;
  if (!node) return d;
  const eng::Rect box = measuredBox(surface.measure, *node);
  d.w = box.size.width;
  d.h = box.size.height;
  d.p = holder.convertToNodeSpace({box.midX(), box.minY()});
  d.whole = node->boundingBoxWithChildren().size;
  return d;
}

// The tests run in order: the `only` list, the `never` list, size, then `accepts`. A category on
// both lists is refused, and `anySize` lifts the size limit but not the other tests. With a
// maxWidth of 60, an item exactly 60 wide fits unless `below` is set.
bool takes(const Surface& surface, const Drop& drop) {
  zk::SceneObject* node = drop.node;
  if (!node || !node->isItem() || !dynamic_cast<zk::MovableNode*>(node)) return false;
  const Limits& l = surface.limits;
  if (!l.only.empty() && !contains(l.only, node->_categoryName)) return false;
  if (contains(l.never, node->_categoryName)) return false;
  if (!contains(l.anySize, node->_categoryName)) {
    const bool fits = l.below ? drop.w < l.maxWidth && drop.h < l.maxHeight : drop.w <= l.maxWidth && drop.h <= l.maxHeight;
    if (!fits) return false;
  }
  return !surface.accepts || surface.accepts(drop);
}

namespace {
bool serves(const Top& top, const Drop& drop) { return drop.p.x < top.untilX && (!top.serves || top.serves(drop)); }
// The first top that serves the drop wins, so list order matters. With tops ending at untilX 80
// and 200 and no further test, x 79 goes to the first and x 80 to the second.
const Top* topFor(const Surface& surface, const Drop& drop) {
  for (const Top& top : surface.tops)
    if (serves(top, drop)) return &top;
  return nullptr;
}
}  // namespace

std::optional<eng::Vec2> pointOnTop(const Surface& surface, const Drop& drop) {
  const Top* top = topFor(surface, drop);
  return top ? pointOn(*top, drop) : std::nullopt;
}

// Clamps the drop point to the top's rectangle, narrowed by half the item's width at both sides.
// With left 20, right 0 counted from a holder width of 300 and an item 80 wide, x runs from 60 to
// 260. A bound that is not set leaves its side open.
std::optional<eng::Vec2> pointOn(const Top& top, const Drop& drop) {
  eng::Vec2 p = drop.p;
  const Rect& r = top.rect;
  std::optional<float> minX, maxX, maxY = r.top;
  if (r.left) minX = *r.left + drop.w / 2;
  if (r.right) maxX = (r.rightFromWidth ? drop.width - *r.right : *r.right) - drop.w / 2;
  if (maxY && r.topLessHalfHeight) *maxY -= drop.h / 2;
  zk::Tool.limitNodePos(p, minX, maxX, r.bottom, maxY);
  // The polygon is tested with the clamped point and may shift x once more. No point comes back
  // when both bottom corners are outside it.
  if (!top.poly.empty() && !judgeInside(top.poly, drop.w, p)) return std::nullopt;
  return p;
}

zk::DropAnswer applyRest(zk::StaticNode& holder, const Surface& surface, const Drop& drop, const Rest& rest) {
  zk::SceneObject* node = drop.node;
  if (!node) return zk::DropAnswer::Refused;
  switch (rest.way) {
    case Rest::Way::Floor:
      // Called on the holder, so a subclass's own placeFloor and its floor rule apply.
      holder.placeFloor(node, rest.disy, rest.behind);
      return zk::DropAnswer::Taken;
    case Rest::Way::Redrop:
      placeFixPos(holder, node, fixHeightOf(surface, surface.fixHeight));
      return zk::DropAnswer::Taken;
    case Rest::Way::OwnFloor:
      if (auto* m = dynamic_cast<zk::MovableNode*>(node)) m->placeFloor();
      return zk::DropAnswer::Taken;
    case Rest::Way::Refuse:
      // A refused node stays where it is; this gives it back its own size if the rule asks for it.
      if (rest.resetScale) node->setScale(node->_size);
      return zk::DropAnswer::Refused;
    case Rest::Way::Parent: {
      auto* parentHolder = dynamic_cast<zk::StaticNode*>(holder.parentObject());
      if (!parentHolder) return zk::DropAnswer::Refused;  // hung on nothing that could answer
      // The parent's answer becomes this object's answer, including a refusal.
      return parentHolder->staticJudgeNode(node);
    }
    case Rest::Way::ParentFloor: {
      // Holders that are not a SurfaceNode have no flag of their own and share this one, so a
      // missing parent is reported once for all of them together.
      static bool unused = false;
      auto* self = dynamic_cast<SurfaceNode*>(&holder);
      zk::StaticNode* counter = parentHolder(holder, self ? self->_parentReported : unused, "its floor placement");
      (counter ? *counter : holder).placeFloor(node);
      return zk::DropAnswer::Taken;
    }
  }
  return zk::DropAnswer::Refused;
}

zk::DropAnswer judge(zk::StaticNode& holder, const Surface& surface, zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const Drop drop = measure(holder, surface, node);
  // A drop that does not count is refused at once: neither a top nor the rest rule sees it.
  if (surface.counts && !surface.counts(drop)) return zk::DropAnswer::Refused;
  if (const Top* top = takes(surface, drop) ? topFor(surface, drop) : nullptr) {
    // When the chosen top gives no point, no other top is tried and the drop goes on to the rest
    // rule.
    if (auto p = pointOn(*top, drop)) {
      PlaceRule rule = surface.place;
      // A top's own depth function replaces the surface's; the other placement rules stay shared.
      if (top->z) rule.z = top->z;
      placeOnTop(holder, node, *p, rule);
      return zk::DropAnswer::Taken;
    }
  }
  // Characters arrive here too, as takes() accepts items only. A restFor function, when set,
  // decides instead of the fixed rule.
  return applyRest(holder, surface, drop, surface.restFor ? surface.restFor(drop) : surface.rest);
}

// Counts direct children only; an item standing on another item is not included.
int itemCount(const eng::Node& holder) {
  int n = 0;
  for (auto& c : holder.children())
    if (auto* o = zk::nodeCast<zk::SceneObject>(c.get()); o && o->isItem()) ++n;
  return n;
}

std::vector<zk::RoleNode*> rolesIn(const eng::Node& holder) {
  std::vector<zk::RoleNode*> out;
  for (auto& c : holder.children())
    if (auto* r = zk::nodeCast<zk::RoleNode>(c.get())) out.push_back(r);
  return out;
}

// Returns null when the object above is missing or is no StaticNode, and the caller must then use
// its own placement. The caller keeps `reported`, so repeated drops do not repeat the error.
zk::StaticNode* parentHolder(const zk::StaticNode& holder, bool& reported, const char* what) {
  auto* p = dynamic_cast<zk::StaticNode*>(holder.parentObject());
  if (!p && !reported) {
    reported = true;
    eng::engine().reportError(holder.kind() + " " + holder._name + ": no object above it for " + what + "; its own used");
  }
  return p;
}

// --- SurfaceNode ---------------------------------------------------------------------------

SurfaceNode::SurfaceNode(zk::EntryPtr info, Surface surface) : StaticNode(std::move(info)), _surface(std::move(surface)) {
  // Copied once from the surface here; a later change to offersRoles would not reach it.
  _canPlaceRole = _surface.offersRoles;
}

void SurfaceNode::placeFloor(zk::SceneObject* node, float disy, bool behind) {
  surface::placeFloor(*this, node, disy, behind, _surface.floor);
}

void SurfaceNode::placeFixPos(zk::SceneObject* node, std::optional<float> disy) {
  // A height passed in is scaled by the same rule as the surface's own fixHeight, so callers give
  // it unscaled.
  surface::placeFixPos(*this, node, fixHeightOf(_surface, disy.value_or(_surface.fixHeight)));
}

bool SurfaceNode::judgeInside(zk::SceneObject* node, eng::Vec2& judgePos) const {
  // The judgeInside and dirOffset members look at the first top's polygon alone. With no tops,
  // this one answers false and dirOffset returns the centre unchanged.
  if (!node || _surface.tops.empty()) return false;
  return surface::judgeInside(_surface.tops.front().poly, measuredBox(_surface.measure, *node).size.width, judgePos);
}

eng::Vec2 SurfaceNode::dirOffset(int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos) const {
  if (_surface.tops.empty()) return centerPos;
  return surface::dirOffset(_surface.tops.front().poly, dir, centerPos, leftPos, rightPos);
}

zk::Json SurfaceNode::sceneState() const { return {{"items", itemCount(*this)}}; }

}  // namespace lavira::surface
