/*
 * Gathers the state of a run into one JSON value and keeps it in a file. stateDump collects the
 * saved lists, the store, the analytics events, the reported errors and the clock, and takes the
 * live part from sceneDump; writeStateDump puts the result on disk. refreshDumpErrors later reads
 * that file back and replaces its errors alone, so the scene stays as it was when the dump was
 * made. The values come from shared globals, so the moment of the call decides what the dump
 * shows.
 */
#include "program/dump.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "com/DataConfigLavira.h"
#include "com/HouseLists.h"
#include "engine/engine.h"
#include "error_handler.h"
#include "program/selectors.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"
#include "zk/popup.h"
#include "zk/role_node.h"
#include "zk/static_node.h"
#include "zk/analytics.h"
#include "zk/layout.h"
#include "zk/store.h"

namespace lavira {

namespace {

// Keeps two decimals, so 12.3456 becomes 12.35. Widening to double first lets the JSON print a
// short number and not a float's long tail.
double rounded(float v) { return std::round(double(v) * 100) / 100; }

// A world rectangle in the scroll root's space, as [x, y, w, h].
nlohmann::json floorBox(const eng::Rect& world, eng::Node& root) {
  // The box starts inside out, so the first corner sets the four bounds. Converting each corner
  // and taking the extremes gives the enclosing box even if the root is turned. With a root at the
  // origin scaled by 2, world x from 100 to 300 gives x 50 and width 100.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (eng::Vec2 corner : {eng::Vec2{world.minX(), world.minY()}, eng::Vec2{world.maxX(), world.minY()},
                           eng::Vec2{world.minX(), world.maxY()}, eng::Vec2{world.maxX(), world.maxY()}}) {
    const eng::Vec2 p = root.convertToNodeSpace(corner);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {rounded(x0), rounded(y0), rounded(x1 - x0), rounded(y1 - y0)};
}

const char* poseName(zk::RoleNode::Pose p) {
  switch (p) {
    case zk::RoleNode::Pose::Stand: return "stand";
    case zk::RoleNode::Pose::Sit: return "sit";
    case zk::RoleNode::Pose::Lie: return "lie";
    case zk::RoleNode::Pose::Sleep: return "sleep";
    case zk::RoleNode::Pose::Walk: return "walk";
    case zk::RoleNode::Pose::Bathe: return "bathe";
  }
  return "stand";
}

// Null stands for a state that is not dumped; sceneDump uses it to pass over such a popup.
const char* phaseName(zk::BasePopup::State s) {
  switch (s) {
    case zk::BasePopup::State::Opening: return "opening";
    case zk::BasePopup::State::Open: return "open";
    case zk::BasePopup::State::Closing: return "closing";
    default: return nullptr;
  }
}

}  // namespace

