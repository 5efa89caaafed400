#include "platform/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/errors.h"

namespace md {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRate = 44100;
constexpr int kBlipFrames = kRate / 5;     // 0.2 s
constexpr int kHumFrames = kRate * 3 / 5;  // 0.6 s
constexpr auto kGenerous = 5s;             // how long an end may take to show up at most

// A 441 Hz tone, 16-bit mono. The phase is chosen so that no sample is zero: every frame of it
// that gets mixed can be counted in the output.
std::vector<std::int16_t> tone(int frames) {
  std::vector<std::int16_t> samples(static_cast<size_t>(frames));
  for (int n = 0; n < frames; ++n) {
    const double phase = 2 * std::numbers::pi * n / 100.0 + std::numbers::pi / 4;
    samples[static_cast<size_t>(n)] =
        static_cast<std::int16_t>(std::lround(8000 * std::sin(phase)));
  }
  return samples;
}

int peakOf(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

void put16(std::ofstream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

void writeWav(const fs::path& file, const std::vector<std::int16_t>& samples) {
  std::ofstream out(file, std::ios::binary);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);         // format chunk size
  put16(out, 1);          // PCM
  put16(out, 1);          // mono
  put32(out, kRate);      // frames per second
  put32(out, kRate * 2);  // bytes per second
  put16(out, 2);          // bytes per frame
  put16(out, 16);         // bits per sample
  out.write("data", 4);
  put32(out, dataBytes);
  for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
}

// The sound files of these tests, written once into a temporary folder and removed at exit.
struct ToneFiles {
  fs::path dir;
  SoundManifest manifest;
  int tonePeak = 0;

  ToneFiles() {
    dir = fs::temp_directory_path() / ("mixer_audio_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const auto blip = tone(kBlipFrames);
    tonePeak = peakOf(blip);
    writeWav(dir / "blip.wav", blip);
    writeWav(dir / "hum.wav", tone(kHumFrames));
    std::ofstream(dir / "broken.wav") << "this is not a sound";
    const std::string truncated("RIFF\x24\0\0\0WAVEfmt but nothing more", 31);
    std::ofstream(dir / "truncated.wav", std::ios::binary) << truncated;
    manifest = SoundManifest({
        {"Blip", dir / "blip.wav", double(kBlipFrames) / kRate, {}},
        {"Hum", dir / "hum.wav", double(kHumFrames) / kRate, {}},
        {"Broken", dir / "broken.wav", 1.0, {}},
        {"Absent", dir / "absent.wav", 1.0, {}},
        {"Truncated", dir / "truncated.wav", 0.3, {}},
    });
  }
  ~ToneFiles() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

const ToneFiles& files() {
  static const ToneFiles f;
  return f;
}

void useDummyDriverUnlessSet() { setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0); }

// Polls takeEnded until `enough` holds for everything collected, or the generous limit passes.
std::vector<PlayId> collectEnded(Audio& audio,
                                 const std::function<bool(const std::vector<PlayId>&)>& enough) {
  std::vector<PlayId> all;
  const auto deadline = std::chrono::steady_clock::now() + kGenerous;
  while (!enough(all) && std::chrono::steady_clock::now() < deadline) {
    SDL_Delay(5);
    for (PlayId id : audio.takeEnded()) all.push_back(id);
  }
  return all;
}

std::vector<PlayId> collectUntilEnded(Audio& audio, std::vector<PlayId> plays) {
  return collectEnded(audio, [&](const std::vector<PlayId>& got) {
    return std::all_of(plays.begin(), plays.end(),
                       [&](PlayId p) { return std::find(got.begin(), got.end(), p) != got.end(); });
  });
}

// Everything takeEnded reports while `wait` passes.
std::vector<PlayId> endedDuring(Audio& audio, std::chrono::milliseconds wait) {
  std::vector<PlayId> all;
  const auto until = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < until) {
    SDL_Delay(5);
    for (PlayId id : audio.takeEnded()) all.push_back(id);
  }
  return all;
}

bool waitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kGenerous;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    SDL_Delay(2);
  }
  return true;
}

