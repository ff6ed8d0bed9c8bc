// The hint key in play: F1 asks, the end of the tick shows. The game stands still
// (the machine is held as in a pause) while the host shows the board's hint text,
// then, on a second F1, the way the search finds from here. Nothing of the game's
// state changes but the hint's own record, which the state dump shows.
#include "game/hints.h"

#include <string>
#include <string_view>

#include "game/game.h"
#include "level/level_hint.h"
#include "services/services.h"

namespace qtod {
namespace {

constexpr std::size_t kOverlayColumns = kHintWidth;  // characters a line of the overlay holds
constexpr int kViewRows = 20;
constexpr char kFillerKey = 'Q';  // the search's key for "no key this tick"
constexpr int kViewColumns = kBoardSize;

// Splits a text into lines of at most kOverlayColumns characters at its blanks.
std::vector<std::string> WrapText(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    while (word.size() > kOverlayColumns) {
      if (!line.empty()) lines.push_back(std::move(line)), line.clear();
      lines.emplace_back(word.substr(0, kOverlayColumns));
      word.remove_prefix(kOverlayColumns);
    }
    if (!line.empty() && line.size() + 1 + word.size() > kOverlayColumns) {
      lines.push_back(std::move(line));
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The keys of a way as a player reads them: the keys alone, without the waits and
// the fillers that keep a tick's key slot taken (a key play ignores).
std::string KeysToRead(std::string_view timeline) {
  std::string out;
  for (std::size_t i = 0; i < timeline.size(); ++i) {
    if (timeline[i] == '{') {
      const std::size_t close = timeline.find('}', i);
      if (close == std::string_view::npos) break;
      const std::string_view name = timeline.substr(i + 1, close - i - 1);
      i = close;
      if (name.rfind("WAIT", 0) == 0) continue;
      if (!out.empty()) out += ' ';
      out += name;
      continue;
    }
    if (timeline[i] == kFillerKey) continue;
    if (!out.empty()) out += ' ';
    out += timeline[i];
  }
  return out;
}

HostOverlay WayOverlay(const PlayPart& p, const HintWay& way) {
  HostOverlay o;
  o.lines = WrapText("The way: " + KeysToRead(way.keys));
  const DisplayState& d = p.display;
  for (const BoardCell& cell : way.path) {
    const int x = cell.first - d.ViewLeft, y = cell.second - d.ViewTop;
    if (x >= 0 && x < kViewColumns && y >= 0 && y < kViewRows) o.cells.emplace_back(x, y);
  }
  return o;
}

HostOverlay ProgressOverlay(long positions) {
  HostOverlay o;
  o.lines = {"Looking for a way...", std::to_string(positions) + " positions"};
  return o;
}

}  // namespace

void AskForHint(PlayPart& p) {
  p.hint.asked = -1;
}

void ShowHint(PlayPart& p) {
  Machine& m = p.machine;
  HintState& h = p.hint;
  h.asked = 0;
  h.hintsThisLevel += 1;
  const bool wasPaused = m.paused;
  m.paused = true;
  // The board's own hint; a board tried from the editor has none of its own. The
  // file is looked at as the run's other data files are, so that a recording of
  // the run replays only beside the same hint.
  std::vector<std::string> lines;
  if (p.game.testPlay == 0 && FileExists(p, HintFileName(p.game.LevelNumber)) != 0) {
    lines = ReadLevelHint(p.game.LevelNumber);
  }
  h.text.clear();
  for (const std::string& line : lines) h.text += (h.text.empty() ? "" : " ") + line;
  bool showWay = lines.empty();
  if (!showWay) {
    HostOverlay text;
    text.lines = lines;
    text.lines.emplace_back("F1: the way from here");
    showWay = m.host->HoldOverlay(m, text) == OverlayEnd::Again;
  }
  if (showWay) {
    HintWay way;
    if (p.hintSearch != nullptr) {
      way = p.hintSearch->FindWay(
          p, [&m](long positions) { m.host->ShowOverlay(m, ProgressOverlay(positions)); });
      m.host->ShowOverlay(m, HostOverlay{});
    }
    h.keys = way.found ? way.keys : std::string();
    HostOverlay answer;
    if (way.found) {
      answer = WayOverlay(p, way);
    } else {
      answer.lines = {"No way found from here"};
    }
    m.host->HoldOverlay(m, answer);
  }
  m.paused = wasPaused;
}

}  // namespace qtod
