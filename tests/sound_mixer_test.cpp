// The front ends' sound: clips synthesised to their length, pitch and volume,
// and the mixer's voices as the game plays and stops its sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/sound_mixer.h"
#include "platform/world.h"
#include "sound/synth.h"

namespace hangar::app {
namespace {

// Counts the neighbouring pairs within [from, to) whose signs differ, with 0 taken as positive.
// The pair that straddles `from` is left out, and `to` must not pass the end of the samples. A
// steady tone gives two changes a cycle, so this stands in for pitch.
int SignChanges(const std::vector<float>& samples, size_t from, size_t to) {
  int changes = 0;
  for (size_t i = from + 1; i < to; ++i) changes += (samples[i - 1] < 0) != (samples[i] < 0);
  return changes;
}

TEST(WindowSound, ClipsAreSynthesisedToTheirLengthPitchAndVolume) {
  ClipDescription tone;
  tone.frequency = 440;
  tone.volume = 0.25f;
  tone.length = 0.5;
  const std::vector<float> samples = SynthesizeClip(tone, 8000);
  ASSERT_EQ(samples.size(), 4000u);
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::fabs(s));
  EXPECT_NEAR(loudest, 0.25f, 0.01f);
  // 440 Hz for 0.5 s is 220 cycles of two crossings each, hence 440; the slack of 3 covers the
  // ends.
  EXPECT_NEAR(SignChanges(samples, 0, samples.size()), 440, 3);
  EXPECT_LT(std::fabs(samples.front()), 0.01f);
  EXPECT_LT(std::fabs(samples.back()), 0.01f);

  ClipDescription chirp = tone;
  chirp.kind = ClipDescription::Kind::Chirp;
  chirp.frequency = 200;
  chirp.endFrequency = 800;
  const std::vector<float> sweep = SynthesizeClip(chirp, 8000);
  // Compares the last quarter of the 4000 samples with the first: a pitch that stayed put would
  // give about equal counts.
  EXPECT_GT(SignChanges(sweep, 3000, 4000), 2 * SignChanges(sweep, 0, 1000));

  ClipDescription noise = tone;
  noise.kind = ClipDescription::Kind::Noise;
  // The noise keeps the tone's 440 Hz, which as a tone would cross only about 440 times in these
  // samples.
  EXPECT_GT(SignChanges(SynthesizeClip(noise, 8000), 0, 4000), 1000);
}

// Game time and output time run apart here: Frame() moves only the world and lets the mixer catch
// up, Mix() moves only the voices. A test can therefore let a clip end in one while it still
// sounds in the other.
class WindowSoundMixer : public ::testing::Test {
 protected:
  // At this rate one sample is one millisecond, so Mix(0.05) asks for 50 samples.
  static constexpr int kRate = 1000;

  void SetUp() override {
    world_.SetSoundSink([this](const SoundEvent& event) { mixer_.Heard(world_, event); });
  }
  AudioSource& Source(const std::string& name, double length, bool loop) {
    AudioSource& a = world_.CreateObject(name).AddAudio();
    a.clip.length = length;
    a.loop = loop;
    return a;
  }
  void Frame(double dt) {
    world_.Frame(dt);
    // Sync comes after the world's frame, so the mixer sees which sources stopped or went in it.
    mixer_.Sync(world_);
  }
  // The loudest sample of the next `seconds` of output.
  float Mix(double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate));
    mixer_.Mix(out.data(), static_cast<int>(out.size()));
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    return loudest;
  }

  World world_;
  SoundMixer mixer_{kRate};
};

TEST_F(WindowSoundMixer, AOneShotPlaysOutInFull) {
  AudioSource& click = Source("click", 0.08, false);
  click.Play();
  Frame(0.1);   // the clip is over in game time before the mixer first sees it
  EXPECT_EQ(mixer_.voices(), 1u);
  Frame(0.1);
  // The clip is 80 samples long: this mix leaves 30 of them, and the next one runs past the end.
  Mix(0.05);
  EXPECT_EQ(mixer_.voices(), 1u) << "cut short when game time passed its end";
  Mix(0.05);
  EXPECT_EQ(mixer_.voices(), 0u);
}