std::vector<PlayId> ids(const std::vector<PlayInfo>& infos) {
  std::vector<PlayId> out;
  for (const auto& i : infos) out.push_back(i.id);
  return out;
}

// ---------------------------------------------------------------------------------------------
// What both modes promise: run once on the (dummy) device and once silent.

enum class Mode { Device, Silent };
const char* nameOf(Mode m) { return m == Mode::Device ? "Device" : "Silent"; }
void PrintTo(Mode m, std::ostream* os) { *os << nameOf(m); }

std::unique_ptr<MixerAudio> makeAudio(Mode mode) {
  useDummyDriverUnlessSet();
  if (mode == Mode::Device) return std::make_unique<MixerAudio>(files().manifest);
  return MixerAudio::silentForTesting(files().manifest);
}

class MixerAudioTest : public testing::TestWithParam<Mode> {
 protected:
  void SetUp() override {
    audio_ = makeAudio(GetParam());
    ASSERT_EQ(audio_->silent(), GetParam() == Mode::Silent) << "the dummy sound driver should open";
    blip_ = audio_->createSound("Blip");
    hum_ = audio_->createSound("Hum");
  }

  std::unique_ptr<MixerAudio> audio_;
  SoundId blip_ = -1;
  SoundId hum_ = -1;
};

