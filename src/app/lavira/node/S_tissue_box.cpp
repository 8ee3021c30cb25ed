/*
 * Keeps a tissue ready in the box. Building the box adds one if no child is a tissue; a pull goes
 * through drawPaper, whose swelling animation ends in loadNewPaper, and that adds the next tissue
 * and makes it rise. Both ways share addPaper, which gives null when the house has its fill of
 * tissues, and the box then stays empty.
 */
#include "app/lavira/node/S_tissue_box.h"

#include "engine/actions.h"
#include "zk/layout.h"
#include "zk/orvi_tool.h"
#include "zk/tool.h"

namespace lavira {

S_tissue_box::S_tissue_box(zk::EntryPtr info) : S_baseCarton(std::move(info)) {
  _categoryName = "s_tissue_box";
  _ignoreDetect = true;
}

void S_tissue_box::initData() {
  S_baseCarton::initData();
  if (!hasPaper()) addPaper();
}

bool S_tissue_box::hasPaper() const {
  for (auto& c : children())
    if (auto* o = dynamic_cast<const zk::SceneObject*>(c.get()); o && o->_categoryName == "d_paper") return true;
  return false;
}

zk::SceneObject* S_tissue_box::addPaper() {
  if (zk::OrviTool.houseIsFull("tissue")) return nullptr;
  auto entry = zk::LayoutEntry::make("D_paper", {{"tag", 3}, {"position", {kPaperAt.x, kPaperAt.y}}, {"z", -1}});
  auto paper = zk::OrviTool.loadUI(entry, this);
  if (!paper) return nullptr;
  zk::OrviTool.saveData(paper.get());
  paper->setLocalZOrder(-1);
  return paper.get();
}

void S_tissue_box::drawPaper(zk::SceneObject* paper) {
  if (paper) {
    // Its entry keeps the picture, so it shows pulled when the house is built again.
    paper->_imgName = kPulledPicture;
    paper->setPicture(kPulledPicture);
    zk::OrviTool.saveNodeInfo(paper, "imgName", kPulledPicture);
  }
  if (auto puff = zk::Tool.createParticle(kPuff, this, 500)) puff->setPosition(contentSize().width / 2, 0);
  const float s = _size;
  line({{"scaleTo", 0.1, s * 1.2f}, {"scaleTo", 0.1, s}, {"fn", [this] { loadNewPaper(); }}});
}

void S_tissue_box::loadNewPaper() {
  updatePaperNum();
  zk::SceneObject* paper = addPaper();
  if (!paper) return;
  paper->setScale(0.9f);
  paper->setPosition(kPaperAt.x, -3.7f);
  std::weak_ptr<zk::SceneObject> weak = std::static_pointer_cast<zk::SceneObject>(paper->shared_from_this());
  // From y -3.7 the tissue overshoots its rest at -23.5 down to -29.5, swings back to -21.5 and
  // then settles. Its data is updated only after the last move, when it stands at rest, and the
  // weak pointer covers a tissue that is gone by then.
  paper->line({{"easing", "in", eng::A.union_({{"scaleTo", 0.2, 1.1}, {"moveTo", 0.2, eng::Vec2{kPaperAt.x, -29.5f}}}), 2},
               eng::A.union_({{"scaleTo", 0.1, 1.0}, {"moveTo", 0.1, eng::Vec2{kPaperAt.x, -21.5f}}}),
               {"moveTo", 0.1, kPaperAt},
               {"fn", [weak] {
                  if (auto p = weak.lock()) zk::OrviTool.updateNodeData(p.get());
                }}});
}

ZK_REGISTER_KIND(S_tissue_box);

}  // namespace lavira
