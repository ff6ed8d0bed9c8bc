// The headless backend for a test: made from host options, with a machine on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/host.h"
#include "machine/machine.h"

namespace qtod::testing {

inline HostOptions KeysOnly(const std::string& keys) {
  HostOptions options;
  options.keys = keys;
  return options;
}

// The headless backend for the options (headless whatever they say).
inline std::unique_ptr<HostBackend> HeadlessHost(HostOptions options) {
  options.headless = true;
  std::string error;
  std::unique_ptr<HostBackend> host = MakeHeadlessBackend(options, error);
  EXPECT_NE(host, nullptr) << error;
  return host;
}

// A machine on the headless backend.
struct HeadlessMachine {
  explicit HeadlessMachine(const HostOptions& options) : host(HeadlessHost(options)) {
    m->host = host.get();
  }
  std::unique_ptr<HostBackend> host;
  std::unique_ptr<Machine> m = std::make_unique<Machine>();
};

}  // namespace qtod::testing
