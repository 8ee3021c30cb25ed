/*
 * Sets the category and picture name at construction, reading from the node because `info` has
 * already been moved.
 */
#include "app/lavira/node/build_only.h"

#include "app/lavira/node/Picture.h"

namespace lavira {

BuildOnlyStatic::BuildOnlyStatic(zk::EntryPtr info, const std::string& category, const std::string& folder)
    : StaticNode(std::move(info)) {
  _categoryName = category;
  _imgName = picture::pictureOf(*this, picture::folderOf(*this), folder);
}

}  // namespace lavira
