#include "app/lavira/scene/LaviraScene.h"

#include "app/lavira/layer/ButtonLayer.h"
#include "app/lavira/layer/MainLayer.h"
#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/host.h"
#include "zk/layout.h"
#include "zk/orvi_tool.h"
#include "zk/static_node.h"

namespace lavira {

namespace {

const zk::SceneRegistration registration(LaviraScene::kName,
                                         [](const nlohmann::json& params) -> zk::Scene::Ptr {
                                           return LaviraScene::create(params);
                                         });

bool flagOf(const nlohmann::json& params, const char* key) {
  auto it = params.find(key);
  if (it == params.end() || it->is_null()) return false;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  eng::engine().reportError(std::string("lavira: parameter ") + key + " is not a flag; false used");
  return false;
}

}  // namespace

LaviraScene::LaviraScene(const nlohmann::json& params) : zk::Scene(kName) {
  const nlohmann::json p = params.is_object() ? params : nlohmann::json::object();
  if (auto it = p.find("nowIndex"); it != p.end() && !it->is_null()) {
    if (it->is_number() && (it->get<double>() == 1 || it->get<double>() == 2)) _nowIndex = it->get<int>();
    else eng::engine().reportError("lavira: nowIndex " + it->dump() + " is not a floor of the house; floor 1 opened");
  }
  _arriveFloor = flagOf(p, "arriveFloor");
  if (auto it = p.find("nowBgPoint"); it != p.end() && !it->is_null()) {
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
      _nowBgPoint = eng::Vec2{(*it)[0].get<float>(), (*it)[1].get<float>()};
    else eng::engine().reportError("lavira: nowBgPoint " + it->dump() + " is not a point; ignored");
  }
  _isFadeWhite = flagOf(p, "isFadeWhite");
  _isFloorMove = flagOf(p, "isFloorMove");
  _isMulChange = flagOf(p, "isMulChange");
  // The scene being left is still the running one while the new scene is made.
  if (auto* running = zk::scenes().running()) _preScene = running->name();
  // The floor's 744 units fill the screen's height.
  zk::TOLVEN_BG_SCALE2 = zk::V.h / Main::kFloorHeight;
}

LaviraScene::Ptr LaviraScene::create(const nlohmann::json& params) {
  auto scene = std::make_shared<LaviraScene>(params);
  scene->build();
  return scene;
}

void LaviraScene::build() {
  auto main = std::make_shared<Main>(Main::Opening{_nowIndex, _preScene, _nowBgPoint, _arriveFloor});
  addChild(main, 0);
  main_ = main;
  // A failing step is reported; the scene still opens with what was built.
  eng::engine().guard([&] { main->onRender(); });
  auto buttons = ButtonLayer::create();
  addChild(buttons, kButtonLayerZ);
  buttons_ = buttons;
  main->setButtonLayer(buttons);
}

Main* LaviraScene::getMainLayer() const { return main_.lock().get(); }
ButtonLayer* LaviraScene::getButtonLayer() const { return buttons_.lock().get(); }

void LaviraScene::onEnterTransitionFinish() {
  if (entered_) return;
  entered_ = true;
  if (auto* m = getMainLayer()) eng::engine().guard([&] { m->onEnterTransitionFinish(); });
  // Every object in the tree, also those made in play.
  zk::forEachObjectIn(*this, [](zk::SceneObject& o) { o.onEnterTransitionFinish(); });
}

void LaviraScene::onExitTransitionStart() {
  if (exited_) return;
  exited_ = true;
  if (auto* m = getMainLayer()) eng::engine().guard([&] { m->onExitTransitionStart(); });
  zk::forEachObjectIn(*this, [](zk::SceneObject& o) { o.onExitTransitionStart(); });
  // The objects have written their state back: keep the house as the child left it.
  zk::savedFloor = _nowIndex;
  // Written on the save worker: the floor change does not wait for the disk.
  zk::saveRunningListsLater([](bool ok, const std::string& error) {
    if (!ok) eng::engine().reportError("the house could not be saved: " + error);
  });
}

void LaviraScene::overHandle() {
  if (ended_) return;
  ended_ = true;
  if (auto* m = getMainLayer()) eng::engine().guard([&] { m->overHandle(); });
}

}  // namespace lavira