TEST_F(WindowSoundMixer, ALoopPlaysUntilItsSourceStopsOrGoes) {
  AudioSource& music = Source("music", 0.2, true);
  music.Play();
  Frame(0.1);
  // One second is five rounds of the 0.2 s clip, so only a looping voice is still there.
  Mix(1);
  EXPECT_EQ(mixer_.voices(), 1u);
  music.Stop();
  Frame(0.1);
  // A fading voice still counts in voices() until enough output has been mixed to finish the fade.
  EXPECT_EQ(mixer_.fadingVoices(), 1u);
  Mix(0.1);
  EXPECT_EQ(mixer_.voices(), 0u);

  music.Play();
  Frame(0.1);
  EXPECT_EQ(mixer_.voices(), 1u);
  world_.Find("music")->Destroy();
  Frame(0.1);
  EXPECT_EQ(mixer_.fadingVoices(), 1u);
}

TEST_F(WindowSoundMixer, PlayingASourceThatPlaysLeavesItPlayingAndAnEndedOneStartsAgain) {
  AudioSource& cheer = Source("cheer", 1, false);
  cheer.Play();
  Frame(0.1);
  cheer.Play();
  Frame(0.1);
  EXPECT_EQ(mixer_.voices(), 1u);
  EXPECT_EQ(mixer_.fadingVoices(), 0u);
  // Takes game time to 1.2 s, past the clip's 1 s, so the source has ended and the Play below is a
  // new start; the mix then uses up the old voice.
  Frame(1);
  Mix(1.5);
  cheer.Play();
  Frame(0.1);
  EXPECT_EQ(mixer_.voices(), 1u) << "the first voice played out, the second is new";
  EXPECT_GT(Mix(0.2), 0.1f);
}

TEST_F(WindowSoundMixer, AOneShotStartedAsItsObjectGoesPlaysToItsEndAndALoopFades) {
  AudioSource& click = Source("click", 0.3, false);
  AudioSource& hum = Source("hum", 0.3, true);
  click.Play();
  hum.Play();
  world_.Find("click")->Destroy();
  world_.Find("hum")->Destroy();
  Frame(0.1);   // both objects go at the end of the frame that started them
  EXPECT_EQ(mixer_.voices(), 2u);
  EXPECT_EQ(mixer_.fadingVoices(), 1u) << "the loop has no end of its own";
  EXPECT_GT(Mix(0.2), 0.1f);
  Mix(0.2);
  EXPECT_EQ(mixer_.voices(), 0u);
}

TEST_F(WindowSoundMixer, EachOfTwoSourcesOfOneNameIsHeardAsItself) {
  AudioSource& first = Source("hamersound", 1, true);
  AudioSource& second = Source("hamersound", 1, true);
  second.Play();
  Frame(0.1);
  EXPECT_EQ(mixer_.voices(), 1u);
  EXPECT_EQ(mixer_.fadingVoices(), 0u) << "the playing loop was taken for the silent one of its name";
  EXPECT_GT(Mix(0.2), 0.1f);

  first.Play();
  Frame(0.1);
  EXPECT_EQ(mixer_.voices(), 2u);
  first.Stop();
  Frame(0.1);
  EXPECT_EQ(mixer_.fadingVoices(), 1u);
  Mix(0.1);
  EXPECT_EQ(mixer_.voices(), 1u) << "the second loop plays on";
  EXPECT_TRUE(second.IsPlaying());
}

TEST_F(WindowSoundMixer, MutingSilencesMusicAndSoundsEachWhileTheyRunOn) {
  AudioSource& music = Source("bgsound", 2, true);
  music.clip.kind = ClipDescription::Kind::Tune;
  music.Play();
  Frame(0.1);
  EXPECT_GT(Mix(0.5), 0.05f);
  // The first flag silences the music and the second the other sounds, as the click heard below
  // shows.
  mixer_.SetMuted(true, false);
  EXPECT_EQ(Mix(0.5), 0.0f);
  AudioSource& click = Source("click", 0.3, false);
  click.clip.kind = ClipDescription::Kind::Click;
  click.Play();
  Frame(0.1);
  EXPECT_GT(Mix(0.1), 0.05f) << "sounds still play";
  mixer_.SetMuted(true, true);
  click.Play();
  // Outlasts the 0.3 s click in game time, so the next Play starts it anew. The older click has
  // used up its 300 samples after the mixes of 0.1 and 0.2 s, which leaves the music and the new
  // click as the two voices.
  Frame(0.5);
  click.Play();
  Frame(0.1);
  EXPECT_EQ(Mix(0.2), 0.0f);
  EXPECT_EQ(mixer_.voices(), 2u) << "muted voices run on";
  mixer_.SetMuted(false, false);
  EXPECT_GT(Mix(0.1), 0.05f) << "the music comes back where it is";
}

}  // namespace
}  // namespace hangar::app
