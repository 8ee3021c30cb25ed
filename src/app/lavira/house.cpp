#include "app/lavira/house.h"

#include "app/lavira/scene/LaviraScene.h"
#include "zk/scene_manager.h"

namespace lavira {

bool openHouse(int floor) {
  return zk::scenes().open(LaviraScene::kName, {{"nowIndex", floor}}) != nullptr;
}

void leaveHouse() {
  auto* scene = dynamic_cast<LaviraScene*>(zk::scenes().running());
  if (!scene) return;
  scene->onExitTransitionStart();
  scene->overHandle();
}

}  // namespace lavira
