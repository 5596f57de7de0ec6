// The game's sounds: every voice of the synthesiser, the menu's tune, the WAV
// files of `hangar sounds`, and the content's names for the kinds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sounds_command.h"
#include "platform/parts.h"
#include "session/temp_folder.h"
#include "sound/synth.h"
#include "sound/wav.h"

namespace hangar {
namespace {

namespace fs = std::filesystem;
using Kind = ClipDescription::Kind;
constexpr int kRate = 8000;

// The peak of [from, to), whatever its sign. `to` is cut to the size, so the default reaches the
// end, and an empty range gives 0.
float Loudest(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
  float loudest = 0;
  for (size_t i = from; i < std::min(to, samples.size()); ++i) loudest = std::max(loudest, std::fabs(samples[i]));
  return loudest;
}

ClipDescription Clip(Kind kind, float frequency, double length, float volume = 0.5f) {
  ClipDescription clip;
  clip.kind = kind;
  clip.frequency = frequency;
  clip.length = length;
  clip.volume = volume;
  return clip;
}

TEST(Synthesiser, EveryVoiceFillsItsLengthAtItsVolumeAndOneShotsEndSoftly) {
  for (Kind kind : {Kind::Click, Kind::Cheer, Kind::Hammer, Kind::Machine, Kind::Spray, Kind::Bell, Kind::Locked}) {
    SCOPED_TRACE(std::string(ClipKindName(kind)));
    const std::vector<float> samples = SynthesizeClip(Clip(kind, 600, 0.8, 0.4f), kRate);
    ASSERT_EQ(samples.size(), 6400u);
    // Checked from both sides: a voice that peaks below its volume fails just as one that exceeds
    // it.
    EXPECT_NEAR(Loudest(samples), 0.4f, 1e-4);
    // These two are let off the soft ending, so their last sample may stand at any level.
    if (kind != Kind::Machine && kind != Kind::Spray) {
      EXPECT_LT(std::fabs(samples.back()), 0.01f);
    }
  }
}

// The clips differ in nothing but their kind and have equal lengths, so samples can be compared
// index by index. The mean gap must exceed 0.01, which is 2% of the 0.5 volume.
TEST(Synthesiser, TheVoicesSoundDifferent) {
  std::vector<std::vector<float>> voices;
  for (Kind kind : {Kind::Click, Kind::Cheer, Kind::Hammer, Kind::Machine, Kind::Spray, Kind::Bell, Kind::Locked})
    voices.push_back(SynthesizeClip(Clip(kind, 600, 0.8), kRate));
  for (size_t a = 0; a < voices.size(); ++a)
    for (size_t b = a + 1; b < voices.size(); ++b) {
      double difference = 0;
      for (size_t i = 0; i < voices[a].size(); ++i) difference += std::fabs(voices[a][i] - voices[b][i]);
      EXPECT_GT(difference / static_cast<double>(voices[a].size()), 0.01) << a << " and " << b;
    }
}

TEST(Synthesiser, TheTuneIsAMelodyOfItsWholeLengthThatLoopsWithoutASeam) {
  const std::vector<float> tune = SynthesizeClip(Clip(Kind::Tune, 440, 32, 0.25f), kRate);
  ASSERT_EQ(tune.size(), 32u * kRate);
  EXPECT_NEAR(Loudest(tune), 0.25f, 1e-4);
  for (int second = 0; second < 32; ++second)
    EXPECT_GT(Loudest(tune, second * kRate, (second + 1) * kRate), 0.05f) << "second " << second << " is not silent";
  // The largest step between neighbours anywhere, and across the loop's seam.
  float step = 0;
  for (size_t i = 1; i < tune.size(); ++i) step = std::max(step, std::fabs(tune[i] - tune[i - 1]));
  // A loop steps from the last sample straight to the first; a jump there larger than any inside
  // the tune could be heard as a click.
  EXPECT_LE(std::fabs(tune.front() - tune.back()), step);
  // Not one note held: the pitch (zero crossings a quarter second) changes through the tune.
  std::vector<int> crossings;
  // Windows of 2000 samples, 128 in all; the condition admits only whole windows, the last
  // starting at 254000.
  for (size_t from = 0; from + kRate / 4 <= tune.size(); from += kRate / 4) {
    int n = 0;
    for (size_t i = from + 1; i < from + kRate / 4; ++i) n += (tune[i - 1] < 0) != (tune[i] < 0);
    crossings.push_back(n);
  }
  std::sort(crossings.begin(), crossings.end());
  // unique() drops only equal neighbours, so the counts have to be sorted first. What remains is
  // the number of different pitches, roughly.
  crossings.erase(std::unique(crossings.begin(), crossings.end()), crossings.end());
  EXPECT_GT(crossings.size(), 10u);
}

TEST(ClipKinds, EveryKindHasAContentNameAndBack) {
  // The kinds are written out by hand, so a new one is covered only once it is added here.
  for (Kind kind : {Kind::Tone, Kind::Noise, Kind::Chirp, Kind::Click, Kind::Cheer, Kind::Hammer, Kind::Machine,
                    Kind::Spray, Kind::Bell, Kind::Locked, Kind::Tune}) {
    const std::string_view name = ClipKindName(kind);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(ClipKindNamed(name), kind);
    // Searched with its quotes, so that a name which is merely part of a longer one does not pass.
    EXPECT_NE(ClipKindNames().find("\"" + std::string(name) + "\""), std::string::npos);
  }
  EXPECT_FALSE(ClipKindNamed("trumpet").has_value());
}

// ---------------------------------------------------------------- WAV files

struct WavFile {
  // The defaults are what a missing or too short file reads as: empty tags, zeros and no samples.
  std::string riff, wave, fmt, data;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0, dataBytes = 0;
  std::vector<int16_t> samples;
};

// Reads the header at fixed offsets, which holds only for a 16-byte format chunk followed directly
// by the data chunk. The tag at 36 is kept so that a test can check this.
WavFile ReadWav(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  WavFile w;
  // A file that could not be opened gives no bytes and ends here too, so the caller's checks fail
  // without reading out of range.
  if (bytes.size() < 44) return w;
  auto u16 = [&](size_t at) {
    // Low byte first. Each byte goes through uint8_t because a signed char of 0x80 or more would
    // spread its sign over the high bits.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  auto u32 = [&](size_t at) { return static_cast<uint32_t>(u16(at)) | static_cast<uint32_t>(u16(at + 2)) << 16; };
  w.riff = bytes.substr(0, 4);
  w.wave = bytes.substr(8, 4);
  w.fmt = bytes.substr(12, 4);
  w.format = u16(20);
  w.channels = u16(22);
  w.rate = u32(24);
  w.bits = u16(34);
  w.data = bytes.substr(36, 4);
  w.dataBytes = u32(40);
  // Runs to the end of the file and not to dataBytes, so the samples show what was really written.
  // The cast brings back the sign: 0x8001 is 32769 unsigned and -32767 here.
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) w.samples.push_back(static_cast<int16_t>(u16(at)));
  return w;
}

TEST(WavWriter, WritesPlainMonoPcmThatReadsBack) {
  std::string error;
  auto folder = app::TemporaryFolder::Create(error);
  ASSERT_TRUE(folder) << error;
  const fs::path file = folder->path() / "a.wav";
  // The scale is 32767: 0.5 gives 16383.5, rounded to 16384, -1 gives -32767, and 2 is cut to 1
  // first. Four samples of two bytes make the 8 data bytes.
  ASSERT_TRUE(WriteWav(file, {0, 0.5f, -1, 2}, 22050, error)) << error;
  const WavFile w = ReadWav(file);
  EXPECT_EQ(w.riff, "RIFF");
  EXPECT_EQ(w.wave, "WAVE");
  EXPECT_EQ(w.fmt, "fmt ");
  EXPECT_EQ(w.data, "data");
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.rate, 22050u);
  EXPECT_EQ(w.dataBytes, 8u);
  EXPECT_THAT(w.samples, ::testing::ElementsAre(0, 16384, -32767, 32767)) << "clamped to -1..1";
  // The parent folders do not exist, and the writer must report that instead of creating them.
  EXPECT_FALSE(WriteWav(folder->path() / "no" / "such" / "b.wav", {0}, 8000, error));
  EXPECT_THAT(error, ::testing::HasSubstr("cannot write"));
}

TEST(SoundsCommand, WritesEverySoundTheContentNames) {
  std::string error;
  auto folder = app::TemporaryFolder::Create(error);
  ASSERT_TRUE(folder) << error;
  std::ostringstream out, err;
  // The "sounds" folder is not made beforehand, so the command has to create it.
  ASSERT_EQ(app::RunSounds({HANGAR_CONTENT_DIR, folder->path() / "sounds"}, out, err), 0) << err.str();
  // A selection, not the full list of files; each must also be named in the command's output.
  for (const char* name : {"2-bgsound.wav", "2-click.wav", "3-locked.wav", "3-opensound.wav", "4-goodsound.wav"}) {
    const WavFile w = ReadWav(folder->path() / "sounds" / name);
    EXPECT_EQ(w.riff, "RIFF") << name;
    EXPECT_FALSE(w.samples.empty()) << name;
    EXPECT_NE(out.str().find(name), std::string::npos) << name;
  }
  // 32 s at 44100 samples a second, so this pins the command's rate as well as the tune's length.
  EXPECT_EQ(ReadWav(folder->path() / "sounds" / "2-bgsound.wav").samples.size(), 32u * 44100) << "the whole tune";
}

}  // namespace
}  // namespace hangar
