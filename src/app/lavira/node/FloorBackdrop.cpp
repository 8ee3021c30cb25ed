/*
 * Turns picture records into sprites under a given parent and runs the falling leaves. Each leaf
 * carries its whole life in its own action list, and startLeafTimer repeats a caller's batch
 * function that is expected to drop them. The functions keep no state between calls.
 */
#include "app/lavira/node/FloorBackdrop.h"

#include <cmath>
#include <string>

#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"

namespace lavira::backdrop {

std::vector<BufferScreen> bufferInfo() {
  return {{{78, -16}, 1, -8000}, {{-95, 7.3f}, 1.01f, -8000}};
}

eng::Sprite::Ptr addPicture(eng::Node& parent, const Picture& picture) {
  auto sprite = eng::Sprite::create(picture.path);
  // Without an anchor the sprite's default is left alone; the position below then refers to
  // whichever anchor is in force.
  if (picture.anchor) sprite->setAnchorPoint(*picture.anchor);
  sprite->setPosition(picture.at);
  sprite->setScale(picture.scale.x, picture.scale.y);
  parent.addChild(sprite, picture.z);
  return sprite;
}

void addPictures(eng::Node& parent, std::span<const Picture> pictures) {
  for (const Picture& p : pictures) addPicture(parent, p);
}

double drawStepTime() { return double(eng::engine().randomInt(10, 12)) / 10.0; }

void dropLeaf(eng::Node& root, eng::Vec2 start, int z, int dxMin) {
  auto& e = eng::engine();
  auto leaf = eng::Sprite::create(kLeafPicture);
  leaf->setOpacity(kLeafStartOpacity);
  leaf->setPosition(start);
  root.addChild(leaf, z);
  // Between 2.0 and 6.0 s. Move, turn and fade share this time, so the leaf becomes invisible just
  // as it stops. The final remove step matters because nobody else holds the leaf, and finished
  // ones would pile up on the root.
  const double fall = double(e.randomInt(20, 60)) / 10.0;
  const eng::Vec2 by{float(e.randomInt(dxMin, 0)), float(e.randomInt(-400, -std::lround(zk::V.h + 200)))};
  const double turn = double(e.randomInt(-180, 180));
  leaf->line({{"fadeTo", kLeafFadeInSeconds, 255},
              {"union", {{"moveBy", fall, by}, {"rotateBy", fall, turn}, {"fadeTo", fall, 0}}},
              {"remove"}});
}

void startLeafTimer(eng::Node& host, std::function<void()> batch) {
  // Must come before the move below, which empties `batch`. The cycle begins with its delay, so
  // without this call the first leaves would be half a second late.
  batch();
  host.cycle({{"delay", kLeafInterval}, {"fn", std::move(batch)}});
}

eng::Node* rootOrReport(const char* who) {
  eng::Node* root = zk::OrviTool.rootNode();
  if (!root) eng::engine().reportError(std::string(who) + ": no scroll root to build on; backdrop skipped");
  return root;
}

}  // namespace lavira::backdrop
