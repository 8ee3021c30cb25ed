#include "app/lavira/node/S_dustbin.h"

#include "engine/sprite.h"

namespace lavira {

S_dustbin::S_dustbin(zk::EntryPtr info) : S_baseDustbin(std::move(info)) {
  _categoryName = "s_dustbin";
  _imgPath = _myInfo->params.text("imgPath", kDefaultPath);
  _tag = _myInfo->params.integer("tag", 1) == 2 ? 2 : 1;
  _imgName = _imgPath + "1.png";
}

void S_dustbin::onRender() {
  S_baseDustbin::onRender();
  // Both tags put the rim at the same place.
  auto rim = eng::Sprite::create(_imgPath + "2.png");
  rim->setAnchorPoint({0.5f, 0});
  rim->setPosition(contentSize().width / 2, 0);
  addChild(rim, 100);
}

ZK_REGISTER_KIND(S_dustbin);

}  // namespace lavira
