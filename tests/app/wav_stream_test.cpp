// The streamed WAV file against the one written whole: the same bytes for the same samples however
// they arrive, and no half-written file left by a stream that never finished.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "app/sounds/wav_writer.h"
#include "app/wav_stream.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

// Binary mode keeps newline translation from altering the bytes; a file that can't be opened reads
// as empty, which never equals the non-empty bytes expected below.
std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(WavStreamTest, GivesTheBytesOfTheWholeFile) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    // Each inner vector becomes one Append call, and its length is even because a stereo frame
    // takes two samples.
    std::vector<std::vector<float>> blocks;  // as the renderer hands them over, interleaved stereo
  };
  const Case cases[] = {
      {"no frames at all (one frame of silence keeps it a sound)", {}},
      {"one block", {{0.f, 0.5f, -0.5f, 1.f}}},
      {"several blocks, one of them empty", {{0.25f, -0.25f}, {}, {0.1f, 0.2f, 0.3f, 0.4f}}},
      {"beyond full scale and not a number", {{2.f, -3.f}, {nan, 1e-9f}}},
  };
  testing::ScratchDir dir("wav-stream");
  for (const Case& c : cases) {
    Pcm whole;
    whole.sampleRate = 48000;
    whole.channels = 2;
    for (const auto& b : c.blocks) whole.samples.insert(whole.samples.end(), b.begin(), b.end());
    // Two zeros make one stereo frame; the stream gets no Append in this case, yet must produce
    // the same bytes.
    if (whole.samples.empty()) whole.samples.assign(2, 0.f);
    std::string error;
    const std::vector<uint8_t> expected = EncodeWav(whole, WavFormat::Pcm16, &error);
    ASSERT_FALSE(expected.empty()) << error;

    // The cases share one path, so Open has to replace the earlier file: the last case has 4
    // samples after one with 6, and leftover bytes would break the comparison.
    const auto path = dir.file("streamed.wav");
    WavStream stream;
    ASSERT_TRUE(stream.Open(path, 48000, 2, &error)) << error;
    for (const auto& b : c.blocks) stream.Append(b);
    ASSERT_TRUE(stream.Finish(&error)) << c.name << ": " << error;
    EXPECT_EQ(ReadAll(path), expected) << c.name;
  }
}

TEST(WavStreamTest, AnUnfinishedStreamLeavesNoFile) {
  testing::ScratchDir dir("wav-stream");
  const auto path = dir.file("dropped.wav");
  {
    // The inner scope ends without Finish, so the removal checked below must happen by the time
    // the stream is destroyed.
    WavStream stream;
    std::string error;
    ASSERT_TRUE(stream.Open(path, 48000, 2, &error)) << error;
    const float block[] = {0.5f, 0.5f};
    stream.Append(block);
    // Proves the file was really created, so its later absence means it was removed.
    EXPECT_TRUE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));

  WavStream nowhere;
  std::string error;
  // The parent folders don't exist, so opening must fail and say why in error.
  EXPECT_FALSE(nowhere.Open(dir.file("no/such/folder.wav"), 48000, 2, &error));
  EXPECT_NE(error.find("Couldn't open"), std::string::npos) << error;
}

}  // namespace
}  // namespace lull
