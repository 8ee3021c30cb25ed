// Freeing what leaves the tree. A replaced scene's tree (Engine::runScene) is buried: freed a
// slice of nodes at a time at the end of each step, parents before their children as its own
// destruction would, so that a floor change does not pay in its own step for the old floor's
// destructors. Nothing runs on a buried tree: it has left the running scene and been cleaned up
// (no actions, timers, callbacks or touches). Engine::flushRemovals() frees all of it at once, and
// so does the next runScene for what is left then: one tree waits at most.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class Node;

inline constexpr size_t kBuriedPerStep = 64;

// What the end of an event or a step frees: every removed node, and of buried trees at most
// `buriedNodes` nodes.
void flushRemovals(size_t buriedNodes);
// Nodes of buried trees still to be freed, not counting the subtrees they hold.
size_t buriedWaiting();

namespace detail {
// A buried node being freed leaves its children to the next slices (Node::~Node).
void buryChildren(const Node* dying, std::vector<std::shared_ptr<Node>>& children);
}  // namespace detail

}  // namespace eng