INSTANTIATE_TEST_SUITE_P(Modes, MixerAudioTest, testing::Values(Mode::Device, Mode::Silent),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

TEST_P(MixerAudioTest, AFinishedPlayIsReportedOnceOnTheCallingThread) {
  const PlayId play = audio_->play(blip_);
  EXPECT_TRUE(audio_->isPlaying(play));

  std::vector<std::thread::id> reportedOn;
  const auto ended = collectEnded(*audio_, [&](const std::vector<PlayId>& got) {
    if (reportedOn.size() < got.size()) reportedOn.resize(got.size(), std::this_thread::get_id());
    return !got.empty();
  });
  ASSERT_EQ(ended, std::vector<PlayId>{play}) << "within " << kGenerous.count() << " s";
  for (auto thread : reportedOn) EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_FALSE(audio_->isPlaying(play));
  EXPECT_TRUE(audio_->playing().empty());

  EXPECT_TRUE(endedDuring(*audio_, 300ms).empty()) << "reported a second time";
}

TEST_P(MixerAudioTest, PlayIdsAreNeverReused) {
  const PlayId first = audio_->play(blip_);
  audio_->stop(first);
  const PlayId second = audio_->play(blip_);
  EXPECT_NE(first, second);
  audio_->stopAll();
  EXPECT_NE(audio_->play(blip_), second);
}

struct StopCase {
  const char* name;
  // Stops what the test started: a short play `blip` and one that loops without end.
  std::function<void(MixerAudio&, PlayId blip, PlayId loop)> stop;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class MixerAudioStopTest : public testing::WithParamInterface<std::tuple<Mode, StopCase>>,
                           public testing::Test {
 protected:
  void SetUp() override {
    audio_ = makeAudio(std::get<0>(GetParam()));
    ASSERT_EQ(audio_->silent(), std::get<0>(GetParam()) == Mode::Silent);
  }
  std::unique_ptr<MixerAudio> audio_;
};

const StopCase kStopCases[] = {
    {"EachByItself",
     [](MixerAudio& a, PlayId blip, PlayId loop) {
       a.stop(blip);
       a.stop(loop);
     }},
    {"All", [](MixerAudio& a, PlayId, PlayId) { a.stopAll(); }},
    {"TwiceOver",
     [](MixerAudio& a, PlayId blip, PlayId loop) {
       a.stop(blip);
       a.stop(blip);
       a.stopAll();
       a.stop(loop);
     }},
};

TEST_P(MixerAudioStopTest, StoppedPlaysNeverReportAnEnd) {
  MixerAudio& audio = *audio_;
  const PlayId blip = audio.play(audio.createSound("Blip"));
  const PlayId loop = audio.play(audio.createSound("Hum"), kLoopForever);
  SDL_Delay(50);  // mid-way through the shorter one
  std::get<1>(GetParam()).stop(audio, blip, loop);

  EXPECT_FALSE(audio.isPlaying(blip));
  EXPECT_FALSE(audio.isPlaying(loop));
  EXPECT_TRUE(audio.playing().empty());
  // Past the length of both: a stopped play must not turn up as ended, now or later.
  EXPECT_TRUE(endedDuring(audio, 800ms).empty());
}

INSTANTIATE_TEST_SUITE_P(Stops, MixerAudioStopTest,
                         testing::Combine(testing::Values(Mode::Device, Mode::Silent),
                                          testing::ValuesIn(kStopCases)),
                         [](const auto& info) {
                           return std::string(nameOf(std::get<0>(info.param))) +
                                  std::get<1>(info.param).name;
                         });

TEST_P(MixerAudioTest, AStopAfterTheEndButBeforeItIsTakenWithdrawsTheEnd) {
  const PlayId play = audio_->play(blip_);
  ASSERT_TRUE(waitUntil([&] { return !audio_->isPlaying(play); }));
  audio_->stop(play);
  EXPECT_TRUE(audio_->takeEnded().empty());
}

TEST_P(MixerAudioTest, StoppingAnUnknownOrReportedPlayDoesNothing) {
  audio_->stop(12345);
  const PlayId play = audio_->play(blip_);
  ASSERT_EQ(collectUntilEnded(*audio_, {play}), std::vector<PlayId>{play});
  audio_->stop(play);
  audio_->setVolume(play, 0.5);
  EXPECT_EQ(audio_->volume(play), 0);

  const PlayId next = audio_->play(blip_);
  EXPECT_EQ(collectUntilEnded(*audio_, {next}), std::vector<PlayId>{next});
}

TEST_P(MixerAudioTest, TwoPlaysOfOneSoundOverlapAndBothEnd) {
  const PlayId first = audio_->play(hum_);
  const PlayId second = audio_->play(hum_);
  EXPECT_TRUE(audio_->isPlaying(first));
  EXPECT_TRUE(audio_->isPlaying(second));
  const auto now = audio_->playing();
  ASSERT_EQ(ids(now), (std::vector<PlayId>{first, second})) << "oldest first";
  EXPECT_EQ(now[0].asset, "Hum");
  EXPECT_EQ(now[1].asset, "Hum");

  auto ended = collectUntilEnded(*audio_, {first, second});
  std::sort(ended.begin(), ended.end());
  EXPECT_EQ(ended, (std::vector<PlayId>{first, second}));
}

TEST_P(MixerAudioTest, EndsComeInTheOrderTheyHappened) {
  const PlayId longer = audio_->play(hum_);
  const PlayId shorter = audio_->play(blip_);
  // Taken in one go, so the order is the backend's and not that of the polls.
  ASSERT_TRUE(waitUntil([&] { return !audio_->isPlaying(longer) && !audio_->isPlaying(shorter); }));
  EXPECT_EQ(audio_->takeEnded(), (std::vector<PlayId>{shorter, longer}));
}

// How far a play has come follows the clock, less the buffer the device plays before it is
// heard; it is 0 once the play is stopped.
TEST_P(MixerAudioTest, APlayTellsHowFarItHasCome) {
  const PlayId play = audio_->play(hum_, kLoopForever);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_LT(audio_->elapsed(play), 0.02);
  std::this_thread::sleep_for(300ms);
  const double elapsed = audio_->elapsed(play);
  const double slept =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_GT(elapsed, 0.25);
  EXPECT_LE(elapsed, slept + 0.002);
  audio_->stop(play);
  EXPECT_EQ(audio_->elapsed(play), 0);
}

TEST_P(MixerAudioTest, MorePlaysThanChannelsAllSoundAndAllEnd) {
  std::vector<PlayId> plays;
  for (int i = 0; i < 100; ++i) plays.push_back(audio_->play(hum_));
  EXPECT_EQ(ids(audio_->playing()), plays);

  auto ended = collectUntilEnded(*audio_, plays);
  std::sort(ended.begin(), ended.end());
  EXPECT_EQ(ended, plays);
}

TEST_P(MixerAudioTest, AnEndlessLoopPlaysUntilStopped) {
  const PlayId play = audio_->play(blip_, kLoopForever);
  EXPECT_TRUE(endedDuring(*audio_, 800ms).empty()) << "four lengths of the sound";
  EXPECT_TRUE(audio_->isPlaying(play));
  audio_->stop(play);
  EXPECT_FALSE(audio_->isPlaying(play));
  EXPECT_TRUE(endedDuring(*audio_, 300ms).empty());
}

struct ReuseCase {
  const char* name;
  bool stopFirst;  // else the first play ends by itself, and is not taken before the second
};

void PrintTo(const ReuseCase& c, std::ostream* os) { *os << c.name; }

class MixerAudioReuseTest : public testing::WithParamInterface<std::tuple<Mode, ReuseCase>>,
                            public testing::Test {};

// One play at a time, so the second play takes the channel the first one had.
TEST_P(MixerAudioReuseTest, AReusedChannelDoesNotMixUpWhoseEndItIs) {
  auto audio = makeAudio(std::get<0>(GetParam()));
  ASSERT_EQ(audio->silent(), std::get<0>(GetParam()) == Mode::Silent);
  const SoundId blip = audio->createSound("Blip");
  const SoundId hum = audio->createSound("Hum");

  if (std::get<1>(GetParam()).stopFirst) {
    const PlayId first = audio->play(hum);
    audio->stop(first);
    const PlayId second = audio->play(blip);
    EXPECT_EQ(collectUntilEnded(*audio, {second}), std::vector<PlayId>{second});
    EXPECT_TRUE(endedDuring(*audio, 700ms).empty()) << "the stopped play turned up";
  } else {
    const PlayId first = audio->play(blip);
    ASSERT_TRUE(waitUntil([&] { return !audio->isPlaying(first); }));
    const PlayId second = audio->play(hum);
    EXPECT_EQ(audio->takeEnded(), std::vector<PlayId>{first});
    EXPECT_TRUE(audio->isPlaying(second));
    EXPECT_EQ(collectUntilEnded(*audio, {second}), std::vector<PlayId>{second});
  }
}

const ReuseCase kReuseCases[] = {{"AfterAStop", true}, {"AfterAnUntakenEnd", false}};

INSTANTIATE_TEST_SUITE_P(Reuse, MixerAudioReuseTest,
                         testing::Combine(testing::Values(Mode::Device, Mode::Silent),
                                          testing::ValuesIn(kReuseCases)),
                         [](const auto& info) {
                           return std::string(nameOf(std::get<0>(info.param))) +
                                  std::get<1>(info.param).name;
                         });

struct VolumeCase {
  double atPlay;
  std::optional<double> setTo;
  double expected;
};

TEST_P(MixerAudioTest, VolumeIsPerPlayAndClamped) {
  const VolumeCase cases[] = {
      {0.5, std::nullopt, 0.5}, {2.0, std::nullopt, 1.0}, {-1.0, std::nullopt, 0.0},
      {1.0, 0.25, 0.25},        {0.0, 7.0, 1.0},          {1.0, -0.5, 0.0},
  };
  const PlayId other = audio_->play(hum_, kLoopForever, 0.75);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "play at " << c.atPlay << ", set to "
                                    << (c.setTo ? std::to_string(*c.setTo) : "-"));
    const PlayId play = audio_->play(hum_, kLoopForever, c.atPlay);
    if (c.setTo) audio_->setVolume(play, *c.setTo);
    EXPECT_EQ(audio_->volume(play), c.expected);
    const auto now = audio_->playing();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[1].volume, c.expected);
    EXPECT_EQ(audio_->volume(other), 0.75) << "another play's volume changed";
    audio_->stop(play);
  }
}

