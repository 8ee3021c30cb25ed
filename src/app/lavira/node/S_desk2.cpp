#include "app/lavira/node/S_desk2.h"

namespace lavira {

ZK_REGISTER_KIND(S_desk2);

}  // namespace lavira
