// The loudspeaker: the music-string player with its background note queue, and the
// beep. Notes are timed on the machine clock; the backend is told of each queued
// note and makes it sound (the window's audio, the headless WAV file).
//
// The music-string language, letters in either case, blanks ignored anywhere:
//   MB / MF      background / foreground mode (other M letters are passed over)
//   T n          tempo, quarter notes per minute, 32..255
//   L n          default note length 1/n of a whole note, 1..64
//   O n          octave 0..6
//   > <          one octave up / down, held at 6 and 0
//   A..G         a note of the current octave and length; one following + or #
//                raises it a semitone, - lowers it (B+ is the C above, C- the B below)
//   P n          a rest of 1/n of a whole note, 1..64
// Anything else is passed over, one character at a time; a number out of range, or
// a token missing its number, leaves the setting as it was (a rest is not played).
// Before the first string sets them the player stands at tempo 120, length 4 and
// octave 4, in foreground mode (see MusicState).
#include "machine/sound.h"

#include <algorithm>
#include <cmath>

#include "machine/timing.h"

namespace qtod {

namespace {

// C, C sharp, D, ..., B of octave 6 in Hz.
constexpr int kOctaveSix[12] = {4186, 4435, 4699, 4978, 5274, 5588,
                                5920, 6272, 6645, 7040, 7459, 7902};
// Semitone of the letters A..G within their octave.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

// The background queue holds at most this many notes and rests; a string whose
// notes do not all fit is not played (its settings still carry over), so a burst
// of tunes never holds up the program nor makes the music lag further and further.
constexpr std::size_t kMaxQueuedNotes = 64;

// The beep: a tone of 800 Hz for a quarter of a second.
constexpr int kBeepFrequency = 800;
constexpr double kBeepMs = 250.0;

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads the digits at i; false when there are none. Long digit runs hold at a
// value above every valid range.
bool ReadNumber(const std::string& s, std::size_t& i, int& value) {
  if (i >= s.size() || !IsDigit(s[i])) return false;
  value = 0;
  while (i < s.size() && IsDigit(s[i])) {
    value = std::min(value * 10 + (s[i] - '0'), 100000);
    ++i;
  }
  return true;
}

// Length of a note or rest of 1/n of a whole note at tempo t quarter notes a minute.
double SlotMs(int n, int tempo) {
  return 240000.0 / (static_cast<double>(n) * tempo);
}

// Puts notes behind those still queued; false when they do not fit.
bool Enqueue(Machine& m, std::vector<Note> notes) {
  RetireNotes(m);
  if (notes.empty()) return true;
  if (m.noteQueue.size() + notes.size() > kMaxQueuedNotes) return false;
  double start = std::max(m.nowMs, m.musicEndMs);
  for (Note& note : notes) {
    note.startMs += start;
    m.noteQueue.push_back(note);
    m.host->QueueNote(m, note);
  }
  m.musicEndMs = notes.back().startMs + notes.back().totalMs;
  return true;
}

}  // namespace

int PitchFrequency(int octave, int semitone) {
  int index = octave * 12 + semitone;
  int o = index >= 0 ? index / 12 : -((11 - index) / 12);
  int s = index - o * 12;
  o = std::clamp(o, -2, 10);
  return static_cast<int>(std::lround(std::ldexp(kOctaveSix[s], o - 6)));
}

std::vector<Note> ParseMusicString(MusicState& state, std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c != ' ' && c != '\t') s += Upper(c);
  }
  std::vector<Note> notes;
  double at = 0;
  auto add = [&](int frequency, double totalMs, double soundMs) {
    notes.push_back(Note{frequency, at, soundMs, totalMs});
    at += totalMs;
  };

  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i++];
    int n = 0;
    switch (c) {
      case 'M':
        if (i < s.size() && s[i] == 'B') state.background = true;
        if (i < s.size() && s[i] == 'F') state.background = false;
        if (i < s.size() &&
            (s[i] == 'B' || s[i] == 'F' || s[i] == 'N' || s[i] == 'L' || s[i] == 'S')) {
          ++i;
        }
        break;
      case 'T':
        if (ReadNumber(s, i, n) && n >= 32 && n <= 255) state.tempo = n;
        break;
      case 'L':
        if (ReadNumber(s, i, n) && n >= 1 && n <= 64) state.length = n;
        break;
      case 'O':
        if (ReadNumber(s, i, n) && n <= 6) state.octave = n;
        break;
      case '>':
        state.octave = std::min(state.octave + 1, 6);
        break;
      case '<':
        state.octave = std::max(state.octave - 1, 0);
        break;
      case 'P':
        if (ReadNumber(s, i, n) && n >= 1 && n <= 64) add(0, SlotMs(n, state.tempo), 0);
        break;
      default:
        if (c >= 'A' && c <= 'G') {
          int semitone = kLetterSemitone[c - 'A'];
          if (i < s.size() && (s[i] == '+' || s[i] == '#')) {
            ++semitone;
            ++i;
          } else if (i < s.size() && s[i] == '-') {
            --semitone;
            ++i;
          }
          double slot = SlotMs(state.length, state.tempo);
          add(PitchFrequency(state.octave, semitone), slot, slot * 7.0 / 8.0);
        }
        // Any other character is passed over.
        break;
    }
  }
  return notes;
}

void PlayMusicString(Machine& m, std::string_view text) {
  std::vector<Note> notes = ParseMusicString(m.music, text);
  Enqueue(m, std::move(notes));
  if (!m.music.background && m.musicEndMs > m.nowMs) {
    SleepMs(m, m.musicEndMs - m.nowMs);
    RetireNotes(m);
  }
}

// The beep takes its turn behind the music still to play and, like the background
// music, never holds up the program.
void Beep(Machine& m) {
  Enqueue(m, {Note{kBeepFrequency, 0, kBeepMs, kBeepMs}});
}

void RetireNotes(Machine& m) {
  while (!m.noteQueue.empty() &&
         m.noteQueue.front().startMs + m.noteQueue.front().totalMs <= m.nowMs) {
    m.noteQueue.pop_front();
  }
}

}  // namespace qtod
