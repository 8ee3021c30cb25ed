#include "app/lavira/item/D_cd.h"

#include <string>

#include "zk/static_node.h"

namespace lavira {

D_cd::D_cd(zk::EntryPtr info) : DynamicNode(std::move(info)) {
  _tvStatus = _myInfo ? _myInfo->params.integer("tvStatus", _tag) : _tag;
}

void D_cd::changeType(bool loose) {
  playerLook_ = !loose;
  if (playerLook_) {
    setPicture(kPlayerFolder + std::to_string(_tag) + ".png");
    return;
  }
  // The picture it was built with.
  std::string picture = _imgName;
  if (picture.empty()) {
    std::string folder = _myInfo ? _myInfo->params.text("imgPath") : "";
    picture = (folder.empty() ? std::string(kFolder) : folder) + std::to_string(_tag) + ".png";
  }
  setPicture(picture);
}

ZK_REGISTER_KIND(D_cd);

}  // namespace lavira
