// Sequential text files as the game uses them for its levels and its help text: a
// file opened for reading is taken in whole, up to the bound its kind allows, and
// read line by line or item by item;
// a file opened for writing is collected and put in place when it is closed, so a
// failed save never destroys the file that was there before.
#include "machine/textfile.h"

#include <sys/stat.h>

#include "machine/errors.h"
#include "machine/files.h"
#include "machine/numbers.h"

namespace qtod {

namespace {

constexpr char kQuote = '"';
constexpr char kEndOfText = 0x1A;  // an old DOS end-of-file mark

void RequireReading(const TextFile& f) {
  if (!f.open) throw BasicError{kErrBadFileNumber};
  if (f.writing) throw BasicError{kErrBadFileMode};
}

bool AtLineEnd(const TextFile& f) {
  return f.data[f.pos] == '\n' ||
         (f.data[f.pos] == '\r' && f.pos + 1 < f.data.size() && f.data[f.pos + 1] == '\n');
}

// Steps over one line end (CR LF, or a lone LF) at the position, if there is one.
void SkipLineEnd(TextFile& f) {
  if (f.pos < f.data.size() && f.data[f.pos] == '\r') ++f.pos;
  if (f.pos < f.data.size() && f.data[f.pos] == '\n') ++f.pos;
}

void SkipBlanks(TextFile& f) {
  while (f.pos < f.data.size() && f.data[f.pos] == ' ') ++f.pos;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Steps over the rest of an item up to and including its separator: a comma or a
// line end. The end of the data ends an item too.
void SkipToNextItem(TextFile& f) {
  while (f.pos < f.data.size()) {
    if (f.data[f.pos] == ',') {
      ++f.pos;
      return;
    }
    if (AtLineEnd(f)) {
      SkipLineEnd(f);
      return;
    }
    ++f.pos;
  }
}

}  // namespace

void OpenForReading(TextFile& f, std::string_view name, std::size_t bound) {
  std::string bytes;
  switch (ReadFileWithin(name, bound, bytes)) {
    case BoundedRead::Done:
      break;
    case BoundedRead::TooLarge:
      throw BasicError{kErrOutOfMemory};
    case BoundedRead::Unreadable: {
      struct stat st;
      bool exists = ::stat(ResolveFileName(name).c_str(), &st) == 0;
      throw BasicError{exists ? kErrPathAccess : kErrFileNotFound};
    }
  }
  f.name = std::string(name);
  f.open = true;
  f.writing = false;
  f.data = std::move(bytes);
  // A file ended with the old end-of-file mark reads as if the mark were not there.
  while (!f.data.empty() && f.data.back() == kEndOfText) f.data.pop_back();
  f.pos = 0;
}

void OpenForWriting(TextFile& f, std::string_view name) {
  f.name = std::string(name);
  f.open = true;
  f.writing = true;
  f.data.clear();
  f.pos = 0;
}

void CloseFile(TextFile& f) {
  if (!f.open) return;
  bool wasWriting = f.writing;
  f.open = false;
  f.writing = false;
  std::string data = std::move(f.data);
  f.data.clear();
  f.pos = 0;
  if (wasWriting) WriteWholeFile(f.name, data);
}

bool AtEndOfFile(const TextFile& f) {
  return !f.open || f.writing || f.pos >= f.data.size();
}

std::string ReadLine(TextFile& f, std::size_t width) {
  RequireReading(f);
  if (f.pos >= f.data.size()) throw BasicError{kErrInputPastEnd};
  std::size_t end = f.data.find('\n', f.pos);
  std::size_t next = end == std::string::npos ? f.data.size() : end + 1;
  if (end == std::string::npos) end = f.data.size();
  if (end > f.pos && f.data[end - 1] == '\r') --end;
  std::string line = f.data.substr(f.pos, end - f.pos);
  f.pos = next;
  line.resize(width, ' ');
  return line;
}

std::string ReadTextItem(TextFile& f) {
  RequireReading(f);
  if (f.pos >= f.data.size()) throw BasicError{kErrInputPastEnd};
  SkipBlanks(f);
  if (f.pos < f.data.size() && f.data[f.pos] == kQuote) {
    // A quoted text runs to the next double quote; whatever stands between the
    // closing quote and the separator is passed over with the separator.
    std::size_t close = f.data.find(kQuote, f.pos + 1);
    std::size_t end = close == std::string::npos ? f.data.size() : close;
    std::string text = f.data.substr(f.pos + 1, end - f.pos - 1);
    f.pos = close == std::string::npos ? f.data.size() : close + 1;
    SkipToNextItem(f);
    return text;
  }
  std::size_t start = f.pos;
  while (f.pos < f.data.size() && f.data[f.pos] != ',' && !AtLineEnd(f)) ++f.pos;
  std::string text(TrimBlanks(std::string_view(f.data).substr(start, f.pos - start)));
  SkipToNextItem(f);
  return text;
}

int ReadIntegerItem(TextFile& f) {
  std::string item = ReadTextItem(f);
  std::string_view text = TrimBlanks(item);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  if (i == text.size()) throw BasicError{kErrTypeMismatch};
  for (std::size_t k = i; k < text.size(); ++k) {
    if (text[k] < '0' || text[k] > '9') throw BasicError{kErrTypeMismatch};
  }
  long value = NumberFromText(text);
  if (value < -32768 || value > 32767) throw BasicError{kErrOverflow};
  return static_cast<int>(value);
}

void WriteItems(TextFile& f, std::initializer_list<FileItem> items) {
  if (!f.open) throw BasicError{kErrBadFileNumber};
  if (!f.writing) throw BasicError{kErrBadFileMode};
  bool first = true;
  for (const FileItem& item : items) {
    if (!first) f.data += ',';
    first = false;
    if (item.isText) {
      f.data += kQuote;
      f.data += item.text;
      f.data += kQuote;
    } else {
      f.data += ItemForm(item.number);
    }
  }
  f.data += "\r\n";
}

}  // namespace qtod
