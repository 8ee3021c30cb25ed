// The house's main layer, `Main`: covers the screen while the floor is built, makes the scroll
// root, builds the floor's backdrop and every object of its running list, plays the music,
// reveals the floor after the entry transition, and serves the objects: the floor node and
// polygon, the other floor's pre-rendered pictures, the sparkle, the popup launchers and the
// re-entry at another floor. Its named fields are the registry objects find each other by.
// docs/house.md, "Main layer".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zk/layout.h"
#include "zk/main_layer_base.h"
#include "zk/popup.h"
#include "zk/registry.h"
#include "zk/role_node.h"
#include "zk/sound.h"
#include "zk/static_node.h"

namespace lavira {

class ButtonLayer;

// A floor's backdrop object (Floor1, Floor2) as the main layer uses it.
struct BufferScreen {
  eng::Vec2 offset;
  float scaleNum = 1;
  int zorder = 0;
};
class FloorBackdrop {
 public:
  virtual ~FloorBackdrop() = default;
  virtual void loadNodes() = 0;
  virtual std::vector<eng::Vec2> getFloorEdgePos() const = 0;
  virtual std::vector<BufferScreen> getBufferInfo() const = 0;
};
// The backdrop object of floor 1 or 2; null for any other floor.
std::unique_ptr<FloorBackdrop> makeFloorBackdrop(int floor);

class Main : public zk::MultistoreyMainLayer {
 public:
  using Ptr = std::shared_ptr<Main>;

  static constexpr const char* kSceneName = "lavira";  // the scene it belongs to, by name
  static constexpr int kSceneId = 11;
  static constexpr float kFloorHeight = 744;   // floor units between two floors; the screen's height
  static constexpr float kFloorWidth = 5050;   // floor units of scroll
  static constexpr float kScreenWidth = 1024;  // floor units of one pre-rendered picture
  static constexpr int kCoverZ = 9990000;
  static constexpr int kOtherFloorZ = -20000;  // behind every backdrop picture
  static constexpr int kPopupZ = 50;
  static constexpr double kRevealDelay = 0.3;
  static constexpr double kCoverFadeSeconds = 0.2;
  static constexpr const char* kMusic = "music/bgm26107001.mp3";
  static constexpr const char* kSoundStatusKey = "LVR_SOUND_STATUS";
  static constexpr const char* kChangeSound = "sfx26105020";

  // What the scene was opened with and hands the layer it makes.
  struct Opening {
    int nowIndex = 1;
    std::string preScene;
    std::optional<eng::Vec2> nowBgPoint;
    bool arriveFloor = false;
  };
  // The layer is then attached to its scene and rendered.
  explicit Main(const Opening& opening);

  // The main layer of the running house (OrviTool.mainLayer), or null.
  static Main* current();

  // Hooks, run by the scene.
  void onRender();
  void onEnterTransitionFinish();
  void overHandle();
  void onExitTransitionStart();

  // Services.
  // Floor points and items sent to the floor: always the scroll root.
  eng::Node* getFloorNode(eng::Node* node = nullptr, eng::Node* object = nullptr) const override { return _bg.get(); }
  const std::vector<eng::Vec2>& getFloorEdgePos() const override { return _poly; }
  // This floor's pictures made on the asset cache's workers and waited for, then the other
  // floor's pre-rendered screens and pictures queued behind them (docs/assets.md).
  void makePicturesAhead();
  // Adds the other floor's pre-rendered pictures for the screens in view.
  void loadFalseFloor(bool all);
  // The screens in view, counted from 1: first and last.
  std::pair<int, int> screensInView() const;
  // The scene's back button, handed over by the scene once it is made; hideBackButton() hides
  // it for the rest of the scene (a floor change is under way). Nothing before or without one.
  void setButtonLayer(const std::shared_ptr<ButtonLayer>& buttons) { buttons_ = buttons; }
  void hideBackButton();
  void loadChangeParticle(eng::Node* node);
  void loadChangeParticleB(eng::Node* one, eng::Node* two);
  // Re-opens the house at `floor`; false when the scene could not be opened.
  bool enterNextFloor(int floor, bool arriving, bool several);
  void openGuide();

  // Popup launchers: the popup opened (attached at z 50, anchor (0, 0)), or null when its class
  // is not registered or could not be made.
  std::shared_ptr<zk::BasePopup> loadPuzzlesPopup();
  std::shared_ptr<zk::BasePopup> loadCakePopup(int cakeId, int cakeColorId, const zk::Json& cakeCreamInfoTb,
                                               const zk::Json& cakeDecInfoTb);
  std::shared_ptr<zk::BasePopup> loadMonopolyPopup();
  std::shared_ptr<zk::BasePopup> loadDrawPopup();

