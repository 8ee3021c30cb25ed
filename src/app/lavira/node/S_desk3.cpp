#include "app/lavira/node/S_desk3.h"

namespace lavira {

ZK_REGISTER_KIND(S_desk3);

}  // namespace lavira
