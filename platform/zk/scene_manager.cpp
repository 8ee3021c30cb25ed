/*
 * Opens scenes by name and keeps the log of what was opened. A call to open runs the old scene's
 * leaving hooks, then the factory, then hands the new scene to the engine and sets the timer that
 * later marks it as entered. The history gains a name only once its scene runs, so failed openings
 * leave no trace there.
 */
#include "zk/scene_manager.h"

namespace zk {

Scene::Scene(std::string name) { setName(std::move(name)); }

SceneManager& scenes() {
  static SceneManager instance;
  return instance;
}

Scene* SceneManager::running() const { return dynamic_cast<Scene*>(eng::engine().runningScene().get()); }

Scene::Ptr SceneManager::open(const std::string& name, const nlohmann::json& params) {
  auto& eng = eng::engine();
  if (opening_) {
    eng.reportError("scenes: \"" + name + "\" opened while another scene is being opened; ignored");
    return nullptr;
  }
  const Factory* found = factories_.find(name);
  if (!found) {
    eng.reportError("scenes: no scene named \"" + name + "\"");
    return nullptr;
  }
  nlohmann::json table = params.is_object() ? params : nlohmann::json::object();
  if (!params.is_null() && !params.is_object())
    eng.reportError("scenes: the parameters of \"" + name + "\" are not a table; opened without them");

  // Leaving hooks and factories run while this is set, so an open call made from one of them is
  // reported and gets null. The guard object below clears the flag on each way out.
  opening_ = true;
  struct ClearOnReturn {
    bool& flag;
    ~ClearOnReturn() { flag = false; }
  } clearOnReturn{opening_};
  // The leaving scene writes its state first: the new one is built from what it wrote.
  if (auto old = std::dynamic_pointer_cast<Scene>(eng.runningScene())) {
    eng.guard([&] { old->onExitTransitionStart(); });
    eng.guard([&] { old->overHandle(); });
  }

  Scene::Ptr scene;
  Factory factory = *found;  // the factory may register further scenes
  eng.guard([&] { scene = factory(table); });
  if (!scene) {
    eng.reportError("scenes: the scene \"" + name + "\" could not be made");
    return nullptr;
  }
  if (scene->name().empty()) scene->setName(name);
  scene->params_ = std::move(table);
  // Drops the timer of the scene being replaced. The new timer holds its scene weakly, so waiting
  // for the transition does not keep a discarded scene alive.
  transition_.cancel();
  eng.runScene(scene);
  history_.push_back(name);
  std::weak_ptr<Scene> weak = scene;
  transition_ = eng.schedule(kTransitionSeconds, [weak] {
    auto s = weak.lock();
    if (!s || eng::engine().runningScene() != s) return;
    s->entered_ = true;
    s->onEnterTransitionFinish();
  });
  return scene;
}

void SceneManager::reset() {
  transition_.cancel();
  history_.clear();
}

}  // namespace zk
