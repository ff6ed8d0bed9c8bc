// The hint file TODnn.HNT: plain text, one or two lines ended by CR LF or LF, read
// whole within its bound and cut to the play view's size.
#include "level/level_hint.h"

#include "machine/files.h"

namespace qtod {

namespace {

constexpr char kEndOfText = 0x1A;  // an old DOS end-of-file mark ends the text

std::string CleanLine(std::string_view raw) {
  std::string line;
  for (char c : raw.substr(0, kHintWidth)) {
    const auto u = static_cast<unsigned char>(c);
    line += (u >= 32 && u <= 126) ? c : ' ';
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

std::string HintFileName(std::string_view levelNumber) {
  return "TOD" + std::string(levelNumber) + ".HNT";
}

std::vector<std::string> ReadLevelHint(std::string_view levelNumber) {
  std::string bytes;
  if (ReadFileWithin(HintFileName(levelNumber), kHintFileBound, bytes) != BoundedRead::Done) {
    return {};
  }
  std::string_view text(bytes);
  text = text.substr(0, text.find(kEndOfText));
  std::vector<std::string> lines;
  while (!text.empty() && lines.size() < kHintLines) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    lines.push_back(CleanLine(raw));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace qtod
