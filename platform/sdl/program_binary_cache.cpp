/*
 * Keeps linked GL programs on disk so that a later launch can hand the driver its own binary
 * instead of compiling. SetFolder comes first, with a GL context current, because it records the
 * driver strings that KeyOf mixes into each key. The same label and key then go to Load, and to
 * Store once a program has been linked from source. Failures are quiet: Load returns false and
 * Store leaves no entry, so the caller needs a way to compile.
 */
#include "platform/sdl/program_binary_cache.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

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
  // Fills the gap before the 8-byte checksum, so the struct, written to disk as raw memory, has no
  // hidden padding.
  uint32_t reserved;
  uint64_t checksum;  // of the binary bytes
};
static_assert(sizeof(Header) == 40);

// FNV-1a, 64 bits.
uint64_t Fnv(std::string_view s, uint64_t h = 14695981039346656037ull) {
  // The product wraps modulo 2^64 as FNV requires. Passing an earlier result as h continues that
  // hash, which is how KeyOf chains its parts.
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string GlString(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "?";
}

}  // namespace

void ProgramBinaryCache::SetFolder(std::filesystem::path folder) {
  // Cleared first, so an early return below leaves no folder from an earlier call.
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
  // The separator byte keeps part boundaries in the hash: without it, "ab" then "c" would give the
  // same key as "a" then "bc".
  for (std::string_view part : {label, vertex, fragment}) h = Fnv(part, Fnv("\x1f", h));
  return h;
}

std::filesystem::path ProgramBinaryCache::PathFor(std::string_view label, uint64_t key) const {
  // Sixteen hex digits and the terminating zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  std::string name;
  // A label such as "Fx/Glow 2" becomes "Fx_Glow_2", so a slash cannot name a subfolder. Labels
  // that end up alike still get separate files, as the key hashes the label unaltered.
  for (char c : label) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return folder_ / (name + "-" + hex + ".glprog");
}

bool ProgramBinaryCache::Load(GLuint program, std::string_view label, uint64_t key) const {
#if !defined(LULL_GL_ES)
  if (!enabled()) return false;
  std::ifstream f(PathFor(label, key), std::ios::binary);
  Header h{};
  if (!f || !f.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  // The size is checked before it is used to allocate the buffer.
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.format != kFormat || h.key != key || h.bytes == 0 ||
      h.bytes > kMaxBinaryBytes)
    return false;
  std::vector<char> bytes(h.bytes);
  // The file must end exactly where the header says; both a short file and trailing bytes are
  // refused.
  if (!f.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || f.peek() != std::char_traits<char>::eof())
    return false;
  if (Fnv(std::string_view(bytes.data(), bytes.size())) != h.checksum) return false;
  glProgramBinary(program, h.binaryFormat, bytes.data(), static_cast<GLsizei>(bytes.size()));
  GLint linked = 0;
  // The driver may still reject an intact binary, so only the link status tells whether the
  // program is usable.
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
  // The sign is tested before the cast, which would turn a negative length into a huge one.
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
  const std::filesystem::path path = PathFor(label, key);
  // Written under a name of this process's own and renamed when complete, so another process
  // reading the final path does not meet a half-written file.
  const std::filesystem::path tmp = path.string() + ".tmp-" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that never opened, for instance because the folder could not be made.
    // The enclosing block closes the stream before the rename.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(tmp, ec);
      return;
    }
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) std::filesystem::remove(tmp, ec);
#else
  (void)program, (void)label, (void)key;
#endif
}

}  // namespace lull
