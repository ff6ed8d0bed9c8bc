// Which sprite buffer a one-character text names, for every character there is:
// the thirty tile characters their own buffers in capture order, a dug hole the
// empty cell's, and every other character (bytes past 127 too) none.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "display/display.h"
#include "level/tiles.h"

namespace qtod {
namespace {

// The tile characters in the order their squares are captured from the sheet.
constexpr std::string_view kCaptureOrder = "@!#$%T*(^&.+AFRI)12345G67890MB";

TEST(SpriteLookup, EveryCharacterNamesItsBufferOrNone) {
  ASSERT_EQ(kCaptureOrder.size(), static_cast<std::size_t>(kTileSpriteCount));
  auto p = std::make_unique<DisplayPart>();
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const std::size_t at = kCaptureOrder.find(c == tile::kHole ? tile::kBlank : c);
    const auto sprite = SpriteFor(*p, std::string_view(&c, 1));
    if (at == std::string_view::npos) {
      EXPECT_TRUE(sprite.empty()) << "character " << code;
    } else {
      EXPECT_EQ(sprite.data(), p->display.TileSprites[at].data()) << "character " << code;
      EXPECT_EQ(sprite.size(), p->display.TileSprites[at].size()) << "character " << code;
    }
  }
}

TEST(SpriteLookup, OnlyOneCharacterTextsHaveSprites) {
  using namespace std::string_view_literals;
  auto p = std::make_unique<DisplayPart>();
  for (std::string_view text : {""sv, ".."sv, "@@"sv, "X."sv, "#\0"sv}) {
    EXPECT_TRUE(SpriteFor(*p, text).empty()) << "'" << text << "'";
  }
}

}  // namespace
}  // namespace qtod
