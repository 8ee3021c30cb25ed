/*
 * Sets up the carpet's picture, playing pieces and glow, and hands the launch to the main layer.
 * The constructor fixes the picture and a default anchor, which an anchor in the entry overrides.
 */
#include "app/lavira/node/S_monopoly.h"

#include "app/lavira/layer/MainLayer.h"

namespace lavira {

S_monopoly::S_monopoly(zk::EntryPtr info) : MiniGameEntry(std::move(info)) {
  checkNumberParam("tag", "1");
  _imgName = kPicture;
  // Standing on its bottom edge, most of the carpet shows above the character bar.
  if (!_myInfo || _myInfo->params.at("anchor").is_null()) _anchor = {0.5f, 0};
}

void S_monopoly::loadOther() {
  for (auto [picture, at] : {std::pair{kPiece1, kPiece1At}, std::pair{kPiece2, kPiece2At}}) {
    auto piece = eng::Sprite::create(picture);
    piece->setPosition(at);
    addChild(piece);
  }
  // The glow is centred and attached at z -1 before lightAct runs.
  _light = eng::Sprite::create(kGlowPicture);
  _light->setName("light");
  _light->setPosition(contentSize().width / 2, contentSize().height / 2);
  addChild(_light, -1);
  lightAct();
}

std::shared_ptr<zk::BasePopup> S_monopoly::launch(Main& layer) { return layer.loadMonopolyPopup(); }

ZK_REGISTER_KIND(S_monopoly);

}  // namespace lavira
