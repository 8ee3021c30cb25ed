/*
 * Builds the bathroom mirror and draws a character's picture into it. loadOther adds the glass and
 * highlight, then the clip, then the texture inside the clip; that order matters because
 * loadScreenShow returns early without a clip. createCharacterHead later replaces the texture and
 * renders the main layer's character into the new one.
 */
#include "app/lavira/node/S_mirror.h"

#include "app/lavira/layer/MainLayer.h"
#include "engine/sprite.h"
#include "zk/role_node.h"

namespace lavira {

void addMirrorPicture(eng::Node* to, const char* path, eng::Vec2 at, int z, int opacity) {
  auto s = eng::Sprite::create(path);
  s->setPosition(at);
  s->setOpacity(opacity);
  to->addChild(s, z);
}

MirrorBase::MirrorBase(zk::EntryPtr info, const Glass& glass) : StaticNode(std::move(info)), glass_(glass) {
  _ignoreDetect = true;
}

void MirrorBase::loadClip() {
  auto stencil = eng::Sprite::create(glass_.stencil);
  stencil->setAnchorPoint({0, 0});
  stencil->setPosition(glass_.stencilAt);
  _clip = eng::ClippingNode::create(stencil);
  _clip->setAlphaThreshold(0).setInverted(false);
  addChild(_clip, 0);
}

void MirrorBase::loadScreenShow() {
  if (!_clip) return;
  // At most one texture hangs in the clip: the earlier one is taken off before its replacement is
  // made, and _hasSnapshot is cleared because the new one holds no picture yet.
  if (_renderTexture) _renderTexture->removeFromParent();
  _renderTexture = eng::RenderTexture::create(glass_.width, glass_.height);
  _renderTexture->setPosition(glass_.textureAt);
  _renderTexture->setScale(glass_.textureScale);
  _clip->addChild(_renderTexture, glass_.textureZ);
  _hasSnapshot = false;
}

// 205 x 1.4 by 185 x 1.3 in whole pixels.
S_mirror::S_mirror(zk::EntryPtr info)
    : MirrorBase(std::move(info), {kGlass, {19, 16}, 287, 240, {31.3f, 45}, 99, 0.7f}) {
  _categoryName = "s_mirror";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_mirror::loadOther() {
  addMirrorPicture(this, kGlass, {75.2f, 72.4f}, 0);
  addMirrorPicture(this, kLight, {75.2f, 72.4f}, 999, 120);
  loadClip();
  loadScreenShow();
  if (auto* m = Main::current()) m->_showMirror = Main::weakOf(this);
}

void S_mirror::createCharacterHead(eng::Vec2 pos) {
  auto* m = Main::current();
  auto role = m ? m->_roleNode2.lock() : nullptr;
  if (!role || !_clip) return;
  loadScreenShow();
  role->recovery();
  // The character itself is moved for the drawing, so it is placed at kStandAt before visit and
  // sent to pos only after end.
  role->setPosition(kStandAt);
  _renderTexture->begin();
  _renderTexture->visit(*role);
  _renderTexture->end();
  role->setPosition(pos);
  _hasSnapshot = true;
}

ZK_REGISTER_KIND(S_mirror);

}  // namespace lavira
