/*
 * Opens the main layer's drawing popup when launch is called; the constructor only sets the
 * category and a fallback picture.
 */
#include "app/lavira/node/S_drawBorad.h"

#include "app/lavira/layer/MainLayer.h"

namespace lavira {

S_drawBorad::S_drawBorad(zk::EntryPtr info) : MiniGameEntry(std::move(info)) {
  _categoryName = "s_drawBorad";
  if (_imgName.empty()) _imgName = kPicture;
}

std::shared_ptr<zk::BasePopup> S_drawBorad::launch(Main& layer) { return layer.loadDrawPopup(); }

ZK_REGISTER_KIND(S_drawBorad);

}  // namespace lavira
