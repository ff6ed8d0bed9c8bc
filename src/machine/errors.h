// The error frame of the host layer: a failing service throws BasicError with the
// error number the game's platform would give; a guarded operation catches it and
// hands it to the error screen. ProgramEnd and WindowClosed unwind the whole run.
#pragma once

namespace qtod {

// Error numbers the services raise.
constexpr int kErrIllegalFunctionCall = 5;  // also: the display cannot show the graphics mode
constexpr int kErrOverflow = 6;
constexpr int kErrOutOfMemory = 7;  // also: a file larger than its kind can ever be
constexpr int kErrTypeMismatch = 13;
constexpr int kErrBadFileNumber = 52;
constexpr int kErrFileNotFound = 53;
constexpr int kErrBadFileMode = 54;
constexpr int kErrDeviceIO = 57;
constexpr int kErrDiskFull = 61;
constexpr int kErrInputPastEnd = 62;
constexpr int kErrPathAccess = 75;

// A failed service: error number as the game's platform numbers it.
struct BasicError {
  int number;
};

// The program ends now with this exit status (thrown by the closing screen).
struct ProgramEnd {
  int status;
};

// The player closed the window (or a headless timeline ran out): leave through the
// closing screen at once.
struct WindowClosed {};

}  // namespace qtod
