#include "zk/scene_object.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.h"

namespace zk {

SceneObject::SceneObject(EntryPtr info) : _myInfo(std::move(info)) { readEntry(); }

void SceneObject::readEntry() {
  if (!_myInfo) return;
  // One walk over the table rather than a lookup by name for each field (every object of a
  // floor's build reads these); a missing or ill-typed value keeps the field's default.
  const Json& params = std::as_const(_myInfo->params).raw();
  if (!params.is_object()) return;
  for (const auto& [name, v] : params.get_ref<const Json::object_t&>()) {
    const std::string_view key = name;  // compared by length first
    if (key == "z") _z = Params::asInteger(v).value_or(_z);
    else if (key == "tag") _tag = Params::asInteger(v).value_or(_tag);
    else if (key == "size") _size = static_cast<float>(Params::asNumber(v).value_or(_size));
    else if (key == "name" && v.is_string()) _name = v.get_ref<const std::string&>();
    else if (key == "anchor") _anchor = Params::asPoint(v).value_or(_anchor);
    else if (key == "status") _status = Params::asInteger(v).value_or(_status);
    else if (key == "imgName" && v.is_string()) _imgName = v.get_ref<const std::string&>();
    else if (key == "position") _position = Params::asPoint(v).value_or(_position);
    else if (key == "ignoreTouch") _ignoreTouch = Params::asFlag(v).value_or(_ignoreTouch);
  }
}

bool SceneObject::showsAt(eng::Vec2 world) const {
  if (!image()) return worldBoundingBox().contains(world);
  return !isTransparentAt(world);
}

SceneObject* SceneObject::parentObject() const { return ancestorOf<SceneObject>(this); }

void SceneObject::updateNodeData() {
  if (!_myInfo) return;
  Params& p = _myInfo->params;
  p.setPoint("position", position());
  p.set("z", localZOrder());
  _position = position();
  _z = localZOrder();
}

namespace {
// Each object with its own pointer, so that the cast is made once (it is what a walk costs).
using Listed = std::pair<std::weak_ptr<eng::Node>, SceneObject*>;
void listObjects(eng::Node& n, std::vector<Listed>& out) {
  if (auto* o = nodeCast<SceneObject>(&n)) out.emplace_back(n.weak_from_this(), o);
  for (const auto& c : n.children()) listObjects(*c, out);
}
}  // namespace

void forEachObjectIn(eng::Node& root, const std::function<void(SceneObject&)>& fn) {
  std::vector<Listed> objects;
  listObjects(root, objects);
  for (auto& listed : objects) {
    auto& [w, o] = listed;
    auto n = w.lock();  // still there: `o` is that very object
    // The lambda takes the pointer itself: clang 14 cannot capture a structured binding.
    SceneObject* object = o;
    if (n && (n.get() == &root || root.isAncestorOf(object))) eng::engine().guard([&] { fn(*object); });
  }
}

}  // namespace zk
