// Placeholders for host-layer services not yet written; each is removed when it is built.
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/numbers.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/textfile.h"
#include "platform/timing.h"

namespace qtod {
// Gives the sound, random, number and file services fixed or minimal results. Music text yields no
// notes and the playing calls leave the machine untouched. File probes and whole-file reads answer
// false, while opening or reading a text file throws BasicError.
int PitchFrequency(int octave, int semitone) {
  (void)octave;
  (void)semitone;
  return 0;
}
std::vector<Note> ParseMusicString(MusicState& state, std::string_view text) {
  (void)state;
  (void)text;
  return {};
}
void PlayMusicString(Machine& m, std::string_view text) {
  (void)m;
  (void)text;
}
void Beep(Machine& m) {
  (void)m;
}
void RetireNotes(Machine& m) {
  (void)m;
}

void SeedRandom(Machine& m, uint32_t seed) {
  m.randomState = seed;
}
double RandomFraction(Machine& m) {
  (void)m;
  return 0.5;
}
long IntegerPart(double value) {
  // The cast drops the fraction toward zero: 2.7 gives 2 and -2.7 gives -2. The value must fit in
  // a long.
  return static_cast<long>(value);
}
long RoundHalfEven(double value) {
  return static_cast<long>(value);
}
std::string PrintForm(long value) {
  // A blank goes on both sides, so 5 becomes " 5 "; TextForm leaves out the trailing one and
  // ItemForm both.
  return " " + std::to_string(value) + " ";
}
std::string TextForm(long value) {
  return " " + std::to_string(value);
}
std::string ItemForm(long value) {
  return std::to_string(value);
}
long NumberFromText(std::string_view text) {
  (void)text;
  return 0;
}

std::string ResolveFileName(std::string_view name) {
  return std::string(name);
}
bool HostFileReadable(std::string_view name) {
  (void)name;
  return false;
}
bool ReadWholeFile(std::string_view name, std::vector<uint8_t>& out) {
  (void)name;
  (void)out;
  // The vector keeps its old contents, so callers must check the result before using it.
  return false;
}
void WriteWholeFile(std::string_view name, std::string_view data) {
  (void)name;
  (void)data;
}

void OpenForReading(TextFile& f, std::string_view name) {
  (void)f;
  (void)name;
  throw BasicError{53};
}
void OpenForWriting(TextFile& f, std::string_view name) {
  (void)f;
  (void)name;
}
void CloseFile(TextFile& f) {
  f.open = false;
}
bool AtEndOfFile(const TextFile& f) {
  (void)f;
  // A loop that tests this before each read ends at once and never meets the readers' exceptions.
  return true;
}
std::string ReadLine(TextFile& f, std::size_t width) {
  (void)f;
  (void)width;
  throw BasicError{62};
}
std::string ReadTextItem(TextFile& f) {
  (void)f;
  throw BasicError{62};
}
int ReadIntegerItem(TextFile& f) {
  (void)f;
  throw BasicError{62};
}
void WriteItems(TextFile& f, std::initializer_list<FileItem> items) {
  (void)f;
  (void)items;
}

}  // namespace qtod
