// The ground floor's backdrop: walls, floors, columns and the two windows with their outside
// views, the tree swaying in the second view and the leaves falling past both windows.
// docs/house.md, "Floor backdrops".
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "app/lavira/layer/MainLayer.h"

namespace lavira {

class Floor1 : public FloorBackdrop {
 public:
  static constexpr const char* TAG = "Floor1";

  // The parameter table is taken and not used.
  explicit Floor1(const nlohmann::json& params = nlohmann::json::object());

  // Builds the backdrop on OrviTool.rootNode and starts its animations.
  void loadNodes() override;
  // A new list on every call.
  std::vector<eng::Vec2> getFloorEdgePos() const override;
  std::vector<BufferScreen> getBufferInfo() const override;

 private:
  void loadScreen1(eng::Node& root);
  void loadScreen2(eng::Node& root);
  void loadScreen3(eng::Node& root);
  void loadScreen4(eng::Node& root);
  void loadOutView(eng::Node& root);
};

}  // namespace lavira
