// The house scene "lavira": opened by name through the scene manager with the table
//   nowIndex (floor, 1 when absent), arriveFloor, nowBgPoint, isFadeWhite, isFloorMove, isMulChange.
// It builds the main layer as its direct child and the button layer above it, and hands the
// transition hooks to the main layer and then to every fixed object of the floor.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/lavira/layer/MainLayer.h"
#include "zk/scene_manager.h"

namespace lavira {

class ButtonLayer;

class LaviraScene : public zk::Scene {
 public:
  using Ptr = std::shared_ptr<LaviraScene>;
  static constexpr const char* kName = Main::kSceneName;  // "lavira"
  static constexpr int kButtonLayerZ = 100;

  // Reads the table (bad values are reported and defaulted) and sets the host's scroll scale.
  explicit LaviraScene(const nlohmann::json& params);
  // The scene with its main layer rendered and its button layer.
  static Ptr create(const nlohmann::json& params);

  int _nowIndex = 1;
  bool _arriveFloor = false;  // opened by a floor change (handed to the main layer)
  std::string _preScene;      // the scene that ran before ("lavira" after a floor change)
  std::optional<eng::Vec2> _nowBgPoint;  // the scroll root's x when the last floor was left
  bool _isFadeWhite = false, _isFloorMove = false, _isMulChange = false;

  Main* getMainLayer() const;
  ButtonLayer* getButtonLayer() const;

  // Each acts once, however often it is called.
  void onEnterTransitionFinish() override;
  void onExitTransitionStart() override;
  void overHandle() override;

 private:
  void build();
  std::weak_ptr<Main> main_;
  std::weak_ptr<ButtonLayer> buttons_;
  bool entered_ = false, exited_ = false, ended_ = false;
};

}  // namespace lavira
