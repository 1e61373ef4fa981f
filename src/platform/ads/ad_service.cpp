/*
 * Maps the three kinds of ad error to fixed upper-case names, with one overload for each enum. The
 * results are string literals, so callers never free them.
 */
#include "platform/ads/ad_service.h"

namespace platform {

const char* AdErrorName(AdInitializationError e) {
  // The switch lists each enumerator and has no default, which lets a compiler warn when a new one
  // is added without a name.
  switch (e) {
    case AdInitializationError::kInternalError:
      return "INTERNAL_ERROR";
    case AdInitializationError::kInvalidArgument:
      return "INVALID_ARGUMENT";
    case AdInitializationError::kUnknown:
      break;
  }
  return "UNKNOWN";
}

const char* AdErrorName(AdLoadError e) {
  switch (e) {
    case AdLoadError::kInitializeFailed:
      return "INITIALIZE_FAILED";
    case AdLoadError::kInternalError:
      return "INTERNAL_ERROR";
    case AdLoadError::kInvalidArgument:
      return "INVALID_ARGUMENT";
    case AdLoadError::kNoFill:
      return "NO_FILL";
    case AdLoadError::kTimeout:
      return "TIMEOUT";
    case AdLoadError::kUnknown:
      break;
  }
  return "UNKNOWN";
}

// kUnknown breaks out to the last return, and so does a value outside the enum: one cast from 99
// matches no case and gives "UNKNOWN".
const char* AdErrorName(AdShowError e) {
  switch (e) {
    case AdShowError::kNotInitialized:
      return "NOT_INITIALIZED";
    case AdShowError::kNotReady:
      return "NOT_READY";
    case AdShowError::kVideoPlayerError:
      return "VIDEO_PLAYER_ERROR";
    case AdShowError::kInvalidArgument:
      return "INVALID_ARGUMENT";
    case AdShowError::kAlreadyShowing:
      return "ALREADY_SHOWING";
    case AdShowError::kInternalError:
      return "INTERNAL_ERROR";
    case AdShowError::kUnknown:
      break;
  }
  return "UNKNOWN";
}

}  // namespace platform
