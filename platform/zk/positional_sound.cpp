/*
 * Plays one effect per object and, given a source node, attenuates it by that node's place. Source
 * and listener are both expressed in the scroll root's units, so their distance does not depend on
 * the scale. Later calls act on the handle that start() stored.
 */
#include "zk/positional_sound.h"

#include "engine/node.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"
#include "zk/tool.h"

namespace zk {

SoundReach SoundReach::common() { return {V.w_2 + 200.0, V.w + 400.0}; }
SoundReach SoundReach::screens() { return {V.w_2 + 200.0, V.w + 600.0}; }
SoundReach SoundReach::disc() { return {V.w_2, V.w}; }

eng::Vec2 soundListenerCentre() {
  const eng::Node* root = OrviTool.rootNode();
  if (!root) return {};
  const float scale = TOLVEN_BG_SCALE2 > 0 ? TOLVEN_BG_SCALE2 : 1;
  // A root at x = -600 with V.w_2 = 500 and scale 2 puts the centre at 1100 / 2 = 550.
  return {(-root->position().x + V.w_2) / scale, 0};
}

eng::Vec2 soundSourceOf(const eng::Node* node, bool keepY) {
  if (!node) return {};
  const eng::Node* root = OrviTool.rootNode();
  eng::Vec2 p = node->worldPosition();
  if (root) p = root->convertToNodeSpace(p);
  if (!keepY) p.y = 0;
  return p;
}

SoundHandle PositionalSound::start(const std::string& soundId, const eng::Node* source, SoundReach reach,
                                   std::optional<LoopSection> loop, bool keepY) {
  handle_ = soundEffect.playEffect(soundId);
  if (loop) setLoop(*loop);
  if (source) {
    Tool.setEffect(handle_, soundSourceOf(source, keepY), reach.inner, reach.outer);
    sound.setSoundAreaCenter(soundListenerCentre());
  }
  return handle_;
}

void PositionalSound::setLoop(LoopSection loop) {
  const SoundHandle h = handle_;
  if (!sound.isPlaying(h)) return;
  // The callback keeps its own copy of the handle, so a later start() or forget() cannot point
  // this loop at another effect.
  sound.setTimeCallback(h, loop.at, [h, back = loop.back] { sound.setCurrentTime(h, back); }, false);
}

void PositionalSound::stopNow(bool forgetIt) {
  sound.stopSound(handle_);
  if (forgetIt) forget();
}

void PositionalSound::stopWithTail(double tail) {
  sound.setCurrentTime(handle_, tail);
  // With the loop callback left in place, a tail reaching `at` would jump back again.
  dropLoop();
}

void PositionalSound::release() {
  dropLoop();
  sound.stopSound(handle_);
}

void PositionalSound::dropLoop() {
  if (handle_) sound.voiceCallbackTable.erase(handle_.text());
}

std::optional<double> PositionalSound::position() const {
  if (!sound.isPlaying(handle_)) return std::nullopt;
  return sound.currentTime(handle_);
}

}  // namespace zk
