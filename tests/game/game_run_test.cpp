// Whole games through the real program on the headless machine: from the title
// menu into the options screen, a small level played to its win, another level
// on which every life is lost, the game over, back to the options screen and out.
// The run's standard output, its state dumps and its screenshots are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "flow_fixture.h"
#include "game/game.h"
#include "host/host.h"
#include "level/tiles.h"
#include "machine/screen.h"
#include "support/program_run.h"
#include "support/state_reader.h"

namespace qtod {
namespace {

namespace fs = std::filesystem;
using flowtest::LevelFileText;
using flowtest::WorkDir;
using testing::ReadShot;
using testing::RunResult;
using testing::Shot;

// Level 00: the player on a floor, one gold to his right, a hidden exit ladder
// beyond it up to the top row, and a wall that stops him at the ladder.
const std::vector<std::string> kWinLevel = {
    ".........$", ".........$",  ".........$",
    ".........$", "....*.^..$@", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
};
// Level 01: a Death tile right beside the player.
const std::vector<std::string> kDeathLevel = {
    "", "", "", "", "....*&......^", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
};

// The options screen's values stand from pixel row 128, inside its panel.
constexpr int kPanelAboveValues = 128 - 41;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The play variables a state dump gives.
GameState GameIn(const std::string& dump) {
  return testing::ReadStateDump<PlayPart>(dump)->game;
}

// The sprites and panels cut from the run's own sprite sheet, drawn the way the
// game draws them, to compare the shots with.
class Reference {
 public:
  Reference() {
    std::string error;
    host_ = MakeHeadlessBackend(HostOptions{}, error);
    p_->machine.host = host_.get();
    SetGraphicsMode(p_->machine);
    CutSpriteSheet(*p_);
    PaletteDefault(p_->machine);
  }

  // The shot shows the character's sprite at tile (x, y).
  ::testing::AssertionResult Tile(const Shot& shot, int x, int y, char c) {
    return Matches(shot, SpriteFor(*p_, std::string_view(&c, 1)), 8 * x, 8 * y,
                   std::string("'") + c + "'");
  }
  // The shot shows the panel at (x, y); rows limits the comparison to its top rows
  // (the options screen draws its values over the lower part of its panel).
  ::testing::AssertionResult Panel(const Shot& shot, std::span<const uint16_t> panel, int x, int y,
                                   int rows = 0) {
    return Matches(shot, panel, x, y, "panel", rows);
  }
  const DisplayState& display() const { return p_->display; }

