// S_desk1: the counter of that name (not in the layout). What is dropped on it is set on the floor in front.
#pragma once

#include "app/lavira/node/Counter.h"

namespace lavira {

class S_desk1 : public Counter {
 public:
  static constexpr const char* TAG = "S_desk1";
  static constexpr const char* kPicture = "floor1/static/desk/1/1.png";
  explicit S_desk1(zk::EntryPtr info) : Counter(std::move(info), "s_desk1", kPicture) {}
};

}  // namespace lavira
