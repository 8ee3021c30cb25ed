// S_mirror2: the makeup-table mirror. Its frame picture is its glass and the clip's stencil;
// the texture inside stays empty.
#pragma once

#include "app/lavira/node/S_mirror.h"

namespace lavira {

class S_mirror2 : public MirrorBase {
 public:
  static constexpr const char* kPicture = "floor2/static/desk/makeup/mirror.png";
  static constexpr const char* kReflection = "floor2/static/desk/makeup/reflection.png";

  explicit S_mirror2(zk::EntryPtr info);
  void loadOther() override;
  void initData() override;
  void openScreen() {}
};

}  // namespace lavira
