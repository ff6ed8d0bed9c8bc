// The loudspeaker as a square wave: samples of one note, and a whole run's notes
// written as a WAV file at their times on the machine clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace qtod {

constexpr int16_t kSpeakerAmplitude = 6000;

// Appends the samples of one note slot: the square wave for soundMs (silence for a
// rest), then silence for the rest of totalMs.
void AppendNoteSamples(std::vector<int16_t>& out, const Note& note, int sampleRate);

// Writes 16-bit mono PCM; false with a message when the file cannot be written.
bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int sampleRate,
                  std::string& error);

// Renders notes at their start times into one track of samples.
std::vector<int16_t> RenderNotes(const std::vector<Note>& notes, int sampleRate);

}  // namespace qtod
