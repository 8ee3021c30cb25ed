// The placement rules' former home: they are the surface kit's now (Surface.h). This name stays
// while kinds written against it move over.
#pragma once

#include "app/lavira/node/Surface.h"

namespace lavira {
namespace placement = surface;
}  // namespace lavira
