/*
 * Builds the makeup-table mirror by adding its reflection picture, then MirrorBase's clip and
 * texture. loadClip must precede loadScreenShow, which needs _clip as the texture's parent.
 */
#include "app/lavira/node/S_mirror2.h"

namespace lavira {

// 205 x 1.3 by 185 x 1.3 in whole pixels.
S_mirror2::S_mirror2(zk::EntryPtr info)
    : MirrorBase(std::move(info), {kPicture, {0, 0}, 266, 240, {31.3f, 45}, 0, 0.75f}) {
  _categoryName = "s_mirror2";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_mirror2::loadOther() {
  addMirrorPicture(this, kReflection, {63.6f, 60.5f}, 999, 180);
  loadClip();
  loadScreenShow();
}

void S_mirror2::initData() {
  MirrorBase::initData();
  openScreen();
}

ZK_REGISTER_KIND(S_mirror2);

}  // namespace lavira