 private:
  ::testing::AssertionResult Matches(const Shot& shot, std::span<const uint16_t> image, int x,
                                     int y, const std::string& what, int rows = 0) {
    if (shot.width != kScreenWidth || shot.height != kScreenHeight) {
      return ::testing::AssertionFailure() << "not a graphics-mode shot";
    }
    if (image.size() < 2 || image[0] == 0) return ::testing::AssertionFailure() << "no image";
    Machine& m = p_->machine;
    SetPages(m, 0, 0);
    ClearScreen(m);
    PutImage(m, x, y, image);
    auto screen = std::make_unique<ScreenImage>();
    RenderScreen(m, *screen);
    const int height = rows > 0 ? rows : image[1];
    for (int py = y; py < y + height; ++py) {
      for (int px = x; px < x + image[0]; ++px) {
        if (shot.At(px, py) != screen->pixels[static_cast<size_t>(py) * kScreenWidth + px]) {
          return ::testing::AssertionFailure()
                 << what << " differs at pixel (" << px << ", " << py << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<PlayPart> p_ = std::make_unique<PlayPart>();
  std::unique_ptr<HostBackend> host_;
};

class GameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The run directory's files but its levels: each test writes its own.
    testing::CopyRunFiles(dir.path(), /*levels=*/false);
  }
  std::string State(const std::string& name) const { return ReadFile(dir.path() / name); }
  Shot Screen(const std::string& name) const {
    Shot shot;
    EXPECT_TRUE(ReadShot(dir.path() / name, shot)) << name;
    return shot;
  }

  WorkDir dir;
};

TEST_F(GameRunTest, AGameWonOnOneLevelAndLostOnTheNext) {
  dir.Write("TOD00.SCR", LevelFileText(kWinLevel));
  dir.Write("TOD01.SCR", LevelFileText(kDeathLevel));
  const std::string keys =
      "{WAIT 7000}P{WAIT 500}"
      // The options: delay 1 down to 0, hesitation 4 down to 3, then begin.
      "AK{WAIT 300}{STATE options.json}{SHOT options.png}B{WAIT 300}"
      "{STATE start.json}{SHOT start.png}"
      // Walk right over the gold to the exit ladder, then climb it to the top.
      "6{WAIT 1000}{STATE exit.json}{SHOT exit.png}8{WAIT 1000}"
      "{STATE level01.json}"
      // Level 01: step onto the Death tile three times.
      "6{WAIT 1500}{STATE died1.json}6{WAIT 1500}{STATE died2.json}6{WAIT 1500}"
      "{STATE over.json}{SHOT over.png}x{WAIT 300}{STATE still.json}"
      "{SPACE}{WAIT 300}{STATE again.json}{SHOT again.png}"
      "E{WAIT 300}Y{WAIT 500}{ESC}";
  const RunResult run = testing::RunProgram(dir.path(), {"--keys", keys});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out.rfind("Quarrytod - Version 1.1\n", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("Thank you for playing."), std::string::npos) << run.out;

  Reference ref;

  // The options screen with the values chosen.
  const GameState options = GameIn(State("options.json"));
  EXPECT_EQ(options.GameDelay, 0);
  EXPECT_EQ(options.EnemyHesitation, 3);
  const Shot optionsShot = Screen("options.png");
  EXPECT_TRUE(ref.Panel(optionsShot, ref.display().OptionsPanel, 96, 41, kPanelAboveValues));
  EXPECT_TRUE(ref.Tile(optionsShot, 20, 16, '0'));
  EXPECT_TRUE(ref.Tile(optionsShot, 20, 17, '3'));
  EXPECT_TRUE(ref.Tile(optionsShot, 20, 18, '0'));
  EXPECT_TRUE(ref.Tile(optionsShot, 21, 18, '0'));

  // Level 00 under way: the player drawn, the gold, the exit ladder still hidden.
  const GameState start = GameIn(State("start.json"));
  EXPECT_EQ(start.LevelNumber, "00");
  EXPECT_EQ(start.GoldLeft, 1);
  const Shot startShot = Screen("start.png");
  EXPECT_TRUE(ref.Tile(startShot, 4, 4, tile::kPlayer));
  EXPECT_TRUE(ref.Tile(startShot, 6, 4, tile::kGold));
  EXPECT_TRUE(ref.Tile(startShot, 9, 0, tile::kBlank));
  EXPECT_TRUE(ref.Tile(startShot, 6, 22, '0'));  // the score
  EXPECT_TRUE(ref.Tile(startShot, 18, 22, 'M'));
  EXPECT_TRUE(ref.Tile(startShot, 19, 22, 'M'));
  EXPECT_TRUE(ref.Tile(startShot, 30, 22, 'G'));

  // The gold taken, the ladder shown, the player stopped at its foot.
  const GameState exit = GameIn(State("exit.json"));
  EXPECT_EQ(exit.Score, 100);
  EXPECT_EQ(exit.GoldLeft, 0);
  EXPECT_EQ(exit.ExitShown, -1);
  EXPECT_EQ(exit.PlayerCol, 10);
  EXPECT_EQ(exit.PlayerRow, 5);
  const Shot exitShot = Screen("exit.png");
  for (int y = 0; y < 4; ++y) EXPECT_TRUE(ref.Tile(exitShot, 9, y, tile::kExitLadder)) << y;
  EXPECT_TRUE(ref.Tile(exitShot, 9, 4, tile::kPlayer));
  EXPECT_TRUE(ref.Tile(exitShot, 6, 4, tile::kBlank));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ref.Tile(exitShot, 6 + i, 22, "100"[i]));

  // The climb to the top row won the level; level 01 follows.
  const GameState level01 = GameIn(State("level01.json"));
  EXPECT_EQ(level01.LevelNumber, "01");
  EXPECT_EQ(level01.LevelsCompleted, 1);
  EXPECT_EQ(level01.Lives, 3);
  EXPECT_EQ(level01.Score, 100);
  EXPECT_EQ(level01.PlayerCol, 5);

  // Each death restarts the level with one life less.
  const GameState died1 = GameIn(State("died1.json"));
  EXPECT_EQ(died1.Lives, 2);
  EXPECT_EQ(died1.PlayerCol, 5);
  EXPECT_EQ(GameIn(State("died2.json")).Lives, 1);

  // The third death: game over, and only the space bar goes on.
  for (const char* name : {"over.json", "still.json"}) {
    const GameState over = GameIn(State(name));
    EXPECT_EQ(over.GameOver, -1) << name;
    EXPECT_EQ(over.Lives, 0) << name;
    EXPECT_EQ(over.LevelNumber, "01") << name;
  }
  const Shot overShot = Screen("over.png");
  EXPECT_TRUE(ref.Panel(overShot, ref.display().GameOverPanel, 108, 80));
  EXPECT_TRUE(ref.Tile(overShot, 5, 4, tile::kPlayer));  // on the Death tile

  // Then the options screen of a new game; the game over was a level end.
  const GameState again = GameIn(State("again.json"));
  EXPECT_EQ(again.GameOver, 0);
  EXPECT_EQ(again.Lives, 3);
  EXPECT_EQ(again.Score, 0);
  EXPECT_EQ(again.LevelsCompleted, 2);
  EXPECT_EQ(again.LevelNumber, "02");
  EXPECT_EQ(again.GameDelay, 0);  // the session's settings stay
  const Shot againShot = Screen("again.png");
  EXPECT_TRUE(ref.Panel(againShot, ref.display().OptionsPanel, 96, 41, kPanelAboveValues));
}

TEST_F(GameRunTest, WithoutLevelFilesTheSessionGoesBackToTheTitle) {
  const std::string keys =
      "{WAIT 7000}P{WAIT 500}B{WAIT 5000}{STATE title.json}"
      "P{WAIT 500}{SHOT options.png}E{WAIT 300}Y{WAIT 500}{ESC}";
  const RunResult run = testing::RunProgram(dir.path(), {"--keys", keys});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Thank you for playing."), std::string::npos) << run.out;
  // The title menu took the second P: the options screen opened again.
  Reference ref;
  EXPECT_TRUE(
      ref.Panel(Screen("options.png"), ref.display().OptionsPanel, 96, 41, kPanelAboveValues));
  EXPECT_EQ(GameIn(State("title.json")).LevelsCompleted, 0);
}

}  // namespace
}  // namespace qtod
