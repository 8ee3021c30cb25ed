/*
 * Passes a name and a picture folder to BuildOnlyStatic and registers the kind.
 */
#include "app/lavira/node/S_newton_pendulum.h"

namespace lavira {

S_newton_pendulum::S_newton_pendulum(zk::EntryPtr info)
    : BuildOnlyStatic(std::move(info), "s_newton_pendulum", "floor2/static/newton_pendulum/") {}

ZK_REGISTER_KIND(S_newton_pendulum);

}  // namespace lavira
