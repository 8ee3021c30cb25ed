/*
 * Sorts a drop by its drop point into three landing zones, each with its own clamp and depth,
 * between or under the two mask pictures added in loadOther. Landing in the bowl sets `_isFloat`,
 * the flag that bobs() reads; touching the item clears it. On loading, initData works the flag out
 * again from where the children stand, so the bowl's numbers there and in staticJudgeNode have to
 * agree.
 */
#include "app/lavira/node/S_wash_basin.h"

#include "app/lavira/node/S_tap.h"
#include "app/lavira/node/Surface.h"
#include "zk/tool.h"

namespace lavira {

namespace {
WaterLook basinLook() {
  WaterLook l;
  l.streamFolder = "floor2/static/washbasin/tap/";
  l.streamAt = {152, 142};
  l.streamScaleY = 1.8f;
  l.splashFolder = "floor2/static/washbasin/waterflower/";
  l.splashAt = {152, 142};
  l.wavePicture = "floor2/static/washbasin/water.png";
  l.waveAt = {130, 135};
  l.waveZ = {998, 423};
  l.waveX = 0.8f;
  l.fallenX = 0.5f;
  l.fallenFlat = false;
  return l;
}
}  // namespace

S_wash_basin::S_wash_basin(zk::EntryPtr info) : S_baseSink(std::move(info), basinLook()) {
  _categoryName = "s_wash_basin";
  _imgName = kPicture;
}

void S_wash_basin::loadOther() {
  S_baseSink::loadOther();
  auto mask1 = eng::Sprite::create("floor2/static/washbasin/mask1.png");
  mask1->setPosition(110.9f, 72.2f);
  addChild(mask1, 400);
  auto mask2 = eng::Sprite::create("floor2/static/washbasin/mask2.png");
  mask2->setPosition(129.7f, 140.0f);
  addChild(mask2, 999);
  loadWater();
}

void S_wash_basin::initData() {
  S_baseSink::initData();
  // Items left in the bowl bob again.
  for (auto& c : children())
    if (auto* d = zk::nodeCast<zk::DynamicNode>(c.get())) {
      // A bowl drop is put at y 126 with its left edge at 95 or more, so it passes this test; a
      // shelf item ends at x 80 and fails it.
      const eng::Vec2 b = bottomOf(*d);
      if (b.x >= 95 && b.y >= 116) d->_isFloat = true;
    }
}

S_tap* S_wash_basin::tap() const {
  for (auto& c : children())
    if (auto* t = zk::nodeCast<S_tap>(c.get())) return t;
  return nullptr;
}

void S_wash_basin::onTouchBegan2(float x, float y) {
  if (auto* t = tap(); t && t->getInteractiveBox().contains({x, y})) t->onTouchBegan2(x, y);
}

zk::DropAnswer S_wash_basin::staticJudgeNode(zk::SceneObject* node) {
  auto* item = dynamic_cast<zk::MovableNode*>(node);
  if (!item) return zk::DropAnswer::Refused;
  eng::Vec2 p = surface::dropPointIn(*this, *node);
  const eng::Rect box = node->getInteractiveBox();
  const float w = box.size.width;
  if (w > kMaxW || box.size.height > kMaxH || p.y < 0 || node->isRole()) {
    placeFloor(node, 0, true);
    return zk::DropAnswer::Taken;
  }
  int z = 0;
  auto* d = dynamic_cast<zk::DynamicNode*>(node);
  if (p.y > 85 && p.x < 80) {
    zk::Tool.limitNodePos(p, 15 + w / 2, 80 - w / 2, 109, 116);
    z = static_cast<int>(999 - p.y);
  } else if (p.y > 85 && p.x > 80) {
    // An item 60 wide gets x from 125 to 135. Its z is 999 - 126 = 873, over mask1 (400) and under
    // mask2 (999); counter items get 255 to 270, under both.
    zk::Tool.limitNodePos(p, 95 + w / 2, 165 - w / 2);
    p.y = 126;
    z = static_cast<int>(999 - p.y);
    if (d) d->_isFloat = true;
  } else {
    zk::Tool.limitNodePos(p, 35 + w / 2, 185 - w / 2, 30, 45);
    z = static_cast<int>(300 - p.y);
  }
  zk::PlaceOptions o;
  o.pos = p + surface::anchorOffsetAt(*node, item->_size, item->_angle);
  o.z = z;
  o.high = 5;
  item->placeNode(this, o);
  return zk::DropAnswer::Taken;
}

void S_wash_basin::nodeTouchBegan(zk::DynamicNode* node) {
  S_baseSink::nodeTouchBegan(node);
  if (node) node->_isFloat = false;
}

ZK_REGISTER_KIND(S_wash_basin);

}  // namespace lavira
