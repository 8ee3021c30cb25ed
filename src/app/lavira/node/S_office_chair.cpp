/*
 * Supplies BuildOnlyStatic with its name and picture folder, adding no behaviour here.
 */
#include "app/lavira/node/S_office_chair.h"

namespace lavira {

S_office_chair::S_office_chair(zk::EntryPtr info)
    : BuildOnlyStatic(std::move(info), "s_office_chair", "floor2/static/office_chair/") {}

ZK_REGISTER_KIND(S_office_chair);

}  // namespace lavira
