// S_desk2: the small counter: two cupboards and the oven on it. What is dropped on it is set on the floor in front.
#pragma once

#include "app/lavira/node/Counter.h"

namespace lavira {

class S_desk2 : public Counter {
 public:
  static constexpr const char* TAG = "S_desk2";
  static constexpr const char* kPicture = "floor1/static/desk/2/1.png";
  explicit S_desk2(zk::EntryPtr info) : Counter(std::move(info), "s_desk2", kPicture) {}
};

}  // namespace lavira
