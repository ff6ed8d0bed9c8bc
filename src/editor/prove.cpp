// The editor's proof, W ("winnable?"): the solver plays the board being edited from
// its start, from memory, whether saved or not, as the first game of a run started
// at noon would (three lives, one charge, the session's delay and hesitation, the
// random generator as noon seeds it) and without luck (no bonus or wall-walk token
// taken), so the same board gets the same answer in every run. Its progress stands
// on the prompt row, where Escape stops it; its answer is the play time and keys of
// a win, or the gold that no way reaches. After a win the solution can be watched
// in play, then the editor is back; and it can be kept as a recording beside the
// level, TODnn.rec, when the board is its level file as it stands on disk.
#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_text.h"
#include "level/level.h"
#include "level/level_reach.h"
#include "level/tiles.h"
#include "machine/errors.h"
#include "machine/keyboard.h"
#include "machine/numbers.h"
#include "machine/screen.h"
#include "machine/sound.h"
#include "services/services.h"
#include "solver/search_state.h"
#include "solver/solver.h"

namespace qtod {
namespace {

using namespace editor_text;

constexpr uint64_t kProofBudget = InGameBudget(400000);  // positions for each of the weights
constexpr int kPanelWidth = 40;
// The time of day the proof's game starts at, as the level proofs' runs do.
constexpr int32_t kProofClockSeconds = 12 * 3600;

// The board's start as a fresh game has it, on a copy of play.
std::unique_ptr<PlayPart> BoardStart(const PlayPart& play, const LevelFileData& board) {
  auto start = std::make_unique<PlayPart>(play);
  SearchBackend quiet;
  start->machine.host = &quiet;
  start->hintSearch = nullptr;
  start->proofKeeper = nullptr;
  PrepareBoardPlay(*start);
  // The level wrap may have taken the session's delay below 0, which no game begun
  // at the options screen has (A goes from 0 round to 10). The proof then plays at
  // 0, a pass a tick slower, so that the run a kept proof makes keeps its pace.
  start->game.GameDelay = std::max<int16_t>(start->game.GameDelay, 0);
  SeedRandom(start->machine, kProofClockSeconds);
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
  SolveAnswer answer = solving.get();
  // Escape, once seen, stops the proof whatever the search found meanwhile: that
  // depends on the thread's timing, and a run must answer alike every time.
  if (cancel.load()) answer.result = SolveResult::kStopped;
  return answer;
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

// The solution played in the editor's window from the start the proof assumed; the
// random generator goes on afterwards as it stood before.
void WatchSolution(PlayPart& play, EditorState& editor, std::string_view keys) {
  const uint32_t kept = play.machine.randomState;
  SeedRandom(play.machine, kProofClockSeconds);
  TestPlay(play, editor, keys);
  play.machine.randomState = kept;
}

// Whether the board in memory is what its level file gives: a recording's run
// reads the file, so only then does it play the board proven.
bool BoardIsItsFile(EditorPart p) {
  if (p.editor.EditorLevel == "..") return false;
  const std::string name = LevelFileName(p.editor.EditorLevel);
  if (FileExists(p, name) == 0) return false;
  LevelFileData file;
  try {
    file = ReadLevelFile(name);
  } catch (const BasicError&) {
    return false;
  }
  const LevelFileData board = LevelFileDataOf(p.level);
  for (int k = 1; k <= kTeleporterSlots; ++k) {
    if (file.teleporterCol[k] != board.teleporterCol[k] ||
        file.teleporterRow[k] != board.teleporterRow[k]) {
      return false;
    }
  }
  return file.rows == board.rows && file.noWallWalk == board.noWallWalk;
}

// Y to "Keep it as a recording?": the shell plays the solution in a run of its own,
// from the title menu to the board's end, and writes that run's recording beside
// the level. A board that is not its file as saved is not kept, and an existing
// recording is replaced only when the designer says so.
void KeepSolution(PlayPart& play, EditorState& editor, const SolveAnswer& answer,
                  const GameState& started) {
  EditorPart p(play, play.level, editor);
  BlankTextRows(p, 21, 4);
  if (!BoardIsItsFile(p)) {
    Beep(p.machine);
    Ask(p, "Board not saved - press <SPACE>", " ");
    return;
  }
  KeptProof proof;
  proof.levelNumber = editor.EditorLevel;
  proof.file = "TOD" + editor.EditorLevel + ".rec";
  // Looked at through the game's own test, as the save looks at its level.
  if (!MayWriteOver(p, proof.file)) return;
  proof.clockSeconds = kProofClockSeconds;
  proof.gameDelay = started.GameDelay;
  proof.enemyHesitation = started.EnemyHesitation;
  proof.keys = AnswerTimeline(answer, 0, proof.lastTypedMs);
  proof.playMs = answer.playMs;
  BlankTextRows(p, 21, 4);
  PrintAt(p, 22, 2, "Recording the solution...");
  PumpHost(p.machine);  // shown while the run is made
  std::string message;
  const bool kept =
      play.proofKeeper != nullptr && play.proofKeeper->KeepProof(play, proof, message);
  BlankTextRows(p, 21, 4);
  if (kept) {
    // Noted as a level save is, so that a replay of this run finds the file as
    // this run did before it was kept.
    p.machine.host->FileSaved(proof.file);
    Ask(p, "Kept as " + proof.file + " - press <SPACE>", " ");
  } else {
    Beep(p.machine);
    PrintAt(p, 21, 2, play.proofKeeper == nullptr ? "No recorder in this program" : message);
    Ask(p, "Not kept - press <SPACE>", " ");
  }
}

// The gold no way reaches, judged from where play starts the player: a board
// without a Player mark has him start on the respawn row, not nowhere.
std::vector<BoardCell> GoldNoWayReaches(LevelFileData board, const GameState& started) {
  bool player = false;
  for (const std::string& row : board.rows) player = player || row.find(tile::kPlayer) != row.npos;
  if (!player && IsOnLevel(started.PlayerCol, started.PlayerRow)) {
    std::string& row = board.rows[started.PlayerRow];
    if (static_cast<int>(row.size()) < started.PlayerCol) row.resize(started.PlayerCol, ' ');
    row[started.PlayerCol - 1] = tile::kPlayer;
  }
  std::vector<BoardCell> cells;
  for (const auto& [col, row] : UnreachedGold(board))
    cells.emplace_back(static_cast<int16_t>(col), static_cast<int16_t>(row));
  return cells;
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
  const GameState started = start->game;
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
  proof.unreached = GoldNoWayReaches(board, started);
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
      WatchSolution(play, editor, keys);
    }
    BlankTextRows(p, 23, 1);
    if (Ask(p, "Keep it as a recording? <Y/N>", "YyNn") == "Y") {
      KeepSolution(play, editor, answer, started);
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
