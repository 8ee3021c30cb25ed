// The picture rule of the kinds whose entries name a picture folder (`imgPath`) and a tag.
#pragma once

#include <string>

#include "zk/scene_object.h"

namespace lavira::picture {

// The kind's picture folder: the entry's `imgPath`, else the kind's default (may be empty).
std::string folderOf(const zk::SceneObject& object, const std::string& fallback = "");

// The object's own picture: the entry's `imgName`; else folder + "1.png" when there is a folder;
// else tagFolder + tag + ".png".
std::string pictureOf(const zk::SceneObject& object, const std::string& folder, const std::string& tagFolder = "");

}  // namespace lavira::picture
