// The build step that makes the other floor's pictures for the floor change: each floor is built
// headless from its layout table, as the house opens it, and cut into screens of 1024 floor units,
// written as "<dir>/init/<floor>_<screen>.png" (1024 x 744 pixels, one pixel a floor unit). Every
// picture made on the way (and each floor's preload list, and those screens decoded) is kept in
// "<dir>/pictures/" as the picture cache keeps them, for the program to read from the first run.
#pragma once

#include <string>

namespace lavira {

// Pictures per floor: the floor's 5050 units in screens of 1024.
int prerenderScreens();

// Renders both floors into `dir` (created). The running lists are filled from the layout tables
// and the house is left closed; run it in a program of its own with a throwaway data folder.
// False, with *error, when a picture cannot be written or kept, or a floor cannot be opened.
bool prerenderFloors(const std::string& dir, std::string* error = nullptr);

}  // namespace lavira
