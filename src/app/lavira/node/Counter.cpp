#include "app/lavira/node/Counter.h"

namespace lavira {

namespace {
surface::Surface front() {
  surface::Surface s;
  s.offersRoles = true;  // characters too are set down in front
  s.rest = surface::Rest::floor();
  return s;
}
}  // namespace

Counter::Counter(zk::EntryPtr info, const char* category, const char* picture) : SurfaceNode(std::move(info), front()) {
  _categoryName = category;
  if (_imgName.empty()) _imgName = picture;
}

}  // namespace lavira
