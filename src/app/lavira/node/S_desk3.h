// S_desk3: the base counter: cupboards, drawer, dishwasher and the worktop. What is dropped on it is set on the floor in front.
#pragma once

#include "app/lavira/node/Counter.h"

namespace lavira {

class S_desk3 : public Counter {
 public:
  static constexpr const char* TAG = "S_desk3";
  static constexpr const char* kPicture = "floor1/static/kitchen/desk/1.png";
  explicit S_desk3(zk::EntryPtr info) : Counter(std::move(info), "s_desk3", kPicture) {}
};

}  // namespace lavira
