/*
 * Drops one holder of a pool; the last frees it.
 */
#include "runtime/media/ChannelPool.h"

namespace rt {

void ChannelPool::Handle::release(ChannelPool* pool) {
    if (--pool->holders_ == 0) delete pool;
}

} // namespace rt
