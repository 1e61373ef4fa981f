/*
 * Forwards each call unchanged to the system, so callers get the raw return value and errno and
 * handle interrupted or partial writes themselves.
 */
#include "platform/storage/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

int FileCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileCalls::Sync(int fd) { return ::fsync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const char* from, const char* to) { return std::rename(from, to); }
int FileCalls::Unlink(const char* path) { return ::unlink(path); }

// One shared instance, built on first use; FileSettings keeps its address.
FileCalls& FileCalls::System() {
  static FileCalls calls;
  return calls;
}

}  // namespace platform