TEST_P(MixerAudioTest, ASoundIsCreatedOncePerAsset) {
  EXPECT_EQ(audio_->createSound("Blip"), blip_);
  EXPECT_EQ(audio_->createSound("Hum"), hum_);
  EXPECT_NE(blip_, hum_);
}

TEST_P(MixerAudioTest, AnAssetOutsideTheManifestThrowsNamingIt) {
  try {
    audio_->createSound("Nowhere");
    ADD_FAILURE() << "no AssetError";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find("Nowhere"), std::string::npos) << e.what();
  }
  const PlayId play = audio_->play(blip_);
  EXPECT_EQ(collectUntilEnded(*audio_, {play}), std::vector<PlayId>{play});
}

// Everything written to standard error while `body` runs.
std::string stderrOf(const std::function<void()>& body) {
  const fs::path file = fs::temp_directory_path() / ("mixer_stderr_" + std::to_string(getpid()));
  std::cerr.flush();
  const int saved = dup(STDERR_FILENO);
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, STDERR_FILENO);
  close(fd);
  body();
  std::cerr.flush();
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  fs::remove(file);
  return text;
}

// A missing or broken file must not keep the book shut: the sound is created, one line names
// it, and its plays are silent but last the manifest's length, so what waits for the end goes
// on; it stops like any play. The good sounds are untouched.
TEST_P(MixerAudioTest, AnUnloadableFileIsSilentTimedByTheManifestAndSaidOnce) {
  for (const char* asset : {"Absent", "Broken"}) {
    SCOPED_TRACE(asset);
    SoundId sound = -1;
    const std::string said = stderrOf([&] { sound = audio_->createSound(asset); });
    const auto* entry = files().manifest.find(asset);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("mibbet-dorran: sound " + std::string(asset) + ": " +
                             entry->file.string() + " cannot be loaded (",
                         0),
              0u)
        << said;
    EXPECT_NE(said.find("it stays silent"), std::string::npos) << said;
    EXPECT_EQ(stderrOf([&] { EXPECT_EQ(audio_->createSound(asset), sound); }), "");

    const auto started = std::chrono::steady_clock::now();
    const PlayId play = audio_->play(sound, 1, 0.5);
    const PlayId stopped = audio_->play(sound);
    EXPECT_TRUE(audio_->isPlaying(play));
    EXPECT_DOUBLE_EQ(audio_->volume(play), 0.5);
    audio_->stop(stopped);
    EXPECT_EQ(collectUntilEnded(*audio_, {play}), std::vector<PlayId>{play});
    EXPECT_GE(std::chrono::steady_clock::now() - started, 950ms);  // the manifest's 1 s
    EXPECT_FALSE(audio_->isPlaying(play) || audio_->isPlaying(stopped));
  }
  const PlayId all = audio_->play(audio_->createSound("Absent"));
  audio_->stopAll();
  EXPECT_TRUE(endedDuring(*audio_, 1100ms).empty());
  EXPECT_FALSE(audio_->isPlaying(all));
  const PlayId play = audio_->play(blip_);
  EXPECT_EQ(collectUntilEnded(*audio_, {play}), std::vector<PlayId>{play});
}

