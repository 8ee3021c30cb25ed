// The backdrop object of each floor of the house: the main layer's factory (declared with the
// FloorBackdrop interface in layer/MainLayer.h) lives beside the backdrops, so that the layer
// includes nothing of node/.
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/Floor1.h"
#include "app/lavira/node/Floor2.h"

namespace lavira {

std::unique_ptr<FloorBackdrop> makeFloorBackdrop(int floor) {
  switch (floor) {
    case 1: return std::make_unique<Floor1>(nlohmann::json::object());
    case 2: return std::make_unique<Floor2>(nlohmann::json::object());
    default: return nullptr;
  }
}

}  // namespace lavira
