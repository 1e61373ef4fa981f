#include "server/descriptor_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace server {
namespace {

// Above this the kernel refuses the limit anyway (its nr_open default).
constexpr rlim_t kHighest = 1 << 20;

}  // namespace

std::size_t DescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  return static_cast<std::size_t>(std::min(limit.rlim_cur, kHighest));
}

std::size_t RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = std::min(limit.rlim_max, kHighest);
    if (raised.rlim_cur > limit.rlim_cur) setrlimit(RLIMIT_NOFILE, &raised);
  }
  return DescriptorLimit();
}

std::size_t ConnectionsWithin(std::size_t descriptors, int threads, std::size_t storeConnections) {
  // An epoll descriptor and a wake-up pipe per loop and per store thread; a
  // socket or a file and its log per store connection; 64 for everything
  // else (the listener, the standard streams, reconnects).
  const std::size_t own = 64 + 4 * static_cast<std::size_t>(std::max(threads, 1)) + 2 * storeConnections;
  return descriptors > own + 16 ? descriptors - own : 16;
}

}  // namespace server
