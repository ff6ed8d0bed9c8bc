// The base of the backends that wrap another (the recorder, the replayer, the
// page's timeline runner): every call goes on to the inner backend, and a wrapper
// overrides only the calls it changes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "machine/machine.h"

namespace qtod {

// Passes the host calls through to a backend it owns, so that a wrapper can be put around any
// backend and wrappers can be nested. HostBackend has default bodies for some calls, so a virtual
// added there without a forwarder here would stop at the wrapper and not reach the inner backend.
class ForwardingBackend : public HostBackend {
 public:
  // The inner backend must not be null: the forwarders use it unchecked.
  explicit ForwardingBackend(std::unique_ptr<HostBackend> inner) : inner_(std::move(inner)) {}

  bool OpenGraphics(Machine& m) override { return inner_->OpenGraphics(m); }
  void Pump(Machine& m) override { inner_->Pump(m); }
  void Sleep(Machine& m, double ms) override { inner_->Sleep(m, ms); }
  void Idle(Machine& m, double ms) override { inner_->Idle(m, ms); }
  // The inner backend runs its own loop, so an Idle or Sleep overridden in the wrapper is not
  // called for these steps. A wrapper that must see them overrides this call too.
  void IdleUntil(Machine& m, double stepMs, double untilMs) override {
    inner_->IdleUntil(m, stepMs, untilMs);
  }
  void SleepUntilKey(Machine& m, double stepMs, double untilMs) override {
    inner_->SleepUntilKey(m, stepMs, untilMs);
  }
  int32_t SecondsSinceMidnight() override { return inner_->SecondsSinceMidnight(); }
  uint8_t HostLockBits() override { return inner_->HostLockBits(); }
  void QueueNote(Machine& m, const Note& note) override { inner_->QueueNote(m, note); }
  void SetStateSource(std::function<std::string()> source) override {
    inner_->SetStateSource(std::move(source));
  }
  void FileLookedAt(const std::string& name) override { inner_->FileLookedAt(name); }
  void FileSaved(const std::string& name) override { inner_->FileSaved(name); }
  OverlayEnd HoldOverlay(Machine& m, const HostOverlay& overlay) override {
    return inner_->HoldOverlay(m, overlay);
  }
  void ShowOverlay(Machine& m, const HostOverlay& overlay) override {
    inner_->ShowOverlay(m, overlay);
  }
  std::optional<std::array<std::string_view, 2>> LevelsNote() const override {
    return inner_->LevelsNote();
  }
  bool Finish(Machine& m) override { return inner_->Finish(m); }

 protected:
  // For overrides that do their own work and then pass the call on.
  HostBackend& Inner() { return *inner_; }

 private:
  std::unique_ptr<HostBackend> inner_;
};

}  // namespace qtod
