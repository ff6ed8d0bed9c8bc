// The hint key in play. F1 holds the game as Pause does and the host shows, over
// the play view, first the board's hint text (if it has one), then on a second F1
// the way from where the player stands: the keys of the next stretch, up to the
// next gold taken or enemy buried, and the cells he will cross. The way comes from
// a search that the shell hands to play (play cannot reach it itself); nothing of
// the game changes while a hint is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qtod {

struct PlayPart;

// A board cell as column and row.
using BoardCell = std::pair<int16_t, int16_t>;

// What the search found: the keys in the key-timeline form ({WAIT n} between
// keys, in machine milliseconds from the moment the hint ends) and the cells the
// player crosses on the way, in order.
struct HintWay {
  bool found = false;
  std::string keys;
  std::vector<BoardCell> path;
};

// Finds the way for a hint. `progress` is called now and then with the positions
// searched so far, so the host can show that the search goes on.
class HintSearch {
 public:
  virtual ~HintSearch() = default;
  virtual HintWay FindWay(const PlayPart& p, const std::function<void(long)>& progress) = 0;
};

// The editor's last proof of its board: "winnable" or "not proven" ("" before
// the first), the play time and keys of the way found, and the gold cells no way
// reaches.
struct HintProof {
  std::string result;
  int32_t playMs = 0;
  std::string keys;
  std::vector<BoardCell> unreached;
};

// The board's hint text and the last way shown, for the state dump; the hints
// asked for on this level, shown with the level's result; the editor's last proof.
struct HintState {
  std::string text;
  std::string keys;
  int16_t asked = 0;  // F1 pressed in this tick: shown at its end
  int16_t hintsThisLevel = 0;
  int16_t hintsLastLevel = -1;  // -1: no level completed yet
  HintProof proof;
};

// Every field under its own name, in order, for the state dump and the tests'
// reader of it: f(name, field) for each.
template <class S, class F>
requires std::is_same_v<std::remove_const_t<S>, HintProof>
void VisitFields(S& h, F&& f) {
  f("result", h.result);
  f("playMs", h.playMs);
  f("keys", h.keys);
  f("unreached", h.unreached);
}

template <class S, class F>
requires std::is_same_v<std::remove_const_t<S>, HintState>
void VisitFields(S& h, F&& f) {
  f("text", h.text);
  f("keys", h.keys);
  f("asked", h.asked);
  f("hintsThisLevel", h.hintsThisLevel);
  f("hintsLastLevel", h.hintsLastLevel);
  f("proof", h.proof);
}

// F1 was pressed: the hint is shown at the end of the tick, a clean step of play.
void AskForHint(PlayPart& p);
void ShowHint(PlayPart& p);

}  // namespace qtod
