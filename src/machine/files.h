// File services of the host: names are matched without regard to case, as the
// game's platform did, so TOD05.SCR finds tod05.scr. Reading takes regular files
// only and never more than a bound the caller names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qtod {

// The path of an existing entry in the working directory (or the directory part
// of name) whose name matches name without regard to case; name itself when none.
std::string ResolveFileName(std::string_view name);

// A file opened for reading. Only a regular file opens: a device, a FIFO or a
// folder (or a link to one) is refused as a missing file is, so no read waits on
// a pipe or runs on without end on a device.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(std::string_view name);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The file's size in bytes now (0 when it is not open).
  std::size_t Size() const;
  // Reads the next count bytes at most into out (fewer only at the end of the
  // file); false on a read error.
  bool Read(std::size_t count, std::string& out);

 private:
  int fd_ = -1;
};

// True when the file is a regular file that can be opened for reading.
bool HostFileReadable(std::string_view name);

enum class BoundedRead { Done, Unreadable, TooLarge };
// Reads a whole regular file of at most bound bytes. A longer file gives TooLarge
// after reading one byte past the bound, whatever its real size.
BoundedRead ReadFileWithin(std::string_view name, std::size_t bound, std::string& out);

// Writes a whole file safely: a new file beside the old one, put in its place only
// once it is complete. A symbolic link stays a link and the file it names (made if
// it is not there yet) is the one written. Only a regular file or a new name is
// written: a device, a FIFO, a socket or a folder under the name, or at the end of
// its links, is refused and stays as it is. Every file the program and its tools
// write goes through here.
// The game's form: name is found without regard to case; throws BasicError on
// failure (75 for a refused name), the old file then intact.
void WriteWholeFile(std::string_view name, std::string_view data);
// The host's and the tools' form, for a path as the user gave it: false with a
// message naming the file and saying why. It does not wait for the disk.
bool WriteOutputFile(const std::string& path, std::string_view data, std::string& error);

// A save cut short (the program killed between making its new file and putting it
// in place) leaves that file, ".NAME.new<program id>-<attempt>", behind. This
// removes from the folder every such file whose program is gone.
void RemoveStaleSaveTemporaries(const std::string& folder);

}  // namespace qtod
