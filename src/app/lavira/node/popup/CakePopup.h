// CakePopup: cake making. The cake in the frame's middle, two upright bars of six options on
// its left (1 shapes, 2 colours) and two on its right (3 cream bags, 4 decorations). Opened by
// the main layer's loadCakePopup with a recipe; closing finishes the cake (Cake::cakeOver).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lavira/node/popup/Cake.h"
#include "app/lavira/node/popup/CakeMove.h"
#include "app/lavira/node/popup/OptionBarPopup.h"

namespace lavira {

class CakePopup : public OptionBarPopup {
 public:
  static constexpr const char* TAG = "CakePopup";
  static constexpr const char* kFrame = "floor1/static/popup/cake/ui/frame.png";
  static constexpr const char* kGrid = "floor1/static/popup/cake/ui/grid1.png";
  static constexpr const char* kGridChosen = CakeItem::kTouchedGrid;
  static constexpr eng::Vec2 kCakeAt{450, 300};
  static constexpr eng::Size kBarSize{108, 552};
  static constexpr float kBarY = 330;
  static constexpr float kBarX[4] = {80, 195, 705, 820};  // bars 1 to 4
  static constexpr int kOptions = 6;
  static constexpr int kBarZ = 50, kCakeZ = 10;

  CakePopup(std::string frameName, CakeRecipe recipe, float size = 1);

  std::shared_ptr<Cake> _cakeNode;
  std::vector<std::shared_ptr<zk::BaseScrollview>> _bars;
  CakeRecipe _recipe;  // as opened
  float _size = 1;

  void onRender() override;
  void quit() override;

  std::optional<bool> uiEvent(int barId, int id, const eng::Node::Ptr& moveNode) override;
  void updateTouchItem(int barId, std::optional<int> id = std::nullopt) override;
  // A decoration released: on the cake where it fits (true), else false.
  bool placeDecoration(const std::shared_ptr<CakeMove>& node);
  // The bottom centre of a node's world box in the cake's space.
  eng::Vec2 cakePoint(const eng::Node& node) const;
  bool overCake(const eng::Node& node) const;

  std::string popupKind() const override { return TAG; }
  zk::Json popupState() const override;
  std::optional<eng::Vec2> popupTarget(const std::string& name) const override;
  std::vector<zk::BaseScrollview*> optionBars() const override;

  static std::string optionPicture(int barId, int id);
};

}  // namespace lavira
