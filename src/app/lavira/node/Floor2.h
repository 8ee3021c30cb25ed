// The upper floor's backdrop: the balcony with its sky, street, drifting clouds and breathing
// door curtains, the parents' bedroom, the bathroom and the children's room, and the leaves
// falling from the top of the screen. docs/house.md, "Floor backdrops".
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "app/lavira/layer/MainLayer.h"

namespace lavira {

class Floor2 : public FloorBackdrop {
 public:
  static constexpr const char* TAG = "Floor2";

  // The parameter table is taken and not used.
  explicit Floor2(const nlohmann::json& params = nlohmann::json::object());

  // Builds the backdrop on OrviTool.rootNode and starts its animations.
  void loadNodes() override;
  // A new list on every call.
  std::vector<eng::Vec2> getFloorEdgePos() const override;
  std::vector<BufferScreen> getBufferInfo() const override;

  // A curtain hanging from its rail sways and breathes for ever; `size` is its resting scale.
  // A missing node does nothing. The stairs' landing runs it on its curtains too.
  static void breathing2(eng::Node* node, float size = 1);

 private:
  void loadScreen1(eng::Node& root);
  void loadScreen2(eng::Node& root);
  void loadScreen3(eng::Node& root);
  void loadScreen4(eng::Node& root);
  void loadLeaves(eng::Node& root);
};

}  // namespace lavira
