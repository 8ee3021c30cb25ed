/*
 * Hands its category and picture folder to BuildOnlyStatic and registers the kind.
 */
#include "app/lavira/node/S_bedclothes.h"

namespace lavira {

S_bedclothes::S_bedclothes(zk::EntryPtr info)
    : BuildOnlyStatic(std::move(info), "s_bedclothes", "floor2/static/bedclothes/") {}

ZK_REGISTER_KIND(S_bedclothes);

}  // namespace lavira
