#include "app/lavira/node/build_only.h"

namespace lavira {

BuildOnlyStatic::BuildOnlyStatic(zk::EntryPtr info, const std::string& category, const std::string& folder)
    : StaticNode(std::move(info)) {
  _categoryName = category;
  if (!_imgName.empty() || !_myInfo) return;
  const std::string imgPath = _myInfo->params.text("imgPath");
  _imgName = imgPath.empty() ? folder + std::to_string(_tag) + ".png" : imgPath + "1.png";
}

}  // namespace lavira
