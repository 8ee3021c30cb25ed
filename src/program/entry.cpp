/*
 * Passes the arguments after the program's name to runProgram and returns its status.
 */
#include <string>
#include <vector>

#include "program/app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return lavira::runProgram(args);
}
