/*
 * Draws the flower bed with a front picture over it and offers helpers for its two lists of
 * plants. The lists hold weak pointers, so the bed never keeps a plant alive, and the helpers must
 * allow for expired entries.
 */
#include "app/lavira/node/S_plant_bed.h"

#include <algorithm>

namespace lavira {

S_plant_bed::S_plant_bed(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_plant_bed";
  if (_imgName.empty()) _imgName = kPicture;
  _ignoreTouch = true;
}

void S_plant_bed::onRender() {
  StaticNode::onRender();
  auto front = eng::Sprite::create(kFront);
  front->setPosition(101.8f, 43.8f);
  addChild(front, 999);
}

eng::Rect S_plant_bed::getInteractiveBox() const {
  eng::Rect box = worldBoundingBox();
  // Only the height changes; the origin stays at the bottom, so the box grows upwards.
  box.size.height *= 3;
  return box;
}

size_t S_plant_bed::liveCount(const std::vector<std::weak_ptr<zk::SceneObject>>& list) {
  return size_t(std::count_if(list.begin(), list.end(), [](const auto& w) { return !w.expired(); }));
}

void S_plant_bed::forget(std::vector<std::weak_ptr<zk::SceneObject>>& list, const zk::SceneObject* node) {
  // Expired entries are swept out along with the given node.
  std::erase_if(list, [node](const auto& w) {
    auto p = w.lock();
    return !p || p.get() == node;
  });
}

bool S_plant_bed::holds(const std::vector<std::weak_ptr<zk::SceneObject>>& list, const zk::SceneObject* node) {
  return std::any_of(list.begin(), list.end(), [node](const auto& w) { return w.lock().get() == node; });
}

zk::Json S_plant_bed::sceneState() const { return {{"flowers", liveCount(_plant)}, {"surprises", liveCount(_surprise)}}; }

ZK_REGISTER_KIND(S_plant_bed);

}  // namespace lavira
