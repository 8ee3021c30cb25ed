#include "app/lavira/layer/MainLayer.h"

#include <algorithm>
#include <cmath>

#include "app/lavira/layer/ButtonLayer.h"
#include "app/lavira/prerendered.h"
#include "engine/actions.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "zk/analytics.h"
#include "zk/character_bar.h"
#include "zk/globals.h"
#include "zk/holders.h"
#include "zk/orvi_tool.h"
#include "zk/random.h"
#include "zk/store.h"
#include "zk/tool.h"

namespace lavira {

namespace {

std::string floorEvent(int floor, const char* suffix) {
  return "recordLaviraFloor" + std::to_string(floor) + suffix;
}

// An analytics function is called only when the module offers it.
void callIfOffered(const std::string& name) {
  if (zk::umengOP.has(name)) zk::umengOP.call(name);
}

}  // namespace

Main::Main(const Opening& opening) {
  _nowIndex = opening.nowIndex;
  _preScene = opening.preScene;
  _arriveFloor = opening.arriveFloor;
  _sceneId = kSceneId;
  _noTouch = false;
  _maxFloorNum = 2;
  _minFloorNum = 1;
  _floors.clear();
  _guideAreaNode.clear();
  _soil.clear();
  _randMonoIndex = zk::N.random(1, 2);
  _cakeTb.clear();
  _cakeIndexTb.clear();
  _newCakes.clear();
  nowBgPoint_ = opening.nowBgPoint;
  setName("mainLayer");
}

Main* Main::current() { return zk::nodeCast<Main>(zk::OrviTool.mainLayer()); }

float Main::getDefaultBgX() const {
  // After a floor change the new floor opens where the old one was left.
  float x = nowBgPoint_ ? nowBgPoint_->x : 0;
  return std::clamp(x, std::min(minX, maxX), maxX);
}

void Main::onRender() {
  auto& eng = eng::engine();
  // The white cover, on the scene, over everything but the loading cover.
  if (eng::Node* scene = parent()) {
    auto cover = eng::ColorRect::create({zk::V.w, zk::V.h}, {255, 255, 255, 255});
    cover->setName("whiteCover");
    cover->setAnchorPoint({0.5f, 0.5f});
    cover->setPosition(zk::V.w_2, zk::V.h_2);
    scene->addChild(cover, kCoverZ);
    _mask = cover;
  } else {
    eng.reportError("Main: rendered outside a scene; no white cover");
  }

  // The scroll root.
  const float s = zk::TOLVEN_BG_SCALE2;
  _bg = eng::Node::create();
  _bg->setName("scrollRoot");
  _bg->setScale(s);
  myWidth = std::floor(kFloorWidth * s);
  minX = zk::V.fullSize.width - myWidth;
  maxX = 0;
  minY = 0;
  maxY = 0;
  addChild(_bg, 0);
  _bg->setPosition(getDefaultBgX(), 0);
  zk::OrviTool.init(_bg, this);
  zk::OrviTool.setFloor(_sceneId, _nowIndex);

  makePicturesAhead();
  loadFloor();
  initData();
  loadUI();

  auto slot = _floors.find(_nowIndex);
  if (slot != _floors.end() && slot->second.backdrop) {
    _poly = slot->second.backdrop->getFloorEdgePos();
    _bufferInfo = slot->second.backdrop->getBufferInfo();
  }
  setFloorEdgePos(_poly);

  // The music: the switch defaults to on the first time the house is opened.
  if (!zk::ST.getNumber(kSoundStatusKey)) zk::ST.setNumber(kSoundStatusKey, 2);
  _bgmStatus = int(zk::ST.getNumber(kSoundStatusKey).value_or(2));
  _musicTable = zk::sound.playMultipleMusic({kMusic});
  _nowMusicIndex = 1;
  if (_bgmStatus == 2 && !_musicTable.empty()) zk::sound.voiceFadeTo(_musicTable[0], 1, 0);
}

void Main::makePicturesAhead() {
  auto& assets = eng::assets();
  const std::string here = "floor" + std::to_string(_nowIndex);
  assets.setPictureGroup(here);
  // This floor's pictures before its first frame; on a floor change they are cached already.
  assets.prefetchGroup(here);
  assets.finishPrefetch();
  // The other floor's pre-rendered screens (the change's scroll shows them first) and its
  // pictures, then this floor's screens for the way back, go on on the workers behind the cover
  // and while the child plays.
  auto screensOf = [](int floor) {
    std::vector<std::string> screens;
    for (int j = 1; j <= int(std::ceil(kFloorWidth / kScreenWidth)); ++j) screens.push_back(prerenderedPicture(floor, j));
    return screens;
  };
  for (int i = _minFloorNum; i <= _maxFloorNum; ++i) {
    if (i == _nowIndex) continue;
    assets.prefetch(screensOf(i));
    assets.prefetchGroup("floor" + std::to_string(i));
  }
  assets.prefetch(screensOf(_nowIndex));
}

void Main::loadFloor() {
  for (int i = _minFloorNum; i <= _maxFloorNum; ++i) {
    if (i == _nowIndex) {
      std::shared_ptr<FloorBackdrop> backdrop = makeFloorBackdrop(i);
      if (!backdrop) {
        eng::engine().reportError("Main: floor " + std::to_string(i) + " has no backdrop");
        continue;
      }
      _floors[i].backdrop = backdrop;
      eng::engine().guard([&] { backdrop->loadNodes(); });
    } else {
      // The other floor shows only its pre-rendered pictures, one floor height above or below.
      auto node = eng::Node::create();
      node->setName("floor" + std::to_string(i));
      node->setPosition(0, kFloorHeight * float(i - _nowIndex));
      _bg->addChild(node, kOtherFloorZ);
      _floors[i].node = node;
    }
  }
}

void Main::initData() { zk::savedFloor = _nowIndex; }

// Characters carried from the other floor are attached to their holders as the floor is built.
void Main::loadUI() { zk::buildFloorWithHolders(_bg.get()); }

void Main::gameStart() {
  // The character bar comes with play, not while the floor is still covered.
  zk::CharacterBar::attach(*this);
}

void Main::onEnterTransitionFinish() {
  if (entered_) return;
  entered_ = true;
  auto cover = _mask.lock();
  std::weak_ptr<eng::Node> weak = weak_from_this();
  auto reveal = [weak] {
    auto self = std::dynamic_pointer_cast<Main>(weak.lock());
    if (!self) return;
    callIfOffered(floorEvent(self->_nowIndex, "Begin"));
    self->gameStart();
    self->bindTouch();
    self->revealed_ = true;
  };
  if (!cover || !cover->isRunning()) {
    // No cover to time it by: the layer itself waits.
    eng::engine().schedule(kRevealDelay, reveal, this);
    return;
  }
  cover->line({{"delay", kRevealDelay}, {"fn", reveal}, {"fadeOut", kCoverFadeSeconds}, {"remove"}});
}

void Main::overHandle() { callIfOffered(floorEvent(_nowIndex, "End")); }

void Main::onExitTransitionStart() {
  if (exited_) return;
  exited_ = true;
  zk::sound.stopMultipleMusic(_musicTable);
  // The base's: no more touches on a floor that is being left.
  drag().cancelAll();
  unbindTouch();
}

std::pair<int, int> Main::screensInView() const {
  const float x = _bg ? _bg->position().x : 0;
  const float s = zk::TOLVEN_BG_SCALE2;
  const int first = int(std::floor(-x / kScreenWidth / s)) + 1;
  const int last = int(std::floor((-x + zk::V.w) / kScreenWidth / s)) + 1;
  return {first, last};
}

void Main::loadFalseFloor(bool all) {
  auto [first, last] = screensInView();
  first = std::max(first, 1);
  for (auto& [i, slot] : _floors) {
    if (i == _nowIndex || !slot.node) continue;
    if (!(std::abs(i - _nowIndex) < 2 || all)) continue;
    for (int j = first; j <= last; ++j) {
      const std::string name = "init/" + std::to_string(i) + "_" + std::to_string(j) + ".png";
      if (slot.node->childByName(name)) continue;  // already shown
      auto picture = eng::Sprite::create(prerenderedPicture(i, j));
      picture->setName(name);
      picture->setAnchorPoint({0, 0});
      picture->setPosition(kScreenWidth * float(j - 1), 0);
      slot.node->addChild(picture, 0);
    }
  }
}

void Main::pop(eng::Node* node, double delay, eng::Node* runner) {
  if (!node || !runner) return;
  std::weak_ptr<eng::Node> target = node->weak_from_this();
  auto popNow = [target] {
    if (auto n = target.lock()) n->line({{"scaleBy", 0.15, 1.1}, {"scaleBy", 0.1, 1 / 1.1}});
  };
  if (runner == node) node->line({{"delay", delay}, {"scaleBy", 0.15, 1.1}, {"scaleBy", 0.1, 1 / 1.1}});
  else runner->line({{"delay", delay}, {"fn", popNow}});
}

namespace {
void sparkle(eng::Node* node) {
  zk::soundEffect.playEffect(Main::kChangeSound);
  if (!node) return;
  const eng::Size size = node->contentSize();
  for (const char* effect : {"huanzhuang1", "shicaibianshen"}) {
    if (auto p = zk::Tool.createParticle(effect, node, 500)) {
      p->setScale(0.6f);
      p->setPosition(size.width / 2, size.height / 2);
    }
  }
}
}  // namespace

void Main::hideBackButton() {
  if (auto buttons = buttons_.lock()) buttons->hide();
}

void Main::loadChangeParticle(eng::Node* node) {
  sparkle(node);
  pop(node, 0.25, this);
}

void Main::loadChangeParticleB(eng::Node* one, eng::Node* two) {
  sparkle(one);
  if (two) pop(two, 0.25, two);
}

bool Main::enterNextFloor(int floor, bool arriving, bool several) {
  const float x = _bg ? _bg->position().x : 0;
  zk::Json params = {{"nowIndex", floor},
                     {"arriveFloor", arriving},
                     {"nowBgPoint", {x, 0}},
                     {"isFadeWhite", true},
                     {"isFloorMove", _isFloorMove},
                     {"isMulChange", several}};
  return zk::Tool.enterSceneWithLoading(kSceneName, params);
}

void Main::openGuide() {
  if (selectGuide) selectGuide();
}

PopupClasses& popupClasses() {
  static PopupClasses instance("popup classes");
  return instance;
}

std::shared_ptr<zk::BasePopup> Main::launch(const std::string& className, const zk::Json& params,
                                            const std::function<void()>& beforeEnter,
                                            const std::function<void()>& afterEnter) {
  const PopupMaker* maker = popupClasses().find(className);
  if (!maker) return nullptr;  // the popup's class has not come yet
  std::shared_ptr<zk::BasePopup> popup;
  PopupMaker make = *maker;
  eng::engine().guard([&] { popup = make(*this, params); });
  if (!popup) {
    eng::engine().reportError("Main: the popup " + className + " could not be made");
    return nullptr;
  }
  popup->setAnchorPoint({0, 0});
  addChild(popup, kPopupZ);
  if (beforeEnter) beforeEnter();
  popup->enter();
  if (afterEnter) afterEnter();
  return popup;
}

std::shared_ptr<zk::BasePopup> Main::loadPuzzlesPopup() {
  return launch("PuzzlesPopup", {{"frameName", "floor1/static/popup/puzzles/ui/frame.png"}},
                [] {
                  zk::umengOP.call("recordlvkatur078");
                  zk::umengOP.beginModule("拼图二级");
                },
                nullptr);
}

std::shared_ptr<zk::BasePopup> Main::loadCakePopup(int cakeId, int cakeColorId, const zk::Json& cakeCreamInfoTb,
                                                   const zk::Json& cakeDecInfoTb) {
  return launch("CakePopup",
                {{"frameName", "floor1/static/popup/cake/ui/frame.png"},
                 {"cakeId", cakeId},
                 {"cakeColorId", cakeColorId},
                 {"cakeCreamInfoTb", cakeCreamInfoTb},
                 {"cakeDecInfoTb", cakeDecInfoTb}},
                [] {
                  zk::umengOP.call("recordlvkatur077");
                  zk::umengOP.beginModule("蛋糕二级");
                },
                nullptr);
}

std::shared_ptr<zk::BasePopup> Main::loadMonopolyPopup() {
  return launch("MonopolyPopup", {{"frameName", "floor2/static/popup/monopoly/back.png"}}, nullptr, [] {
    zk::umengOP.call("recordlvkatur079");
    zk::umengOP.beginModule("大富翁二级");
  });
}

std::shared_ptr<zk::BasePopup> Main::loadDrawPopup() {
  return launch("DrawPopup", {{"frameName", "floor1/static/popup/draw/ui/frame.png"}}, nullptr, nullptr);
}

}  // namespace lavira
