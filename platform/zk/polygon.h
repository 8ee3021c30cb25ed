// Plane geometry on polygons given as point lists (any winding, closed implicitly): the walkable
// floor, table tops, drop areas. Shared by the drag system and the holders' placement rules.
#pragma once

#include <optional>
#include <vector>

#include "engine/math.h"

namespace zk {

using Polygon = std::vector<eng::Vec2>;

// Point-in-polygon: > 0 inside, 0 on an edge (within `tolerance`), < 0 outside. Fewer than
// three points hold nothing.
int pointInPolygon(const Polygon& poly, eng::Vec2 p, float tolerance = 0.5f);
// Closest point of the polygon (inside or on its edge) to p; p itself when inside.
eng::Vec2 clampIntoPolygon(const Polygon& poly, eng::Vec2 p);
// The floor point for something at p: p itself inside the polygon; else straight down (or up)
// onto the polygon at p's x; else the polygon's closest point.
eng::Vec2 floorPointBelow(const Polygon& poly, eng::Vec2 p);

// Distance from p to the segment a-b; its closest point into `closest` when given.
float segmentDistance(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b, eng::Vec2* closest = nullptr);
// Closed segments a-b and c-d meet (a touch at an end point counts).
bool segmentsIntersect(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d);
// Where the lines through a-b and c-d cross; none for parallel lines.
std::optional<eng::Vec2> lineIntersection(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Vec2 d);

}  // namespace zk
