// Where the other floor's pre-rendered pictures are (the build step's files, docs/house.md).
#pragma once

#include <string>

namespace lavira {

// The folder the build step writes "init/<floor>_<screen>.png" into: "prerendered/" next to the
// program, unless set (the build tool, tests). Empty when the executable's folder is unknown.
std::string prerenderedDir();
void setPrerenderedDir(const std::string& dir);
// The pictures the same build step made while building the floors, kept as the picture cache
// keeps them (docs/assets.md): "pictures/" in that folder; empty when it is unknown.
std::string shippedPicturesDir();

// The picture to show for screen `screen` (from 1) of floor `floor`: the build step's file when
// it exists, else the name "init/<floor>_<screen>.png" itself (art on the search paths, else a
// placeholder of the manifest's size).
std::string prerenderedPicture(int floor, int screen);
std::string prerenderedName(int floor, int screen);

}  // namespace lavira
