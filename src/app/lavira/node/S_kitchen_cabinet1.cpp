/*
 * Sets up a cupboard shelf with two zones over the same width, one for low items and one for
 * seasoning.
 */
#include "app/lavira/node/S_kitchen_cabinet1.h"

namespace lavira {

namespace {
surface::Surface shelf() {
  surface::Surface s;
  // A seasoning bottle 40 high passes both tests; one 70 high passes only the second.
  s.tops = {
      {.rect = {.left = 5, .right = 140, .bottom = 5, .top = 25},
       .serves = [](const surface::Drop& d) { return d.whole.height < 55; }},
      // Seasoning stands, however tall, low on the shelf.
      {.rect = {.left = 5, .right = 140, .bottom = 5, .top = 7},
       .serves = [](const surface::Drop& d) { return d.node->_categoryName == "d_seasioning"; }},
  };
  s.rest = surface::Rest::parentFloor();
  return s;
}
}  // namespace

S_kitchen_cabinet1::S_kitchen_cabinet1(zk::EntryPtr info) : Cupboard(std::move(info), shelf(), {kWidth, kHeight}) {
  _categoryName = "S_kitchen_cabinet1";
}

ZK_REGISTER_KIND(S_kitchen_cabinet1);

}  // namespace lavira
