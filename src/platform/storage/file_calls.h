#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform {

// The system's file calls that a durable save depends on, behind one seam so
// that a test can see their order (a flush before the rename, the folder's
// flush after it). The default forwards to POSIX.
class FileCalls {
 public:
  virtual ~FileCalls() = default;

  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual int Sync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const char* from, const char* to);
  virtual int Unlink(const char* path);

  // The plain system calls.
  static FileCalls& System();
};

}  // namespace platform
