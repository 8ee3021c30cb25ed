/*
 * Shows one floor of the house on a plain painted backdrop. makePreviewScene makes the scene the
 * running one and then builds its layer: a scroll root scaled to the screen's height, the
 * backdrop, the floor's objects through zk::OrviTool, and the character bar. Touches are bound
 * later, by a scheduled callback that first tells the static objects that the entry is finished.
 */
#include "program/preview_scene.h"

#include <cmath>

#include "com/HouseLists.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/shapes.h"
#include "zk/character_bar.h"
#include "zk/orvi_tool.h"
#include "zk/static_node.h"

namespace lavira {

namespace {
constexpr float kFloorWidth = 5050, kFloorHeight = 744;
}

PreviewLayer::PreviewLayer(int floor) {
  _nowIndex = floor;
  _sceneId = kHouseScene;
}

void PreviewLayer::build() {
  const eng::Size screen = eng::designSize();
  zk::TOLVEN_BG_SCALE2 = screen.height / kFloorHeight;
  const float s = zk::TOLVEN_BG_SCALE2;
  _bg = eng::Node::create();
  _bg->setName("scrollRoot");
  _bg->setScale(s);
  addChild(_bg, 0);
  const float width = std::floor(kFloorWidth * s);
  // The root may slide between minX and 0. For a design size of 1024 by 768 the scale is 768 /
  // 744, the width is 5212 after rounding down, and minX is -4188.
  minX = screen.width - width;
  maxX = 0;
  // Walls and floor band.
  auto wall = eng::ColorRect::create({kFloorWidth, kFloorHeight}, {236, 226, 206, 255});
  wall->setAnchorPoint({0, 0});
  _bg->addChild(wall, -20000);
  auto band = eng::ColorRect::create({kFloorWidth, 200}, {196, 160, 120, 255});
  band->setAnchorPoint({0, 0});
  _bg->addChild(band, -19999);
  setFloorEdgePos({{0, 0}, {kFloorWidth, 0}, {kFloorWidth, 190}, {0, 190}});

  zk::OrviTool.init(_bg, this);
  zk::OrviTool.setFloor(kHouseScene, _nowIndex);
  zk::OrviTool.buildFloor(_bg.get());
  zk::CharacterBar::attach(*this);
  zk::savedFloor = _nowIndex;

  eng::engine().schedule(0.3, [this] {
    zk::OrviTool.forEachStatic([](zk::StaticNode& n) { n.onEnterTransitionFinish(); });
    bindTouch();
  }, this);
}

std::shared_ptr<eng::Node> makePreviewScene(int floor) {
  auto scene = eng::Node::create();
  scene->setName("lavira");
  auto layer = std::make_shared<PreviewLayer>(floor);
  scene->addChild(layer);
  eng::engine().runScene(scene);
  layer->build();
  return scene;
}

}  // namespace lavira
