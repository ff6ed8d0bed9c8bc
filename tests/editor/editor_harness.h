// A small machine for the editor's tests: the headless backend with a key timeline,
// a count of the beeps it hears, tile sprites and panel pictures with a distinct
// pattern each (so a test can tell what stands in a screen cell), reading text back
// from a page, and a fresh working directory for level files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "machine/errors.h"
#include "machine/machine.h"
#include "support/temp_dir.h"

namespace qtod::editortest {

// Forwards to the headless backend and counts the beeps queued on the loudspeaker.
class CountingHost : public HostBackend {
 public:
  explicit CountingHost(const std::string& keys);
  bool OpenGraphics(Machine& m) override { return inner_->OpenGraphics(m); }
  void Pump(Machine& m) override { inner_->Pump(m); }
  void Sleep(Machine& m, double ms) override { inner_->Sleep(m, ms); }
  void Idle(Machine& m, double ms) override { inner_->Idle(m, ms); }
  int32_t SecondsSinceMidnight() override { return inner_->SecondsSinceMidnight(); }
  uint8_t HostLockBits() override { return inner_->HostLockBits(); }
  void QueueNote(Machine& m, const Note& note) override;
  int beeps = 0;

 private:
  std::unique_ptr<HostBackend> inner_;
};

// The program's state as the editor's tests hold it: play's part, which the
// session plays the board on, and the editor's state beside it.
struct EditorProgram : PlayPart {
  EditorState editor;
};

// Inserts a short wait after every key of a timeline, so that a long script never
// overfills the keyboard buffer.
std::string Spaced(const std::string& keys);

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Gives the machine a fresh key timeline (the beep count starts again at 0).
  void Keys(const std::string& timeline);
  int Beeps() const { return host_ ? host_->beeps : 0; }

  // Runs the editor on the keys; true when it ended by its quit question, false when
  // the keys ran out first.
  bool RunEditorOn(const std::string& timeline);
  // Runs op; true when it returned, false when the keys ran out while it waited.
  template <class Op>
  bool Until(Op&& op) {
    try {
      op();
      return true;
    } catch (const WindowClosed&) {
      return false;
    }
  }

  // The editor's state as a fresh start leaves it, without running the loop.
  void FreshEditor();
  // Text printed at text row, column on a page (40-column grid), read back.
  std::string TextAt(int page, int row, int column, int length) const;
  // Whether the screen cell at tile position (x, y) of a page shows the tile's sprite.
  bool CellShows(int page, int x, int y, char tile) const;
  // Whether the picture stands with its top-left pixel at (x, y) of the page.
  bool PictureAt(int page, int x, int y, std::span<const uint16_t> picture) const;
  // The same for the picture's top-left width by height pixels only.
  bool PictureAt(int page, int x, int y, std::span<const uint16_t> picture, int width,
                 int height) const;
  // Whether the page shows the editor's status strip where no field is drawn over it.
  bool PanelStripShown(int page) const;
  // Whether every teleporter slot and cell keeps the editor's table rule.
  ::testing::AssertionResult TableRuleHolds() const;
  // Writes a level file in the working directory.
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;

  std::unique_ptr<EditorProgram> p = std::make_unique<EditorProgram>();
  std::filesystem::path dir;

 private:
  std::unique_ptr<CountingHost> host_;
  std::optional<testing::WorkDir> workDir_;
};

// A level file's bytes: 40 rows (each padded with Blank to 40 cells), 20 slots, the flag.
std::string LevelBytes(const std::vector<std::string>& rows,
                       const std::vector<std::pair<int, int>>& slots, int noWallWalk);

}  // namespace qtod::editortest
