#pragma once

#include <cstddef>

namespace server {

// Raises this process's soft limit on open descriptors as far as the hard
// limit allows (many systems start services at 1024 with a far higher hard
// limit); returns the soft limit in force afterwards.
std::size_t RaiseDescriptorLimit();

// The soft limit in force.
std::size_t DescriptorLimit();

// How many client connections fit under `descriptors` beside what the
// service holds itself (standard streams, the listener, each event loop's
// own descriptors, the store's connections and files, some spare), so that
// accepting never runs out of descriptors. At least 16.
std::size_t ConnectionsWithin(std::size_t descriptors, int threads, std::size_t storeConnections);

}  // namespace server
