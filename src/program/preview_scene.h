// The floor as the framework builds it from its running list, on a plain backdrop: what the
// program opens until the house scene exists.
#pragma once

#include <memory>

#include "zk/main_layer_base.h"

namespace lavira {

class PreviewLayer : public zk::MultistoreyMainLayer {
 public:
  explicit PreviewLayer(int floor);
  void build();
};

// A scene node holding the layer; the layer binds touches 0.3 s after it starts.
std::shared_ptr<eng::Node> makePreviewScene(int floor);

}  // namespace lavira
