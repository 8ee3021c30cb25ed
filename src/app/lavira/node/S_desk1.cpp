#include "app/lavira/node/S_desk1.h"

namespace lavira {

ZK_REGISTER_KIND(S_desk1);

}  // namespace lavira
