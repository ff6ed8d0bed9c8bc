// Placeholders for host-layer services not yet written; each is removed when it is built.
#include "platform/host.h"

namespace qtod {

std::unique_ptr<HostBackend> MakeWindowBackend(const HostOptions& options) {
  (void)options;
  return nullptr;
}

}  // namespace qtod
