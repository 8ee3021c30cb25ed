/*
 * Sets up a cupboard shelf with a single zone limited in height and width.
 */
#include "app/lavira/node/S_kitchen_cabinet2.h"

namespace lavira {

namespace {
surface::Surface shelf() {
  surface::Surface s;
  // Both limits are strict: an item exactly 55 high or 130 wide is not served.
  s.tops = {{.rect = {.left = 5, .right = 140, .bottom = 5, .top = 15},
             .serves = [](const surface::Drop& d) { return d.whole.height < 55 && d.whole.width < 130; }}};
  s.rest = surface::Rest::parentFloor();
  return s;
}
}  // namespace

S_kitchen_cabinet2::S_kitchen_cabinet2(zk::EntryPtr info) : Cupboard(std::move(info), shelf(), {kWidth, kHeight}) {
  _categoryName = "S_kitchen_cabinet2";
  // False when the entry has no such value.
  if (_myInfo) _isOpen = _myInfo->params.flag("isOpen", false);
}

ZK_REGISTER_KIND(S_kitchen_cabinet2);

}  // namespace lavira
