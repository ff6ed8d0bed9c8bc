// Square-wave synthesis of loudspeaker notes and the WAV file writer.
#include "host/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "machine/files.h"

namespace qtod {
namespace {

// Rounds to the nearest sample: 1 ms at 22050 samples a second is 22.05, so 22.
long MsToSamples(double ms, int sampleRate) {
  return std::lround(ms * sampleRate / 1000.0);
}

// Lowest byte first, as WAV wants it: 44 in four bytes is 2C 00 00 00.
void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

void AppendNoteSamples(std::vector<int16_t>& out, const Note& note, int sampleRate) {
  // The total is held at zero or more first, because std::clamp below needs its upper bound not to
  // lie under its lower one. A note that sounds longer than its slot is cut at the slot's end.
  long total = std::max(0L, MsToSamples(note.totalMs, sampleRate));
  long sounding = std::clamp(MsToSamples(note.soundMs, sampleRate), 0L, total);
  out.reserve(out.size() + total);
  for (long i = 0; i < total; ++i) {
    int16_t v = 0;
    if (note.frequency > 0 && i < sounding) {
      // Half a period high, half a period low.
      double phase = std::fmod(static_cast<double>(i) * note.frequency / sampleRate, 1.0);
      // At 441 Hz and 44100 samples a second a period is 100 samples: 50 high, then 50 low. Each
      // note starts anew at the high half.
      v = phase < 0.5 ? kSpeakerAmplitude : static_cast<int16_t>(-kSpeakerAmplitude);
    }
    out.push_back(v);
  }
}

std::vector<int16_t> RenderNotes(const std::vector<Note>& notes, int sampleRate) {
  std::vector<int16_t> track;
  for (const Note& note : notes) {
    long start = std::max(0L, MsToSamples(note.startMs, sampleRate));
    std::vector<int16_t> samples;
    AppendNoteSamples(samples, note, sampleRate);
    // The track only grows, and gaps between notes are filled with silence. Where two slots
    // overlap, the later note in the list replaces the earlier samples, its silent tail included;
    // nothing is mixed.
    if (track.size() < static_cast<std::size_t>(start) + samples.size()) {
      track.resize(start + samples.size(), 0);
    }
    std::copy(samples.begin(), samples.end(), track.begin() + start);
  }
  return track;
}

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int sampleRate,
                  std::string& error) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> file;
  file.reserve(44 + dataBytes);
  for (char c : std::string("RIFF")) file.push_back(static_cast<uint8_t>(c));
  // The RIFF size leaves out its own 8 bytes of the 44-byte header: 10 samples make 20 data bytes
  // and a size of 56.
  PutLE(file, 36 + dataBytes, 4);
  for (char c : std::string("WAVEfmt ")) file.push_back(static_cast<uint8_t>(c));
  PutLE(file, 16, 4);              // format chunk size
  PutLE(file, 1, 2);               // PCM
  PutLE(file, 1, 2);               // mono
  PutLE(file, sampleRate, 4);      // samples per second
  PutLE(file, sampleRate * 2, 4);  // bytes per second
  PutLE(file, 2, 2);               // bytes per sample frame
  PutLE(file, 16, 2);              // bits per sample
  for (char c : std::string("data")) file.push_back(static_cast<uint8_t>(c));
  PutLE(file, dataBytes, 4);
  // The cast keeps the two's complement bits: -6000 is 0xE890, written 90 E8.
  for (int16_t s : samples) PutLE(file, static_cast<uint16_t>(s), 2);
  return WriteOutputFile(
      path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()), error);
}

}  // namespace qtod
