// The quiet backend for test machines that need no settings of their own. It
// keeps no state between calls, so every machine of a test program may share it.
#pragma once

#include "host/quiet_backend.h"

namespace qtod::testing {

inline QuietBackend& SharedQuietBackend() {
  static QuietBackend backend;
  return backend;
}

}  // namespace qtod::testing