// ---------------------------------------------------------------------------------------------
// The device only: listens to what the mixer puts out.

// Counts what the mixer sends to the device; runs on the audio thread.
class Listener {
 public:
  Listener() { Mix_SetPostMix(&Listener::onMix, this); }
  ~Listener() { Mix_SetPostMix(nullptr, nullptr); }

  void reset() {
    peak_ = 0;
    frames_ = 0;
  }
  int peak() const { return peak_; }
  long frames() const { return frames_; }
  // Waits for the mixer to fill `n` more buffers, so what was asked before has been heard.
  bool waitMixes(long n) {
    const long until = mixes_ + n;
    return waitUntil([&] { return mixes_ >= until; });
  }

 private:
  static void SDLCALL onMix(void* self, Uint8* stream, int len) {
    auto* l = static_cast<Listener*>(self);
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    const int frames = len / 4;  // 16-bit stereo
    int peak = 0;
    long heard = 0;
    for (int f = 0; f < frames; ++f) {
      const int left = std::abs(static_cast<int>(s[2 * f]));
      const int right = std::abs(static_cast<int>(s[2 * f + 1]));
      peak = std::max({peak, left, right});
      if (left || right) ++heard;
    }
    int was = l->peak_;
    while (peak > was && !l->peak_.compare_exchange_weak(was, peak)) {
    }
    l->frames_ += heard;
    ++l->mixes_;
  }

