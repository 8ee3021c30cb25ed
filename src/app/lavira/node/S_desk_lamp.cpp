/*
 * Hands BuildOnlyStatic a category and a picture folder, and adds nothing else.
 */
#include "app/lavira/node/S_desk_lamp.h"

namespace lavira {

S_desk_lamp::S_desk_lamp(zk::EntryPtr info)
    : BuildOnlyStatic(std::move(info), "s_desk_lamp", "floor2/static/lamp/") {}

ZK_REGISTER_KIND(S_desk_lamp);

}  // namespace lavira
