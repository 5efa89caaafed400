/*
 * Tests the WAV header reader on files built in memory. Wav describes a good file of one second
 * and turns itself into bytes; a case changes one or more of its fields, and parse() feeds the
 * result to the stream overload of readWavInfo. Good variants are checked for their length and
 * channels, spoilt ones for the reason in the message. The last test goes through the path
 * overload with a file that does not exist.
 */
#include "wav_file.h"

#include <gtest/gtest.h>

#include <sstream>

namespace md::tools {
namespace {

void put16(std::string& s, unsigned v) { s += char(v & 0xFF), s += char(v >> 8 & 0xFF); }
void put32(std::string& s, std::uint32_t v) { put16(s, v & 0xFFFF), put16(s, v >> 16); }

// The parts of a WAV file, each of which a case can spoil.
struct Wav {
  std::string magic = "RIFF", form = "WAVE";
  std::uint16_t tag = 1, channels = 1, bits = 16;
  std::uint32_t rate = 44100;
  // Written into the chunk header and also used as the real length of the chunk's body, so the two
  // agree whatever a case sets.
  std::uint32_t fmtSize = 16;
  std::uint32_t dataSays = 88200;  // one second of 44.1 kHz mono 16-bit
  // Kept apart from dataSays so that a case can promise more bytes than it delivers.
  std::size_t dataHas = 88200;
  bool extraChunkFirst = false;  // an odd-sized chunk the reader must step over, padding and all
  bool dataFirst = false;
  bool withData = true;
  std::size_t cutTo = std::string::npos;

  std::string bytes() const {
    std::string fmt = "fmt ";
    put32(fmt, fmtSize);
    std::string body;
    put16(body, tag), put16(body, channels), put32(body, rate);
    // The byte rate and the block size are filled in to make the header complete; readWavInfo does
    // not look at them.
    put32(body, rate * channels * bits / 8), put16(body, channels * bits / 8), put16(body, bits);
    // Extends the 16 common bytes to 40: the extension's length 22, the valid bits, a zero channel
    // mask, then a sub-format whose first two bytes, at offset 24, say PCM.
    if (tag == 0xFFFE) {
      put16(body, 22), put16(body, bits), put32(body, 0), put16(body, 1);
      body += std::string(14, '\x10');
    }
    // Cuts or pads the body to the stated size: 10 loses the bits per sample, 18 gains two zero
    // bytes.
    body.resize(fmtSize, '\0');
    fmt += body;
    std::string data = "data";
    put32(data, dataSays);
    data += std::string(dataHas, '\0');

    // The length 12 is given because the literal holds zero bytes that would otherwise end the
    // string: 8 of header, 3 of content and 1 of padding.
    std::string chunks = extraChunkFirst ? std::string("LIST\x03\0\0\0abc\0", 12) : "";
    if (dataFirst) chunks += data;
    chunks += fmt;
    if (withData && !dataFirst) chunks += data;
    std::string out = magic;
    put32(out, std::uint32_t(4 + chunks.size()));
    out += form + chunks;
    // The default npos keeps the whole file. A cut at 30 leaves the 12-byte RIFF header, the
    // 8-byte chunk header and 10 of the 16 fmt bytes.
    return out.substr(0, cutTo);
  }
};

WavInfo parse(const Wav& w) {
  const auto b = w.bytes();
  std::istringstream in(b);
  return readWavInfo(in, b.size(), "case.wav");
}

TEST(WavFile, ReadsTheLengthOfGoodFiles) {
  struct Case {
    const char* name;
    Wav wav;
    double seconds;
  };
  auto stereo8 = [] {
    Wav w;
    w.channels = 2, w.bits = 8, w.rate = 22050, w.dataSays = w.dataHas = 22050;
    return w;
  };
  auto with = [](auto change) {
    Wav w;
    change(w);
    return w;
  };
  // The seconds are data bytes over bytes per second: 88200 / (44100 * 2) is 1 for the default.
  // Stereo 8-bit gives 22050 / (22050 * 2), and 32-bit float 88200 / (44100 * 4), both 0.5.
  const Case cases[] = {
      {"mono 16-bit", Wav{}, 1.0},
      {"stereo 8-bit", stereo8(), 0.5},
      {"chunk before fmt", with([](Wav& w) { w.extraChunkFirst = true; }), 1.0},
      {"longer fmt", with([](Wav& w) { w.fmtSize = 18; }), 1.0},
      {"float", with([](Wav& w) { w.tag = 3, w.bits = 32; }), 0.5},
      {"extensible PCM", with([](Wav& w) { w.tag = 0xFFFE, w.fmtSize = 40; }), 1.0},
      {"empty data", with([](Wav& w) { w.dataSays = w.dataHas = 0; }), 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WavInfo info;
    ASSERT_NO_THROW(info = parse(c.wav));
    EXPECT_DOUBLE_EQ(info.seconds(), c.seconds);
    EXPECT_EQ(info.channels, c.wav.channels);
  }
}

TEST(WavFile, RefusesBadHeadersSayingWhy) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*spoil)(Wav&);
    const char* says;
  };
  const Case cases[] = {
      {"truncated header", [](Wav& w) { w.cutTo = 7; }, "too short"},
      {"truncated in fmt", [](Wav& w) { w.cutTo = 30; }, "truncated in the fmt chunk"},
      {"truncated data", [](Wav& w) { w.dataHas = 100; }, "truncated: the data chunk says 88200"},
      {"not RIFF", [](Wav& w) { w.magic = "OggS"; }, "not a RIFF WAVE file"},
      {"RIFF but not WAVE", [](Wav& w) { w.form = "AVI "; }, "not a RIFF WAVE file"},
      {"compressed format", [](Wav& w) { w.tag = 2; }, "format 2 is neither PCM nor float"},
      {"zero channels", [](Wav& w) { w.channels = 0; }, "no channels"},
      {"zero rate", [](Wav& w) { w.rate = 0; }, "sample rate is 0"},
      {"odd bit depth", [](Wav& w) { w.bits = 12; }, "12 bits per sample"},
      {"short fmt chunk", [](Wav& w) { w.fmtSize = 10; }, "fmt chunk is too short"},
      {"no data chunk", [](Wav& w) { w.withData = false; }, "no data chunk"},
      {"data before fmt", [](Wav& w) { w.dataFirst = true; }, "before its fmt chunk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Wav w;
    c.spoil(w);
    try {
      parse(w);
      ADD_FAILURE() << "accepted";
    } catch (const WavError& e) {
      // Checked in each case, because the name handed to the reader has to reach the message
      // whichever check refuses the file.
      EXPECT_NE(std::string(e.what()).find("case.wav: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

TEST(WavFile, AMissingFileIsNamed) {
  try {
    readWavInfo("/nonexistent/Chimes.wav");
    ADD_FAILURE() << "accepted";
  } catch (const WavError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/Chimes.wav: cannot be read");
  }
}

}  // namespace
}  // namespace md::tools
