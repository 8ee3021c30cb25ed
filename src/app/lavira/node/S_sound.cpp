/*
 * Switches a sound source between 2, on, and 1, resting, and keeps its pulse, notes and moving bar
 * in step with that status. Taps go to openSound or stopSound; stopSoundAction does the actual
 * switching off. The speaker fades the first track of the main layer's table itself, while the
 * music box only asks the layer for another track and follows what comes of it. Without a main
 * layer the visible effects still start, but no music is changed.
 */
#include "app/lavira/node/S_sound.h"

#include <string>

#include "app/lavira/layer/MainLayer.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/sound.h"
#include "zk/store.h"
#include "zk/tool.h"

namespace lavira {

S_sound::S_sound(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_sound";
  _tag = _myInfo ? _myInfo->params.integer("tag", 1) : 1;
  if (_tag != 1 && _tag != 2)
    eng::engine().reportError("S_sound: tag " + std::to_string(_tag) + " is neither 1 nor 2; it works as the music box");
  if (_imgName.empty()) _imgName = kPicture;
  // The switch lives in the stored number; the entry's status only follows it.
  _status = int(zk::ST.getNumber(Main::kSoundStatusKey).value_or(2));
}

void S_sound::onRender() {
  StaticNode::onRender();
  if (zk::IO.exists(kHorn)) {
    auto horn = eng::Sprite::create(kHorn);
    horn->setPosition(contentSize().width / 2, 42.2f);
    addChild(horn, 0);
  }
  if (!isSpeaker()) {
    _bar = eng::Sprite::create(std::string(kBarFrames) + "1.png");
    _bar->setPosition(39.3f, 44.9f);
    _bar->setScale(0.9f);
    _bar->setAnchorPoint({0.5f, 0});
    addChild(_bar, 1);
  }
}

void S_sound::loadOther() {
  if (auto* m = Main::current()) m->_radio = Main::weakOf(this);
}

void S_sound::initData() {
  if (isSpeaker()) {
    if (_status == 2) openSound();
    else stopSound(true);
    return;
  }
  _status = 1;
  // The box ignores the stored number and starts to match the music: at rest during track 2,
  // otherwise on, without asking for another track.
  auto* m = Main::current();
  if (m && m->_nowMusicIndex == 2) stopSoundAction();
  else openSound(true);
}

void S_sound::onTouchBegan2(float, float) {
  if (_status == 1) openSound();
  else stopSound();
}

void S_sound::openSound(bool notChange) {
  // This must come before controlVoice, which raises the volume only when the status is already 2.
  changeStatus(2);
  startBarAction();
  controlVoice(true);
  // A pulse already running is kept, so repeated calls do not stack. Each round stretches the
  // picture wide, then tall, then back to its own size.
  if (!_soundAct.isRunning()) {
    const float s = _size;
    _soundAct = cycle({{"scaleTo", kPulseStep, s * 1.05f, s * 0.95f},
                       {"scaleTo", kPulseStep, s, s * 1.05f},
                       {"scaleTo", kPulseStep, s}});
  }
  if (!notChange)
    if (auto* m = Main::current(); m && m->changeMultipleBgm) m->changeMultipleBgm();
  loadParticle();
}

void S_sound::stopSound(bool noChange) {
  if (isSpeaker()) {
    stopSoundAction();
    return;
  }
  auto* m = Main::current();
  // The box does not switch off by itself: it asks for another track and rests only if the layer
  // is then at track 2. Otherwise it stays on.
  if (!m || !m->changeMultipleBgm || noChange) return;
  m->changeMultipleBgm();
  if (m->_nowMusicIndex == 2) stopSoundAction();
}

void S_sound::stopSoundAction() {
  changeStatus(1);
  stopBarAction();
  controlVoice(false);
  _soundAct.stop();
  // The pulse can be stopped halfway through a step, so the size is put back by hand.
  setScale(_size);
  for (auto& p : _particles)
    if (p) p->stopSystem();
}

void S_sound::controlVoice(bool isOpen) {
  if (!isSpeaker()) return;
  auto* m = Main::current();
  if (!m || m->_musicTable.empty()) return;
  // While _isSing is set the music stays at 0, even with the speaker on.
  const bool up = isOpen && _status == 2 && !_isSing;
  zk::sound.voiceFadeTo(m->_musicTable[0], up ? 1 : 0, kFadeSeconds);
}

void S_sound::changeStatus(int status) {
  _status = status;
  // The box must not write the stored number or _bgmStatus, which belong to the speaker's switch.
  if (isSpeaker()) {
    zk::ST.setNumber(Main::kSoundStatusKey, status);
    if (auto* m = Main::current()) m->_bgmStatus = status;
  }
  if (_myInfo) _myInfo->params.set("status", status);
}

void S_sound::loadParticle() {
  for (size_t i = 0; i < _particles.size(); ++i) {
    if (auto& p = _particles[i]) {
      p->resetSystem();
      continue;
    }
    auto p = eng::ParticleSystem::create(kNotes);
    if (!p) return;  // unknown effect: logged by the engine
    // The first system keeps the picture of the effect; the second and third take note/2.png and
    // note/3.png.
    if (i > 0) {
      eng::ParticleDef def = p->definition();
      def.texture = "particles/note/" + std::to_string(i + 1) + ".png";
      p = eng::ParticleSystem::create(def);
    }
    p->setAutoRemove(false);  // stopped and restarted, never thrown away
    p->setPosition(35, 60);
    addChild(p, 50);
    _particles[i] = p;
  }
}

void S_sound::startBarAction() {
  if (!_bar) return;
  _barAct.stop();
  _barAct = _bar->cycle({{"image", kBarFrames, 6, 1.0 / 13}});
}

void S_sound::stopBarAction() {
  if (!_bar) return;
  _barAct.stop();
  // The cycle may stop on another frame, so the bar returns to its first picture.
  _bar->setPicture(std::string(kBarFrames) + "1.png");
}

zk::Json S_sound::sceneState() const {
  // Stays null without a main layer, with an empty music table or when no volume is known for the
  // track.
  zk::Json music = nullptr;
  if (auto* m = Main::current(); m && !m->_musicTable.empty())
    if (auto v = zk::soundSystem().volume(m->_musicTable[0])) music = *v;
  return {{"status", _status}, {"music", music}};
}

ZK_REGISTER_KIND(S_sound);

}  // namespace lavira
