/*
 * Runs a screen as a small state machine over _status, where the highest number for the tag means
 * off. A touch or the drawer's disc enters updateStatus, which settles the new number and then
 * either switches off or has changeScreen build the new picture, start its frames and sound, and
 * fade it in over the old one. The set, glass and power pictures are made once in loadOther and
 * stay, while programme pictures come and go. Screens 1 and 2 register with the main layer, and
 * screen 1 looks up the drawer there to learn which disc is in.
 */
#include "app/lavira/node/S_tv.h"

#include <string>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_tvCabinet_drawer.h"
#include "app/lavira/node/Surface.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/globals.h"

namespace lavira {

namespace {

// One row for each tag. screenPos is the centre of the programme and power pictures, and maxNum is
// both the number of the last status and the off state.
struct Screen {
  eng::Size size;
  const char* set;
  const char* glass;
  int glassOpacity;
  eng::Vec2 screenPos;
  int maxNum;
  const char* powerPrefix;  // null: no power picture
  float powerScale;
};

// Index 0 unused; tags 1 to 3.
const Screen kScreens[] = {
    {},
    {{156, 117}, "floor1/static/adScreen/1.png", "floor1/static/adScreen/2.png", 100, {75.4f, 59.9f}, 5,
     "floor1/static/adScreen/open/1_", 0.772f},
    {{163, 105}, "floor2/static/tv/master.png", "floor2/static/tv/light.png", 120, {81.5f, 52.5f}, 4,
     "floor2/static/tv/open/1_", 1},
    {{200, 143}, "floor1/static/computer/base.png", "floor1/static/computer/mask.png", 100, {81.8f, 95.6f}, 4,
     nullptr, 1},
};

constexpr const char* kClipStencil = "floor2/static/tv/clip.png";
constexpr eng::Vec2 kClipAt{9, 8};
constexpr double kTick = 1.0 / 60;
constexpr float kWrapBelow = -20, kWrapTo = 180;

std::string num(int n) { return std::to_string(n); }

}  // namespace

S_tv::S_tv(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_tv";
  // The tag is put right before it indexes kScreens, and the status is checked after that because
  // its upper limit depends on the tag: 5 for screen 1, 4 for the others.
  if (_tag < 1 || _tag > 3) {
    eng::engine().reportError("S_tv: tag " + num(_tag) + " is not 1, 2 or 3; built as the computer");
    _tag = 3;
  }
  const Screen& s = kScreens[_tag];
  _maxNum = s.maxNum;
  _screenPos = s.screenPos;
  if (_status < 1 || _status > _maxNum) {
    eng::engine().reportError("S_tv: status " + num(_status) + " is outside 1 to " + num(_maxNum) + "; 1 used");
    _status = 1;
  }
}

void S_tv::onRender() {
  StaticNode::onRender();
  setContentSize(kScreens[_tag].size);
}

// On screen 2 this is the clipping node, so whatever is added here is cut to the screen's outline;
// on the others it is the set picture itself. It needs loadOther to have made them.
eng::Node* S_tv::programmeParent() const {
  if (_clip) return _clip.get();
  return _tv.get();
}

void S_tv::loadOther() {
  const Screen& s = kScreens[_tag];
  _tv = eng::Sprite::create(s.set);
  _tv->setPosition(contentSize().width / 2, contentSize().height / 2);
  addChild(_tv, 0);
  if (_tag == 2) {
    auto stencil = eng::Sprite::create(kClipStencil);
    stencil->setAnchorPoint({0, 0});
    stencil->setPosition(kClipAt);
    _clip = eng::ClippingNode::create(stencil);
    _clip->setAlphaThreshold(0).setInverted(false);
    _tv->addChild(_clip, 0);
    auto glass = eng::Sprite::create(s.glass);
    glass->setAnchorPoint({0, 0});
    glass->setPosition(kClipAt);
    glass->setOpacity(s.glassOpacity);
    // The glass lies on top at 10001, the power picture at 10000, the flight at 9997 to 9999 and
    // the programme at 0. New layers have to fit into this order.
    _clip->addChild(glass, 10001);
  } else {
    auto glass = eng::Sprite::create(s.glass);
    glass->setPosition(_screenPos);
    glass->setOpacity(s.glassOpacity);
    _tv->addChild(glass, 10001);
  }
  // Only the still picture is made here; initData starts its frames and sound. It is fully opaque
  // because there is no older picture to fade over.
  if (!isOff()) _tvShow = buildProgramme(_status, 255);
  if (s.powerPrefix) {
    // Frame 1 is the off look and frame 12 the on look, matching where switchOff and powerOn end.
    _powerAni = eng::Sprite::create(s.powerPrefix + num(isOff() ? 1 : kPowerFrames) + ".png");
    _powerAni->setPosition(_screenPos);
    _powerAni->setScale(s.powerScale);
    programmeParent()->addChild(_powerAni, 10000);
  }
}

void S_tv::initData() {
  StaticNode::initData();
  // Characters reach a screen only where the object it stands on would take them.
  if (auto* p = dynamic_cast<zk::StaticNode*>(parent())) _canPlaceRole = p->_canPlaceRole;
  if (_tag == 3 || isOff()) return;
  if (auto show = _tvShow.lock()) startContent(*show, _status);
}

void S_tv::onEnterTransitionFinish() {
  StaticNode::onEnterTransitionFinish();
  if (_tag == 3) return;
  if (auto* m = Main::current()) m->_tv = Main::weakOf(this);
}

eng::Sprite::Ptr S_tv::buildProgramme(int status, int opacity) {
  std::string path;
  switch (_tag) {
    case 1: path = "floor1/static/adScreen/" + num(status) + "/" + num(status) + "_1.png"; break;
    case 2: path = "floor2/static/tv/anim/" + num(status) + "/1.png"; break;
    default: path = "floor1/static/computer/screen/" + num(status) + ".png"; break;
  }
  auto pic = eng::Sprite::create(path);
  pic->setPosition(_screenPos);
  pic->setOpacity(opacity);
  programmeParent()->addChild(pic, 0);
  return pic;
}

// Starts what moves and sounds for a programme. The previous sound and flight are ended first, so
// a programme without its own, such as 1 on screen 1, begins silent. Screen 3 has still pictures
// and nothing to start.
void S_tv::startContent(eng::Sprite& picture, int status) {
  if (_tag == 1) {
    _potSound.stopNow(true);
    const std::string prefix = "floor1/static/adScreen/" + num(status) + "/" + num(status) + "_";
    if (status == 4) {
      picture.cycle({{"imagerange", prefix, 1, 6, 0.12}});
    } else {
      // Frames 1 to 6 are followed by 4 down to 2, so the loop swings back towards frame 1;
      // programme 4 starts again at 1 directly.
      picture.cycle({{"imagerange", prefix, 1, 6, 0.12}, {"imagerange", prefix, 4, 2, 0.12}});
    }
    if (status == 3) _potSound.start("sfx26116021", this, zk::SoundReach::disc(), std::nullopt, true);
    else if (status == 4) _potSound.start("sfx26116019", this, zk::SoundReach::disc(), std::nullopt, true);
  } else if (_tag == 2) {
    _tvSound.stopNow();
    removeFlight();
    const std::string folder = "floor2/static/tv/anim/" + num(status) + "/";
    if (status == 1) {
      picture.cycle({{"image", folder, 20, 0.5}});
      _tvSound.start("sfx26116055", this, zk::SoundReach::screens());
    } else if (status == 2) {
      picture.cycle({{"image", folder, 17, 0.18}});
      _tvSound.start("sfx26116056", this, zk::SoundReach::screens());
    } else if (status == 3) {
      _tvSound.start("sfx26116057", this, zk::SoundReach::screens());
      buildFlight();
    }
  }
}

void S_tv::buildFlight() {
  if (!_clip) return;
  removeFlight();
  auto plane = eng::Sprite::create("floor2/static/tv/anim/3/plane.png");
  plane->setPosition(40, 40);
  _clip->addChild(plane, 9999);
  const eng::Vec2 up{0, 20}, down{0, -20};
  // The two rises and two falls of 20 cancel out, so the plane is back at its start after each
  // round of 8.3 seconds and doesn't creep away.
  plane->cycle({{"moveBy", 1.0, up}, {"delay", 1.15}, {"moveBy", 1.0, down}, {"delay", 1.1},
                {"moveBy", 1.0, up}, {"delay", 1.15}, {"moveBy", 1.0, down}, {"delay", 0.9}});
  _plane = plane;
  auto drift = [this](const char* path, eng::Vec2 at, float scale, int z, float v) {
    auto thing = eng::Sprite::create(path);
    thing->setPosition(at);
    thing->setScale(scale);
    _clip->addChild(thing, z);
    // The step runs on the sprite it moves, so the plain pointer is enough; an owning one would
    // make the sprite keep itself alive.
    eng::Sprite* raw = thing.get();
    thing->cycle({{"delay", kTick}, {"fn", [raw, v] {
                    const float x = raw->position().x - v;
                    // A column moves 0.4 a tick, about 24 a second, and needs some 8.3 seconds for
                    // the 200 from 180 down to -20. Clouds go at half that speed and look farther
                    // away.
                    raw->setPosition(x < kWrapBelow ? kWrapTo : x, raw->position().y);
                  }}});
    _things.push_back(thing);
  };
  for (eng::Vec2 at : {eng::Vec2{20, 95}, {75, 15}, {130, 85}, {185, 5}})
    drift("floor2/static/tv/anim/3/column.png", at, 1, 9999, 0.4f);
  const std::pair<eng::Vec2, float> clouds[] = {{{65, 65}, 0.6f}, {{115, 20}, 1}, {{130, 80}, 0.4f}, {{15, 40}, 0.8f}};
  for (auto& [at, scale] : clouds) drift("floor2/static/tv/anim/3/cloud.png", at, scale, 9997, 0.2f);
}

// Harmless when no flight exists: the pointers are weak, and pieces already gone are skipped.
void S_tv::removeFlight() {
  if (auto p = _plane.lock()) p->removeFromParent();
  _plane.reset();
  for (auto& w : _things)
    if (auto t = w.lock()) t->removeFromParent();
  _things.clear();
}

void S_tv::onTouchBegan2(float x, float y) {
  if (zk::TH.isTouchAlpha(_tv.get(), {x, y})) return;
  updateStatus();
}

std::optional<int> S_tv::discInDrawer() const {
  auto* m = Main::current();
  auto drawer = m ? Main::partner<S_tvCabinet_drawer>(m->_tvCabinetDrawer) : nullptr;
  return drawer ? drawer->_haveCdID : std::nullopt;
}

// Settles the next status. Screen 2 goes 1, 3, 4 (off) and back to 1. On screen 1 a number without
// its disc falls through: from 1 with an empty drawer, 2 becomes 3, then 4, then 5, which is off.
// With disc 3 the same touch stops at 3, and the next one ends at 5.
void S_tv::updateStatus(std::optional<int> forceStatus) {
  if (forceStatus) {
    // 5 is screen 1's off state. A forced programme does not pass through 1, so the power frames
    // have to be started here.
    if (_status == 5) powerOn();
    _status = *forceStatus;
  } else {
    ++_status;
    if (_status == 2) _status = 3;
    if (_status > _maxNum) _status = 1;
  }
  if (_tag == 1) {
    const std::optional<int> d = discInDrawer();
    // Switching on with a disc in the drawer goes straight to the disc's programme, again past the
    // power-on for status 1 below.
    if (_status == 1 && d) {
      powerOn();
      _status = *d;
    }
    if (_status == 3 && d != 3) _status = 4;
    if (_status == 4 && d != 4) _status = 5;
  }
  if (isOff()) {
    switchOff();
    return;
  }
  if (_status == 1) powerOn();
  changeScreen();
}

void S_tv::powerOn() {
  const char* prefix = kScreens[_tag].powerPrefix;
  if (!prefix || !_powerAni) return;
  // Ends a power-off still running, or two animations would set frames on the same picture.
  _powerAct.stop();
  _powerAni->setVisible(true);
  _powerAct = _powerAni->line({{"imagerange", prefix, 1, kPowerFrames, kPowerFrame}});
}

// The new picture starts invisible and the old one is removed only when the fade is complete, so
// the screen shows no gap. Until then _tvShow still names the old picture.
void S_tv::changeScreen() {
  _controlSound.start(kClick, this, zk::SoundReach::screens());
  auto pic = buildProgramme(_status, 0);
  startContent(*pic, _status);
  // The action belongs to the picture, so it holds only a weak pointer to it.
  std::weak_ptr<eng::Sprite> mine = pic;
  pic->line({{"fadeIn", kFade}, {"fn", [this, mine] {
               auto self = mine.lock();
               if (!self) return;
               // Ended while the screen is off: nothing of it may show over the off screen.
               if (isOff()) {
                 self->removeFromParent();
                 return;
               }
               if (auto old = _tvShow.lock(); old && old != self) old->removeFromParent();
               _tvShow = self;
             }}});
}

void S_tv::switchOff() {
  _potSound.stopNow(true);
  _tvSound.stopNow();
  _controlSound.start(kClick, this, zk::SoundReach::screens());
  removeFlight();
  if (const char* prefix = kScreens[_tag].powerPrefix; prefix && _powerAni) {
    _powerAct.stop();
    _powerAni->setVisible(true);
    _powerAct = _powerAni->line({{"imagerange", prefix, kPowerFrames, 1, kPowerFrame}});
    // Screens with power frames leave the programme picture beneath them; the next changeScreen
    // replaces it. Only the computer goes on to fade its picture out.
    return;
  }
  auto show = _tvShow.lock();
  if (!show) return;
  std::weak_ptr<eng::Sprite> gone = show;
  show->line({{"fadeOut", kFade}, {"fn", [this, gone] {
                auto g = gone.lock();
                if (!g) return;
                // Cleared only if it still names this picture, since a newer programme may have
                // taken its place during the fade.
                if (_tvShow.lock() == g) _tvShow.reset();
                g->removeFromParent();
              }}});
}

// Screens 1 and 2 leave the answer to the object they stand on, and characters are refused unless
// that object takes them. The computer handles items dropped right of its left edge and above its
// bottom edge itself; other drops go to the holder too.
zk::DropAnswer S_tv::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  auto* holder = dynamic_cast<zk::StaticNode*>(parent());
  auto parentAnswer = [&] {
    if (!holder || (node->isRole() && !holder->_canPlaceRole)) return zk::DropAnswer::Refused;
    return holder->staticJudgeNode(node);
  };
  if (_tag != 3) return parentAnswer();
  const eng::Vec2 p = surface::dropPointIn(*this, *node);
  if (!(p.x > 0 && p.y > 0) || node->isRole() || !holder) return parentAnswer();
  eng::Vec2 bottom = holder->convertToNodeSpace(node->dropPoint());
  // The item is put on the holder, not on the screen, with its foot 5 to 10 below the computer's
  // own position: at y 100 it lands between 90 and 95.
  bottom.y = _position.y - static_cast<float>(eng::engine().randomInt(5, 10));
  surface::placeOnTop(*holder, node, bottom);
  return zk::DropAnswer::Taken;
}

void S_tv::leave() {
  _tvSound.release();
  _potSound.release();
  _controlSound.release();
}

void S_tv::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  // Written to the entry on leaving, so a screen built from it again starts with this programme.
  if (_myInfo) _myInfo->params.set("status", _status);
  leave();
}

// Only the sounds: the entry may already serve the floor built after this one.
void S_tv::onDestructor() {
  StaticNode::onDestructor();
  leave();
}

ZK_REGISTER_KIND(S_tv);

}  // namespace lavira
