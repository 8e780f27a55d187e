#include "platform/gl/program_binary_cache.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/services/regular_file.h"
#include "platform/services/safe_file_writer.h"

namespace lull {
namespace {

constexpr char kMagic[8] = {'L', 'U', 'L', 'L', 'P', 'R', 'O', 'G'};
constexpr uint32_t kFormat = 1;
// Nothing a driver makes of the programs here comes near this; a larger size is a damaged file.
constexpr uint32_t kMaxBinaryBytes = 16u << 20;

// Native byte order: a cache never leaves the machine that wrote it.
struct Header {
  char magic[8];
  uint32_t format;
  uint32_t binaryFormat;  // the driver's GLenum for the bytes
  uint64_t key;
  uint32_t bytes;
  uint32_t reserved;
  uint64_t checksum;  // of the binary bytes
};
static_assert(sizeof(Header) == 40);

// FNV-1a, 64 bits.
uint64_t Fnv(std::string_view s, uint64_t h = 14695981039346656037ull) {
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

}  // namespace

void ProgramBinaryCache::SetFolder(std::filesystem::path folder) {
  folder_.clear();
#if !defined(LULL_GL_ES)
  // WebGL has no program binaries; a desktop driver may offer none (a disabled shader cache).
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (folder.empty() || formats <= 0) return;
  folder_ = std::move(folder);
  driver_ = GlString(GL_VENDOR) + "\n" + GlString(GL_RENDERER) + "\n" + GlString(GL_VERSION);
#else
  (void)folder;
#endif
}

uint64_t ProgramBinaryCache::KeyOf(std::string_view label, std::string_view vertex, std::string_view fragment) const {
  uint64_t h = Fnv(driver_);
  for (std::string_view part : {label, vertex, fragment}) h = Fnv(part, Fnv("\x1f", h));
  return h;
}

std::filesystem::path ProgramBinaryCache::PathFor(std::string_view label, uint64_t key) const {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  std::string name;
  for (char c : label) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return folder_ / (name + "-" + hex + ".glprog");
}

bool ProgramBinaryCache::Load(GLuint program, std::string_view label, uint64_t key) const {
#if !defined(LULL_GL_ES)
  if (!enabled()) return false;
  // Only a regular file, opened without waiting: a FIFO in the cache must not hold the first frame.
  RegularFile f = RegularFile::OpenForReading(PathFor(label, key).string());
  Header h{};
  if (!f.ok() || !f.ReadExactly(&h, sizeof h)) return false;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat || h.key != key || h.bytes == 0 ||
      h.bytes > kMaxBinaryBytes || f.size() != sizeof h + h.bytes)
    return false;
  std::vector<char> bytes(h.bytes);
  if (!f.ReadExactly(bytes.data(), bytes.size()) || !f.AtEnd()) return false;
  if (Fnv(std::string_view(bytes.data(), bytes.size())) != h.checksum) return false;
  glProgramBinary(program, h.binaryFormat, bytes.data(), static_cast<GLsizei>(bytes.size()));
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  return linked != 0;
#else
  (void)program, (void)label, (void)key;
  return false;
#endif
}

void ProgramBinaryCache::Store(GLuint program, std::string_view label, uint64_t key) const {
#if !defined(LULL_GL_ES)
  if (!enabled()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<uint32_t>(length) > kMaxBinaryBytes) return;
  std::vector<char> bytes(static_cast<size_t>(length));
  GLenum binaryFormat = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &binaryFormat, bytes.data());
  if (written <= 0) return;
  bytes.resize(static_cast<size_t>(written));
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.binaryFormat = binaryFormat;
  h.key = key;
  h.bytes = static_cast<uint32_t>(bytes.size());
  h.checksum = Fnv(std::string_view(bytes.data(), bytes.size()));
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  std::string file(sizeof h + bytes.size(), '\0');
  std::memcpy(file.data(), &h, sizeof h);
  std::memcpy(file.data() + sizeof h, bytes.data(), bytes.size());
  // A temporary of its own name renamed into place: a reader never finds half a program, and
  // nothing planted in the cache (a link, a FIFO) is written through. A failure costs only a compile
  // at the next start.
  SafeFileWriter().Replace(PathFor(label, key).string(), file, SafeFileWriter::Durability::CacheOnly);
#else
  (void)program, (void)label, (void)key;
#endif
}

}  // namespace lull
