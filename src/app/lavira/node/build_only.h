// What the kinds that only build from their entries share: the picture rule and the category.
#pragma once

#include <string>

#include "zk/static_node.h"

namespace lavira {

// A fixed object that shows its picture and does nothing more (base behaviour: no drops).
// Picture (node/Picture.h): `imgName`, else `imgPath` + "1.png", else `folder` + `tag` + ".png".
class BuildOnlyStatic : public zk::StaticNode {
 public:
  BuildOnlyStatic(zk::EntryPtr info, const std::string& category, const std::string& folder);
};

}  // namespace lavira
