// The editor's proof, W ("winnable?"): the solver plays the board being edited from
// its start, from memory, whether saved or not, as a fresh game would (three lives,
// one charge, the session's delay and hesitation) and without luck (no bonus or
// wall-walk token taken). Its progress stands on the prompt row, where Escape stops
// it; its answer is the play time and keys of a win, or the gold that no way
// reaches. After a win the solution can be watched in play, then the editor is back.
#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "editor/editor.h"
#include "editor/editor_text.h"
#include "level/level_reach.h"
#include "machine/keyboard.h"
#include "machine/screen.h"
#include "solver/search_state.h"
#include "solver/solver.h"

namespace qtod {
namespace {

using namespace editor_text;

constexpr uint64_t kProofBudget = 400000;  // positions searched for each of the weights
constexpr int kPanelWidth = 40;

// The board's start as a fresh game has it, on a copy of play.
std::unique_ptr<PlayPart> BoardStart(const PlayPart& play, const LevelFileData& board) {
  auto start = std::make_unique<PlayPart>(play);
  SearchBackend quiet;
  start->machine.host = &quiet;
  start->hintSearch = nullptr;
  PrepareBoardPlay(*start);
  SetUpLevel(*start, board);
  start->machine.host = nullptr;  // the solver gives its copies a backend of their own
  return start;
}

// Runs the solve on a thread of its own while the prompt row shows how far it got;
// the keyboard is looked at once every kLookEvery positions (so a recorded run
// looks at it the same number of times), and Escape stops the solve.
SolveAnswer SolveWithProgress(EditorPart p, PlayPart& start, SolveOptions options) {
#ifdef __EMSCRIPTEN__
  // The page runs the game on one thread: the search takes its turn there.
  (void)p;
  return Solve(start, options);
#else
  constexpr uint64_t kLookEvery = 2000;  // positions between two looks at the keyboard
  constexpr auto kWaitStep = std::chrono::milliseconds(20);
  SolveProgress searched;
  std::atomic<bool> cancel{false};
  options.progress = &searched;
  options.cancel = &cancel;
  auto solving = std::async(std::launch::async, [&] { return Solve(start, options); });
  bool finished = false;
  for (uint64_t mark = kLookEvery; !cancel.load(); mark += kLookEvery) {
    while (!finished && searched.positions.load() < mark) {
      finished = solving.wait_for(kWaitStep) == std::future_status::ready;
    }
    if (searched.positions.load() < mark) break;
    PrintAt(p, 23, 2, "Searched " + std::to_string(mark) + " positions");
    if (PollKey(p.machine) == std::string(1, kEscape)) cancel = true;
  }
  return solving.get();
#endif
}

std::string Seconds(double ms) {
  return std::to_string(static_cast<long>(ms / 1000 + 0.5)) + " s";
}

// The gold cells as "col,row" pairs, as many as fit the line.
std::string CellList(const std::vector<BoardCell>& cells, std::size_t room) {
  std::string out;
  for (const BoardCell& c : cells) {
    const std::string one = std::to_string(c.first) + "," + std::to_string(c.second);
    if (out.size() + one.size() + 1 > room) {
      out += "...";
      break;
    }
    if (!out.empty()) out += ' ';
    out += one;
  }
  return out;
}

void BackToThePanel(EditorPart p) {
  BlankTextRows(p, 21, 4);
  PaletteBlack(p.machine);
  RedrawEditorPanel(p);
  PaletteDefault(p.machine);
}

}  // namespace

void ProveBoard(PlayPart& play, EditorState& editor) {
  EditorPart p(play, play.level, editor);
  const LevelFileData board = LevelFileDataOf(play.level);
  auto start = BoardStart(play, board);
  ClearStatusPanel(p);
  PrintAt(p, 21, 2, "Proving the board... Esc stops");

  SolveOptions options;
  options.goal = SolveGoal::kWinBoard;
  options.noLuck = true;
  options.budget = kProofBudget;
  options.threads = 1;  // the weights in turn: the positions count the same every time
  const double startMs = start->machine.nowMs;
  const SolveAnswer answer = SolveWithProgress(p, *start, options);

  HintProof& proof = play.hint.proof;
  proof.unreached.clear();
  for (const auto& [col, row] : UnreachedGold(board)) {
    proof.unreached.emplace_back(static_cast<int16_t>(col), static_cast<int16_t>(row));
  }
  BlankTextRows(p, 21, 4);
  if (answer.result == SolveResult::kFound) {
    double lastTypedMs = 0;
    proof.result = "winnable";
    proof.playMs = static_cast<int32_t>(answer.playMs);
    proof.keys = AnswerTimeline(answer, startMs, lastTypedMs);
    const std::string keys(answer.keys.begin(), answer.keys.end());
    PrintAt(p, 21, 2,
            "Winnable: " + Seconds(answer.playMs) + ", " + std::to_string(answer.ticks) + " ticks");
    if (Ask(p, "Watch the solution? <Y/N>", "YyNn") == "Y") {
      TestPlay(play, editor, keys);
    }
  } else {
    proof.result = "not proven";
    proof.playMs = 0;
    proof.keys.clear();
    PrintAt(p, 21, 2,
            answer.result == SolveResult::kStopped ? "Not proven: stopped" : "Not proven");
    if (proof.unreached.empty()) {
      PrintAt(p, 22, 2, "Every gold can be reached");
    } else {
      PrintAt(p, 22, 2, std::to_string(proof.unreached.size()) + " gold no way reaches:");
      PrintAt(p, 23, 2, CellList(proof.unreached, kPanelWidth - 3));
    }
    PrintAt(p, 24, 2, "Space: back");
    PollForKey(p, " ");
  }
  BackToThePanel(p);
}

}  // namespace qtod
