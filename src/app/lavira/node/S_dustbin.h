// S_dustbin: the bathroom's waste bin, its rim drawn over what stands in it.
#pragma once

#include <string>

#include "app/lavira/node/S_baseDustbin.h"

namespace lavira {

class S_dustbin : public S_baseDustbin {
 public:
  static constexpr const char* kDefaultPath = "floor1/static/dustbin/";

  explicit S_dustbin(zk::EntryPtr info);

  std::string _imgPath;  // both tags (the object's _tag) put the rim at the same place

  void onRender() override;
};

}  // namespace lavira
