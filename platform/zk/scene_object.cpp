#include "zk/scene_object.h"

#include <cmath>
#include <vector>

#include "engine/engine.h"

namespace zk {

SceneObject::SceneObject(EntryPtr info) : _myInfo(std::move(info)) { readEntry(); }

void SceneObject::readEntry() {
  if (!_myInfo) return;
  const Params& p = _myInfo->params;
  _position = p.point("position", _position);
  _z = p.integer("z", _z);
  _anchor = p.point("anchor", _anchor);
  _size = static_cast<float>(p.number("size", _size));
  _tag = p.integer("tag", _tag);
  _status = p.integer("status", _status);
  _imgName = p.text("imgName", _imgName);
  _name = p.text("name", _name);
  _ignoreTouch = p.flag("ignoreTouch", _ignoreTouch);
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
void listObjects(eng::Node& n, std::vector<std::weak_ptr<eng::Node>>& out) {
  if (dynamic_cast<SceneObject*>(&n)) out.push_back(n.weak_from_this());
  for (const auto& c : n.children()) listObjects(*c, out);
}
}  // namespace

void forEachObjectIn(eng::Node& root, const std::function<void(SceneObject&)>& fn) {
  std::vector<std::weak_ptr<eng::Node>> objects;
  listObjects(root, objects);
  for (auto& w : objects) {
    auto n = w.lock();
    auto* o = dynamic_cast<SceneObject*>(n.get());
    if (o && (n.get() == &root || root.isAncestorOf(o))) eng::engine().guard([&] { fn(*o); });
  }
}

}  // namespace zk
