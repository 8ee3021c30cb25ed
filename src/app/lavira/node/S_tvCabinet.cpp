/*
 * Passes a touch on to the drawer registered with the main layer, or does nothing when there is
 * none, and lays a cover picture over the drawer.
 */
#include "app/lavira/node/S_tvCabinet.h"

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_tvCabinet_drawer.h"
#include "app/lavira/node/Surface.h"
#include "engine/sprite.h"

namespace lavira {

S_tvCabinet::S_tvCabinet(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_tvCabinet";
  _imgName = kPicture;
}

void S_tvCabinet::loadOther() {
  // Lies over the drawer's back part (the drawer stands at z 50).
  auto cover = eng::Sprite::create(kCover);
  cover->setPosition(135.3f, 63);
  addChild(cover, 55);
}

void S_tvCabinet::onTouchBegan2(float, float) {
  auto* m = Main::current();
  // The drawer sends its own touches here as well, so touching either one takes this same path.
  if (auto drawer = m ? Main::partner<S_tvCabinet_drawer>(m->_tvCabinetDrawer) : nullptr) drawer->drawerEvent();
}

void S_tvCabinet::placeFloor(zk::SceneObject* node, float disy, bool behind) {
  surface::placeFloor(*this, node, disy, behind);
}

ZK_REGISTER_KIND(S_tvCabinet);

}  // namespace lavira
