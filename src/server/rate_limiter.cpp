#include "server/rate_limiter.h"

#include <algorithm>

namespace server {

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
  if (perMinute_ <= 0) return true;
  const double perSecond = perMinute_ / 60.0;
  std::lock_guard lock(mutex_);
  // Full buckets carry no information: drop them now and then so that the
  // table does not grow with every address ever seen.
  if (now - lastSweep_ > std::chrono::minutes(1)) {
    std::erase_if(buckets_, [&](const auto& entry) {
      double elapsed = std::chrono::duration<double>(now - entry.second.updated).count();
      return entry.second.tokens + elapsed * perSecond >= perMinute_;
    });
    lastSweep_ = now;
  }
  auto [it, inserted] = buckets_.try_emplace(address, Bucket{perMinute_, now});
  Bucket& bucket = it->second;
  double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
  bucket.tokens = std::min(perMinute_, bucket.tokens + std::max(0.0, elapsed) * perSecond);
  bucket.updated = now;
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

}  // namespace server
