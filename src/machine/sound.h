// Loudspeaker services: the beep and the music-string player with its background
// queue. Notes are timed on the machine clock and handed to the backend to sound.
#pragma once

#include <string_view>
#include <vector>

#include "machine/machine.h"

namespace qtod {

// Frequency in Hz of semitone 0..11 (C .. B) in octave 0..6.
int PitchFrequency(int octave, int semitone);
// Parses a music string with the carried-over settings, giving its notes and rests
// in order (startMs relative to the string's start).
std::vector<Note> ParseMusicString(MusicState& state, std::string_view text);
// Plays a music string: queued behind the notes still to play; in background mode
// it returns at once, otherwise it waits until the notes have sounded.
void PlayMusicString(Machine& m, std::string_view text);
// One short standard alert tone.
void Beep(Machine& m);
// Drops notes that have finished sounding.
void RetireNotes(Machine& m);

}  // namespace qtod
