/*
 * Picks the bin's folder and picture for its entry, then draws a second picture from the same
 * folder above the bin's contents as its rim.
 */
#include "app/lavira/node/S_dustbin.h"

#include "app/lavira/node/Picture.h"
#include "engine/sprite.h"

namespace lavira {

S_dustbin::S_dustbin(zk::EntryPtr info) : S_baseDustbin(std::move(info)) {
  _categoryName = "s_dustbin";
  _imgPath = picture::folderOf(*this, kDefaultPath);
  // Needs _imgPath, so the folder is set first.
  _imgName = picture::pictureOf(*this, _imgPath);
}

void S_dustbin::onRender() {
  S_baseDustbin::onRender();
  auto rim = eng::Sprite::create(_imgPath + "2.png");
  rim->setAnchorPoint({0.5f, 0});
  rim->setPosition(contentSize().width / 2, 0);
  addChild(rim, 100);
}

ZK_REGISTER_KIND(S_dustbin);

}  // namespace lavira