  // Optional methods, probed before use: empty means not offered.
  std::function<void()> changeMultipleBgm;  // one track only: not offered
  std::function<void()> selectGuide;                 // the house has no guide

  // --- The registry ------------------------------------------------------------------------
  // Set by the main layer.
  std::string _preScene;
  bool _arriveFloor = false;  // the scene's: opened by a floor change (the stairs read it)
  int _maxFloorNum = 2, _minFloorNum = 1;
  struct FloorSlot {
    std::shared_ptr<FloorBackdrop> backdrop;  // the current floor
    eng::Node::Ptr node;                      // another floor: holds its pre-rendered pictures
  };
  std::map<int, FloorSlot> _floors;
  std::vector<std::weak_ptr<eng::Node>> _guideAreaNode;
  std::vector<std::weak_ptr<zk::StaticNode>> _soil;       // soil plots of the floor
  std::vector<std::weak_ptr<zk::SceneObject>> _cakeTb;    // cakes on show, oldest first
  std::vector<int> _cakeIndexTb;                          // their photo numbers
  std::vector<std::weak_ptr<zk::SceneObject>> _newCakes;  // cakes made during this entry
  int _randMonoIndex = 1;
  std::weak_ptr<eng::Node> _mask;  // the white cover, until it has faded
  float myWidth = 0;               // the scroll root's width, main-layer space
  std::vector<eng::Vec2> _poly;
  std::vector<BufferScreen> _bufferInfo;
  int _bgmStatus = 2;  // 1 off, 2 on
  std::vector<zk::SoundHandle> _musicTable;
  int _nowMusicIndex = 1;
  bool _isFloorMove = false;

  // Set by objects (weak: a field never keeps its object alive).
  std::weak_ptr<zk::StaticNode> _bathtub, _fittingRoom, _shower, _stool, _showMirror, _washer, _dryer, _radio;
  std::weak_ptr<zk::StaticNode> _tv, _tvCabinetDrawer, _kitchenSink, _safeBox;  // after the entry transition
  std::weak_ptr<zk::StaticNode> _safeBoxDoor, _toiletDoor, _locker, _groceryRoom, _cakeTray;
  std::weak_ptr<zk::RoleNode> _roleNode1, _roleNode2;

  // A registry field's object when it is alive, still in a house (not taken off the floor) and of
  // type T; else null. Usable while the floor is being built.
  template <class T = zk::StaticNode, class U>
  static std::shared_ptr<T> partner(const std::weak_ptr<U>& field) {
    auto p = field.lock();
    if (!p || !zk::ancestorOf<zk::MultistoreyMainLayer>(p.get())) return nullptr;
    return std::dynamic_pointer_cast<T>(p);
  }
  // What an object stores in a registry field: `layer->_tv = Main::weakOf(this)`.
  template <class T>
  static std::weak_ptr<T> weakOf(T* object) {
    if (!object) return {};
    return std::static_pointer_cast<T>(object->shared_from_this());
  }

  bool revealed() const { return revealed_; }

 protected:
  // The multi-storey base's steps as this house has them.
  float getDefaultBgX() const;
  void loadFloor();
  void initData();
  void loadUI();
  void gameStart();

 private:
  std::shared_ptr<zk::BasePopup> launch(const std::string& className, const zk::Json& params,
                                        const std::function<void()>& beforeEnter,
                                        const std::function<void()>& afterEnter);
  void pop(eng::Node* node, double delay, eng::Node* runner);
  std::optional<eng::Vec2> nowBgPoint_;
  std::weak_ptr<ButtonLayer> buttons_;
  bool entered_ = false;
  bool revealed_ = false;
  bool exited_ = false;
};

// The popup classes the launchers open, by class name ("PuzzlesPopup", "CakePopup",
// "MonopolyPopup", "DrawPopup"). A popup's own file registers its maker; a launcher whose class
// is not registered does nothing.
// Makes a rendered popup (BasePopup::create) from the launcher's parameter table; `layer` is the
// main layer that will hold it. Null when it cannot be made.
using PopupMaker = std::function<std::shared_ptr<zk::BasePopup>(Main& layer, const zk::Json& params)>;

// A class registered twice is reported and the first maker kept (zk/registry.h).
using PopupClasses = zk::Registry<PopupMaker>;
PopupClasses& popupClasses();

// In a popup's .cpp:
//   static const lavira::PopupRegistration reg("CakePopup", [](Main& layer, const zk::Json& p) { ... });
struct PopupRegistration {
  PopupRegistration(const char* name, PopupMaker maker) { popupClasses().add(name, std::move(maker)); }
};

}  // namespace lavira
