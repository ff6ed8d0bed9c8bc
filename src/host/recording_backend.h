// Recording and replaying a run at the backend's edge. Everything that reaches the
// program from outside passes through the backend's calls (polls, sleeps, idles),
// so a recorder that counts those calls and notes what each changed in the machine
// (new keystrokes, the lock states, the clock where it moved otherwise than asked,
// the window closed) has the whole input of the run; a replayer that makes the
// same changes at the same calls makes the same run, step for step.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"
#include "host/recording_file.h"
#include "machine/machine.h"

namespace qtod {

// The header of a recording made under these options: the program, the command
// tail and the host settings the game can see.
Recording RecordingHeader(const HostOptions& options);

// Wraps `inner`; at Finish the recording goes to `path`, written safely, with the
// header given and what the run itself tells (the seed, the lock states, the files).
std::unique_ptr<HostBackend> MakeRecordingBackend(std::unique_ptr<HostBackend> inner,
                                                  Recording header, std::string path);

// Plays `rec` back. `viewer` shows the run and keeps its pace (a QuietBackend when
// nothing is to be seen): its own keys are dropped, but a window closed through it
// ends the replay.
std::unique_ptr<HostBackend> MakeReplayBackend(std::unique_ptr<HostBackend> viewer, Recording rec);

// Compares the recorded data files with those in the run directory now; false with
// a message naming the first that differs. A file that holds what the recorded
// run's own last save left in it fits too, when the recording can put back what
// it held before (PutBackFilesBeforeTheirSaves).
bool CheckRecordedFiles(const Recording& rec, std::string& message);

// In the folder a replay runs in (a copy of the run directory): every file that
// holds the recorded run's own save gets back what the run found in it, or goes
// when the run found none. False with a message when that cannot be done.
bool PutBackFilesBeforeTheirSaves(const Recording& rec, std::string& error);

}  // namespace qtod