nlohmann::json sceneDump() {
  auto* layer = zk::OrviTool.mainLayer();
  eng::Node* root = zk::OrviTool.rootNode();
  if (!layer || !root) return nullptr;
  nlohmann::json scene;
  scene["floor"] = zk::OrviTool.floor();
  scene["popup"] = nullptr;
  // Each popup in a named phase overwrites the one before, so with several the last in child order
  // is reported.
  for (auto& c : layer->children())
    if (auto* p = dynamic_cast<zk::BasePopup*>(c.get()); p && phaseName(p->state()))
      scene["popup"] = {{"kind", p->popupKind()}, {"phase", phaseName(p->state())}, {"state", p->popupState()}};

  const std::vector<zk::SceneObject*> objects = houseObjects();
  // A character is named as its selector: the n-th of its body kind.
  std::map<const zk::SceneObject*, std::string> roleNames;
  std::map<std::string, int> perKind;
  // Numbers follow the order of houseObjects, counted apart for each category: two roles of
  // category "a" become role:a@1 and role:a@2. The map is filled before the main loop, because an
  // item may be held by a role that comes later in the list.
  for (auto* o : objects)
    if (o->isRole()) roleNames[o] = "role:" + o->_categoryName + "@" + std::to_string(++perKind[o->_categoryName]);
  // Dragging is tested before the holder, so an object under the finger is reported as "finger"
  // whatever holder it still has. The count test keeps operator[] from adding an empty name for a
  // holder that is not in the list; such a role is named without its number.
  auto parentOf = [&](const zk::SceneObject& o) -> std::string {
    if (auto* m = dynamic_cast<const zk::MovableNode*>(&o); m && m->isDragging()) return "finger";
    const zk::SceneObject* h = o.entryHolder();
    if (!h) return "floor";
    if (h->isRole()) return roleNames.count(h) ? roleNames[h] : "role:" + h->_categoryName;
    return kindOf(*h) + "#" + std::to_string(h->_tag);
  };
  nlohmann::json statics = nlohmann::json::array(), items = nlohmann::json::array(), roles = nlohmann::json::array();
  for (auto* o : objects) {
    const nlohmann::json box = floorBox(o->getInteractiveBox(), *root);
    // The first matching branch takes the object. A StaticNode whose isStatic is false goes on to
    // the later tests, and an object that fits none of them is left out.
    if (auto* st = dynamic_cast<zk::StaticNode*>(o); st && o->isStatic()) {
      statics.push_back({{"kind", kindOf(*o)}, {"tag", o->_tag}, {"box", box}, {"state", st->sceneState()}});
    } else if (auto* role = dynamic_cast<zk::RoleNode*>(o)) {
      roles.push_back({{"kind", kindOf(*o)}, {"box", box}, {"parent", parentOf(*o)}, {"pose", poseName(role->pose())}});
    } else if (o->isItem()) {
      items.push_back({{"kind", kindOf(*o)}, {"tag", o->_tag}, {"box", box}, {"parent", parentOf(*o)}});
    }
  }
  scene["objects"] = std::move(statics);
  scene["items"] = std::move(items);
  scene["roles"] = std::move(roles);
  return scene;
}

nlohmann::json stateDump(std::optional<int> floor) {
  nlohmann::json j;
  // Both branches are spelled as json because the conditional operator needs one common type for a
  // number and null.
  j["floor"] = floor ? nlohmann::json(*floor) : nlohmann::json(nullptr);
  nlohmann::json lists = nlohmann::json::object();
  for (int f : {1, 2}) lists[std::to_string(f)] = zk::LayoutEntry::listToJson(zk::TOLVEN_NOW_UI_CONFIGS.list(kHouseScene, f));
  j["lists"] = std::move(lists);
  // Let go of by design during the run (flushed away, the oldest cake or outfit retired).
  j["removed"] = zk::LayoutEntry::listToJson(zk::OrviTool.removed());
  j["store"] = zk::ST.toJson();
  j["analytics"] = zk::umengOP.eventsJson();
  nlohmann::json puzzles = nlohmann::json::array();
  for (auto& p : PUZZLES_CONFIG) puzzles.push_back(p);
  j["puzzles"] = std::move(puzzles);
  j["errors"] = reportedErrors();
  j["clock"] = eng::engine().now();
  j["scene"] = sceneDump();
  return j;
}

bool writeStateDump(const std::string& path, std::optional<int> floor, std::string* error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    if (error) *error = "cannot open the file";
    return false;
  }
  f << stateDump(floor).dump(2) << "\n";
  // Tested after the output, since a stream remembers an earlier failure.
  if (!f) {
    if (error) *error = "write failed";
    return false;
  }
  return true;
}

bool refreshDumpErrors(const std::string& path, std::string* error) {
  nlohmann::json j;
  {
    // The inner block closes the file before it is opened again for writing. With exceptions
    // turned off, a missing or broken file parses to a discarded value, which the is_object test
    // below turns into an error before anything is overwritten.
    std::ifstream in(path, std::ios::binary);
    j = nlohmann::json::parse(in, nullptr, false);
  }
  if (!j.is_object()) {
    if (error) *error = "the dump written before cannot be read back";
    return false;
  }
  j["errors"] = reportedErrors();
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << j.dump(2) << "\n";
  if (!f) {
    if (error) *error = "write failed";
    return false;
  }
  return true;
}

}  // namespace lavira
