#include "app/lavira/node/S_desk7.h"

namespace lavira {

namespace {
surface::Surface coffeeTop() {
  surface::Surface s;
  s.tops = {{}};  // fitted on the drop point as it is
  s.offersRoles = true;  // to be set down in front
  s.rest = surface::Rest::floor(0);
  return s;
}
}  // namespace

S_desk7::S_desk7(zk::EntryPtr info) : SurfaceNode(std::move(info), coffeeTop()) {
  _categoryName = "s_desk7";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_desk7::onRender() {
  SurfaceNode::onRender();
  _surface.tops.front().poly = {{177, 55}, {219, 75}, {224, 111}, {180, 138}, {113, 148},
                                {47, 137}, {8, 115},  {6, 80},    {58, 54},   {115, 47}};
}

ZK_REGISTER_KIND(S_desk7);

}  // namespace lavira
