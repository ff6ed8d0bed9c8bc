// Sequential text files with CR LF lines: whole-line reads into fixed-width texts,
// comma-separated item reads and item writes.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace qtod {

struct TextFile {
  std::string name;
  bool open = false;
  bool writing = false;
  std::string data;  // reading: the whole file; writing: what has been written so far
  std::size_t pos = 0;
};

// One item of a write statement: a text (written in double quotes) or a number.
struct FileItem {
  FileItem(std::string_view t) : isText(true), text(t) {}
  FileItem(const char* t) : isText(true), text(t) {}
  FileItem(long n) : isText(false), number(n) {}
  FileItem(int n) : isText(false), number(n) {}
  bool isText;
  std::string text;
  long number = 0;
};

// Opens a regular file of at most bound bytes. Throws BasicError: 53 when the file
// does not exist, 75 when it cannot be read (a folder or a device, say), 7 when it
// holds more than bound bytes: damaged data the game cannot take in.
void OpenForReading(TextFile& f, std::string_view name, std::size_t bound);
// Creates the file or replaces its contents when it is closed.
void OpenForWriting(TextFile& f, std::string_view name);
// Closing a written file puts it in place safely (see WriteWholeFile).
void CloseFile(TextFile& f);

bool AtEndOfFile(const TextFile& f);
// The next whole line, cut to width or padded with blanks. Past the end: error 62.
std::string ReadLine(TextFile& f, std::size_t width);
// The next text item (quoted or unquoted). Past the end: error 62.
std::string ReadTextItem(TextFile& f);
// The next integer item. Past the end: error 62; not a number: error 13;
// outside -32768..32767: error 6.
int ReadIntegerItem(TextFile& f);
// Writes the items separated by commas and ends the line.
void WriteItems(TextFile& f, std::initializer_list<FileItem> items);

}  // namespace qtod