  std::atomic<int> peak_{0};
  std::atomic<long> frames_{0};
  std::atomic<long> mixes_{0};
};

class MixerAudioDeviceTest : public testing::Test {
 protected:
  void SetUp() override {
    audio_ = makeAudio(Mode::Device);
    ASSERT_FALSE(audio_->silent());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != kRate || format != AUDIO_S16SYS || channels != 2) {
      GTEST_SKIP() << "the device did not open as 44.1 kHz 16-bit stereo";
    }
    listener_.emplace();
    blip_ = audio_->createSound("Blip");
    hum_ = audio_->createSound("Hum");
  }
  void TearDown() override { listener_.reset(); }

  // Plays to the end and returns once the mixer has put out all of it.
  void playThrough(SoundId sound, int loops, double volume) {
    const PlayId play = audio_->play(sound, loops, volume);
    ASSERT_EQ(collectUntilEnded(*audio_, {play}), std::vector<PlayId>{play});
    ASSERT_TRUE(listener_->waitMixes(2));
  }

  std::unique_ptr<MixerAudio> audio_;
  std::optional<Listener> listener_;
  SoundId blip_ = -1;
  SoundId hum_ = -1;
};

TEST_F(MixerAudioDeviceTest, ASoundIsDecodedWhenFirstPlayedNotWhenMade) {
  EXPECT_EQ(audio_->decodedBytes(), 0u);
  playThrough(blip_, 1, 1.0);
  EXPECT_GE(audio_->decodedBytes(), static_cast<size_t>(kBlipFrames) * 4);  // 16-bit stereo
  EXPECT_GT(listener_->peak(), 0);
}

TEST_F(MixerAudioDeviceTest, PastItsBudgetItLetsGoOnlyOfSoundsNotSounding) {
  audio_->setDecodedBudget(1);
  const PlayId hum = audio_->play(hum_);
  const PlayId blip = audio_->play(blip_);
  const size_t both = audio_->decodedBytes();
  EXPECT_GE(both, static_cast<size_t>(kHumFrames + kBlipFrames) * 4) << "both are sounding";
  EXPECT_TRUE(audio_->isPlaying(hum));
  ASSERT_EQ(collectUntilEnded(*audio_, {hum, blip}).size(), 2u);

  // Once the hum has ended, playing the blip again lets the hum go; the hum still plays later.
  const PlayId again = audio_->play(blip_);
  EXPECT_LT(audio_->decodedBytes(), both);
  ASSERT_EQ(collectUntilEnded(*audio_, {again}), std::vector<PlayId>{again});
  listener_->reset();
  playThrough(hum_, 1, 1.0);
  EXPECT_GT(listener_->frames(), kHumFrames / 2);
}

