// A hint's overlay in the real window under SDL's dummy driver: shown over the
// picture and gone again, and a held overlay that a key ends (F1 asking for more).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "host/host.h"
#include "host/window_look.h"
#include "machine/screen.h"
#include "window/window_test_hooks.h"

namespace qtod {
namespace {

class WindowOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HostOptions options;
    options.scale = 1;
    host_ = MakeWindowBackend(options);
    ASSERT_NE(host_, nullptr);
    m_->host = host_.get();
    SetGraphicsMode(*m_);
  }

  // The window's pixel at a place of the 320 by 200 picture.
  uint32_t Pixel(int x, int y) {
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = WindowPixelsForTest(*host_, w, h);
    if (w < 320 || h < 200) return 0xDEADBEEF;
    const int left = (w - 320) / 2, top = (h - 200) / 2;
    return pixels[(top + y) * w + left + x];
  }

  std::unique_ptr<HostBackend> host_;
  std::unique_ptr<Machine> m_ = std::make_unique<Machine>();
};

TEST_F(WindowOverlayTest, TheOverlayIsDrawnOverThePictureAndGoesAgain) {
  HostOverlay overlay;
  overlay.lines = {"Dig here"};
  overlay.cells = {{10, 15}};
  const uint32_t yellow = StandardColour(14);
  const uint32_t paper = StandardColour(1);
  const int bannerLeft = (320 - (8 * 8 + 8)) / 2;
  host_->ShowOverlay(*m_, overlay);
  EXPECT_EQ(Pixel(10 * 8 + 1, 15 * 8 + 1), yellow);
  EXPECT_EQ(Pixel(bannerLeft + 1, 5), paper);
  host_->ShowOverlay(*m_, HostOverlay{});
  EXPECT_EQ(Pixel(10 * 8 + 1, 15 * 8 + 1), 0u);
  EXPECT_EQ(Pixel(bannerLeft + 1, 5), 0u);
}

TEST_F(WindowOverlayTest, AHeldOverlayEndsWithAKeyAndF1AsksForMore) {
  HostOverlay overlay;
  overlay.lines = {"No way found from here"};
  PostWindowKeyForTest(*host_, "F1", false, false);
  EXPECT_EQ(host_->HoldOverlay(*m_, overlay), OverlayEnd::Again);
  PostWindowKeyForTest(*host_, "A", false, false);
  EXPECT_EQ(host_->HoldOverlay(*m_, overlay), OverlayEnd::Key);
  EXPECT_FALSE(m_->paused);
  EXPECT_EQ(m_->keyCount, 0);  // the keys that ended the holds are not typed
  const int bannerLeft = (320 - (22 * 8 + 8)) / 2;
  EXPECT_EQ(Pixel(bannerLeft + 1, 5), 0u);  // and the overlay is gone
}

}  // namespace
}  // namespace qtod
