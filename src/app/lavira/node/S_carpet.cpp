#include "app/lavira/node/S_carpet.h"

namespace lavira {

// `amplitude` is kept in the entry for a later use; nothing moves the carpets.
S_carpet::S_carpet(zk::EntryPtr info) : BuildOnlyStatic(std::move(info), "s_carpet", "floor2/static/carpet/") {}

ZK_REGISTER_KIND(S_carpet);

}  // namespace lavira