// Room is made before a sound is decoded: the one let go and the one decoded in its place are
// never held together, so what is held never passes a budget that fits the largest.
TEST_F(MixerAudioDeviceTest, ASoundIsGivenRoomBeforeItIsDecoded) {
  const size_t hum = static_cast<size_t>(kHumFrames) * 4;  // 16-bit stereo
  audio_->setDecodedBudget(hum);
  playThrough(hum_, 1, 1.0);
  ASSERT_GE(audio_->decodedBytes(), hum);
  listener_->reset();
  playThrough(blip_, 1, 1.0);
  EXPECT_GT(listener_->frames(), kBlipFrames / 2);
  EXPECT_LT(audio_->decodedBytes(), hum) << "the hum was let go";
  EXPECT_LE(audio_->mostDecodedBytes(), hum + 4096) << "both were held at once";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;  // the sanitizer's, which mallinfo2 does not see
#else
constexpr bool kOwnAllocator = false;
#endif

// What the allocator has given out.
size_t allocated() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// A mono file is converted to stereo in a buffer the mixer sizes for more than the result: a
// decoded sound holds no more than its samples.
TEST_F(MixerAudioDeviceTest, ADecodedSoundHoldsOnlyItsSamples) {
  if (kOwnAllocator) GTEST_SKIP() << "another allocator";
  const size_t before = allocated();
  const PlayId play = audio_->play(hum_);  // a mono file
  const size_t hum = audio_->decodedBytes();
  ASSERT_GE(hum, static_cast<size_t>(kHumFrames) * 4);
  EXPECT_LT(allocated(), before + hum + hum / 4);
  ASSERT_EQ(collectUntilEnded(*audio_, {play}), std::vector<PlayId>{play});
}

TEST_F(MixerAudioDeviceTest, AFileThatCannotBeDecodedPlaysSilentlyForItsLength) {
  const SoundId bad = audio_->createSound("Truncated");  // it looks like a sound
  const auto start = std::chrono::steady_clock::now();
  const PlayId play = audio_->play(bad);
  EXPECT_TRUE(audio_->isPlaying(play));
  ASSERT_EQ(collectUntilEnded(*audio_, {play}), std::vector<PlayId>{play});
  EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
  // The good sounds play on.
  const PlayId good = audio_->play(blip_);
  EXPECT_EQ(collectUntilEnded(*audio_, {good}), std::vector<PlayId>{good});
}

// A long sound is decoded on a thread of its own: its play sounds from the start, takes the
// volume set meanwhile, is heard whole, and a play stopped before it was heard never is, nor
// reports an end. One whose file cannot be decoded plays silently for its length.
TEST_F(MixerAudioDeviceTest, ASoundDecodedApartIsHeardWholeOnceDecoded) {
  audio_->setDecodeApartFrom(0);
  const PlayId play = audio_->play(hum_);
  const PlayId stopped = audio_->play(hum_);
  EXPECT_TRUE(audio_->isPlaying(play));
  EXPECT_EQ(ids(audio_->playing()), (std::vector<PlayId>{play, stopped}));
  EXPECT_EQ(audio_->elapsed(play), 0);
  audio_->setVolume(play, 0.5);
  EXPECT_EQ(audio_->volume(play), 0.5);
  audio_->stop(stopped);
  EXPECT_FALSE(audio_->isPlaying(stopped));
  ASSERT_EQ(collectUntilEnded(*audio_, {play}), std::vector<PlayId>{play});
  ASSERT_TRUE(listener_->waitMixes(2));
  EXPECT_NEAR(listener_->frames(), kHumFrames, kHumFrames / 50) << "heard once, whole";
  EXPECT_NEAR(listener_->peak(), files().tonePeak * 64 / MIX_MAX_VOLUME, 2);
  EXPECT_TRUE(endedDuring(*audio_, 100ms).empty()) << "the stopped play reported an end";

  const SoundId bad = audio_->createSound("Truncated");
  const auto start = std::chrono::steady_clock::now();
  const PlayId silent = audio_->play(bad);
  EXPECT_TRUE(audio_->isPlaying(silent));
  ASSERT_EQ(collectUntilEnded(*audio_, {silent}), std::vector<PlayId>{silent});
  EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
}

TEST_F(MixerAudioDeviceTest, APlayIsHeardTheGivenNumberOfTimes) {
  const struct {
    int loops;
    int timesHeard;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "loops " << c.loops);
    listener_->reset();
    playThrough(blip_, c.loops, 1.0);
    EXPECT_NEAR(listener_->frames(), c.timesHeard * kBlipFrames, kBlipFrames / 50);
  }
}

