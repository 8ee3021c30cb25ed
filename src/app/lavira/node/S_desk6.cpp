/*
 * Gives SurfaceNode a dining top to judge drops against, after one case of its own: a character
 * over a chair drawn behind the table goes to that chair. The outline is added in onRender to the
 * top entry that diningTop made, so that entry must exist by then.
 */
#include "app/lavira/node/S_desk6.h"

#include "app/lavira/node/S_chair1.h"

namespace lavira {

namespace {
surface::Surface diningTop() {
  surface::Surface s;
  s.tops = {{.rect = {.bottom = S_desk6::kMinItemY}}};  // raised to 140, then fitted
  s.offersRoles = true;  // to be re-dropped in front
  s.floor = {.alwaysFreePoint = true};
  s.fixHeight = S_desk6::kFixHeight;
  s.restFor = [](const surface::Drop& d) {
    // Both comparisons are strict: x 104 or 465 goes to the floor, while 105 and 464 are still
    // dropped again.
    return d.p.x > S_desk6::kRightEnd || d.p.x < S_desk6::kLeftEnd ? surface::Rest::floor() : surface::Rest::redrop();
  };
  return s;
}
}  // namespace

S_desk6::S_desk6(zk::EntryPtr info) : SurfaceNode(std::move(info), diningTop()) {
  _categoryName = "s_desk6";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_desk6::onRender() {
  SurfaceNode::onRender();
  _surface.tops.front().poly = {{398, 142}, {460, 183}, {464, 237}, {399, 282}, {282, 301},
                                {184, 285}, {114, 247}, {101, 195}, {176, 141}, {283, 122}};
}

zk::DropAnswer S_desk6::staticJudgeNode(zk::SceneObject* node) {
  if (node && node->isRole()) {
    const eng::Vec2 p = node->dropPoint();
    for (auto& c : children()) {
      auto* chair = dynamic_cast<S_chair1*>(c.get());
      // The first matching chair decides, and its answer is returned without trying the table top.
      if (chair && c->localZOrder() < 0 && chair->getInteractiveBox().contains(p)) {
        return surface::handOver(*chair, node);
      }
    }
  }
  return SurfaceNode::staticJudgeNode(node);
}

ZK_REGISTER_KIND(S_desk6);

}  // namespace lavira
