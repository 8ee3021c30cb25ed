#include "app/lavira/node/S_normal.h"

#include "engine/engine.h"

namespace lavira {

S_normal::S_normal(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_normal";
  _imgName.clear();
  _anchor = {0.5f, 0};
  if (_myInfo) {
    const zk::Params& p = _myInfo->params;
    if (auto size = p.optPoint("contentSize")) {
      if (size->x >= 0 && size->y >= 0) _contentSize = {size->x, size->y};
      else eng::engine().reportError("S_normal: contentSize must not be negative; (10, 10) used");
    }
    // Only the layout's own entries are walls; code-made areas carry a name ("mask").
    _isWall = _myInfo->node == "S_normal" && !p.has("name") && (_tag == 2 || _tag == 3);
  }
  // The walls stand in front of the objects around them (z 499): taps must reach those objects.
  if (_isWall) _ignoreTouch = true;
}

S_normal::Ptr S_normal::create(const zk::Json& table) {
  zk::Json params = table.is_object() ? table : zk::Json::object();
  if (!params.contains("name")) params["name"] = "mask";
  return std::make_shared<S_normal>(zk::LayoutEntry::make("S_normal", std::move(params)));
}

void S_normal::onRender() {
  StaticNode::onRender();
  setContentSize(_contentSize);
}

zk::DropAnswer S_normal::staticJudgeNode(zk::SceneObject* node) {
  // A wall refuses: the node goes to what stands behind it or onto the walkable floor, whose
  // polygon keeps it off the balcony end and the stairs' side.
  if (!node || !staticJudgeHandler) return zk::DropAnswer::Refused;
  return staticJudgeHandler(node);
}

void S_normal::onTouchBegan2(float x, float y) {
  if (touchHandler) touchHandler(x, y);
}

ZK_REGISTER_KIND(S_normal);

}  // namespace lavira