TEST_F(MixerAudioDeviceTest, APlaysVolumeIsWhatIsHeard) {
  for (double volume : {1.0, 0.5, 0.25, 0.0}) {
    SCOPED_TRACE(testing::Message() << "volume " << volume);
    listener_->reset();
    playThrough(blip_, 1, volume);
    const int expected =
        files().tonePeak * static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)) / MIX_MAX_VOLUME;
    EXPECT_NEAR(listener_->peak(), expected, 2);
  }
}

TEST_F(MixerAudioDeviceTest, SettingTheVolumeChangesOnlyThatPlay) {
  const PlayId loud = audio_->play(hum_, kLoopForever, 1.0);
  const PlayId quiet = audio_->play(hum_, kLoopForever, 1.0);
  ASSERT_TRUE(waitUntil([&] { return listener_->peak() > 0; }));
  audio_->setVolume(quiet, 0.0);
  audio_->setVolume(loud, 0.5);
  ASSERT_TRUE(listener_->waitMixes(2));
  listener_->reset();
  ASSERT_TRUE(listener_->waitMixes(2));
  EXPECT_NEAR(listener_->peak(), files().tonePeak * 64 / MIX_MAX_VOLUME, 2);
  EXPECT_TRUE(audio_->isPlaying(quiet));
  audio_->stopAll();
}

// ---------------------------------------------------------------------------------------------
// Without a device.

TEST(MixerAudioSilentTest, NoDeviceMeansSilenceSaidOnceWithEndsStillOnTime) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "sound is already open in this process";
  const char* was = std::getenv("SDL_AUDIODRIVER");
  const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);

  testing::internal::CaptureStderr();
  std::vector<PlayId> ended;
  PlayId a = 0, b = 0;
  {
    MixerAudio audio(files().manifest);
    EXPECT_TRUE(audio.silent());
    const SoundId blip = audio.createSound("Blip");
    a = audio.play(blip);
    b = audio.play(blip, 2);
    ended = collectUntilEnded(audio, {a, b});
  }
  const std::string said = testing::internal::GetCapturedStderr();
  if (saved) {
    setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }

  EXPECT_EQ(ended, (std::vector<PlayId>{a, b}));
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("silent"), std::string::npos) << said;
}

TEST(MixerAudioSilentTest, APlayEndsNoEarlierThanItsLengthTimesItsLoops) {
  auto audio = MixerAudio::silentForTesting(files().manifest);
  const SoundId blip = audio->createSound("Blip");
  const double seconds = files().manifest.find("Blip")->seconds;
  for (int loops : {0, 1, 3}) {
    SCOPED_TRACE(testing::Message() << "loops " << loops);
    const Uint64 start = SDL_GetTicks64();
    const PlayId play = audio->play(blip, loops);
    ASSERT_EQ(collectUntilEnded(*audio, {play}), std::vector<PlayId>{play});
    const double took = double(SDL_GetTicks64() - start) / 1000;
    EXPECT_GE(took, seconds * std::max(1, loops) - 0.002);
  }
}

}  // namespace
}  // namespace md
