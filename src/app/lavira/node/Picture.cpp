/*
 * Chooses picture paths from an object's entry, falling back step by step.
 */
#include "app/lavira/node/Picture.h"

namespace lavira::picture {

std::string folderOf(const zk::SceneObject& object, const std::string& fallback) {
  return object._myInfo ? object._myInfo->params.text("imgPath", fallback) : fallback;
}

std::string pictureOf(const zk::SceneObject& object, const std::string& folder, const std::string& tagFolder) {
  if (!object._imgName.empty()) return object._imgName;
  // Joined without a separator, so the folder must end in a slash: "a/" gives "a/1.png".
  if (!folder.empty()) return folder + "1.png";
  return tagFolder + std::to_string(object._tag) + ".png";
}

}  // namespace lavira::picture
