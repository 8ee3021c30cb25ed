// What a scripted session asks of the running house: whether it takes touches yet, and the
// world points of a command's ends. A selector resolves to a point where a real finger reaches
// the object it names: on the screen, claimed by the floor's touch handling (not by the
// character bar, a popup or a button above it) and picked by the drag system's own hit test as
// that very object. The floor scrolls, within its bounds, to bring the ends on the screen
// together. docs/scripts.md.
#pragma once

#include <string>
#include <vector>

#include "program/session.h"
#include "zk/scene_object.h"

namespace lavira {

// True once the running house takes touches: its main layer listens, no floor change or
// popup holds the touch lock, and no cover lies over the screen.
bool houseTakesTouches();

// Session::Resolver for the running house.
std::string resolveTouchEnds(std::vector<TouchEnd>& ends, bool mayScroll);

// The objects of the running floor in the order selectors count them: those built from the
// floor's list in build order, then those made in play (characters from the bar, things handed
// down the chute) in tree order. Only objects that are in the house now.
std::vector<zk::SceneObject*> houseObjects();
// The kind an object is selected by: its entry's kind ("S_tv", "D_toy", "R_child").
std::string kindOf(const zk::SceneObject& o);

}  // namespace lavira
