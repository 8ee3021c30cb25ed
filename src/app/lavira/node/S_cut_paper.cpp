/*
 * Each tap builds a D_origami entry, has zk::OrviTool load it under the stack's own parent, then
 * saves it. The new item is therefore a sibling of the stack, and its position is in the parent's
 * space. The rotation is read from the entry once, at construction, and applied after the base
 * class has rendered.
 */
#include "app/lavira/node/S_cut_paper.h"

#include "app/lavira/layer/MainLayer.h"
#include "engine/engine.h"
#include "zk/orvi_tool.h"

namespace lavira {

S_cut_paper::S_cut_paper(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _imgName = kPicture;
  _ignoreDetect = true;
  if (_myInfo) _rotateNum = static_cast<float>(_myInfo->params.number("rotateNum", 0));
}

void S_cut_paper::onRender() {
  StaticNode::onRender();
  setRotation(_rotateNum);
}

zk::SceneObject* S_cut_paper::createNewOrigami() {
  // A full house ends the tap before any random number is drawn, so the engine's generator does
  // not advance for an item that is not made.
  if (zk::OrviTool.houseIsFull("origami")) return nullptr;
  auto& e = eng::engine();
  // Drawn in this order from the engine's one generator.
  const int shape = static_cast<int>(e.randomInt(1, kShapes));
  const int colour = static_cast<int>(e.randomInt(1, kColours));
  eng::Vec2 at{static_cast<float>(e.randomInt(kMinX, kMaxX)), static_cast<float>(e.randomInt(kMinY, kMaxY))};
  eng::Node* holder = parent();
  if (!dynamic_cast<zk::SceneObject*>(holder)) {
    // Lying loose on the floor: the origami comes out where the stack is.
    if (!reportedNoHolder_) e.reportError("S_cut_paper: on no holder; the origami is made on the floor at the stack");
    reportedNoHolder_ = true;
    at = position();
  }
  if (!holder) return nullptr;
  auto entry = zk::LayoutEntry::make("D_origami", {{"tag", shape}, {"colorType", colour}, {"position", {at.x, at.y}}});
  auto origami = zk::OrviTool.loadUI(entry, holder);
  if (!origami) return nullptr;
  if (auto* m = Main::current()) m->loadChangeParticleB(origami.get(), origami.get());
  zk::OrviTool.saveData(origami.get());
  zk::OrviTool.updateNodeData(origami.get());
  origami->_ignoreDetect = true;  // nothing is stacked on a fresh one
  return origami.get();
}

ZK_REGISTER_KIND(S_cut_paper);

}  // namespace lavira
