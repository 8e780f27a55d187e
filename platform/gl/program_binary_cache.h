// Linked shader programs kept on disk in the driver's own binary form, so a launch loads each
// program instead of compiling its GLSL: the driver's compiler, its built-in library and their few
// megabytes of memory are not touched at all while every program is found. One file per program,
// named after a fingerprint of its sources and the driver (vendor, renderer, version); every read
// is checked (header, size, checksum) and the driver itself refuses a binary it did not make, so a
// damaged, foreign or outdated file is compiled afresh and replaced.
// Public surface: ProgramBinaryCache (SetFolder, enabled, Load, Store, PathFor).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/gl/gl_api.h"

namespace lull {

class ProgramBinaryCache {
 public:
  // Empty: no cache (every program is compiled). Needs a current context: it asks the driver
  // whether it hands out binaries at all, and names it.
  void SetFolder(std::filesystem::path folder);
  bool enabled() const { return !folder_.empty(); }

  // The fingerprint of a program's full sources (as given to the driver) and of this driver.
  uint64_t KeyOf(std::string_view label, std::string_view vertex, std::string_view fragment) const;
  std::filesystem::path PathFor(std::string_view label, uint64_t key) const;
  // Loads the stored binary into `program` (a fresh program object); true when it linked.
  bool Load(GLuint program, std::string_view label, uint64_t key) const;
  // Stores a linked program's binary (made with GL_PROGRAM_BINARY_RETRIEVABLE_HINT) through a
  // temporary file and a rename; a folder that cannot be written only costs the next launch time.
  void Store(GLuint program, std::string_view label, uint64_t key) const;

 private:
  std::filesystem::path folder_;
  std::string driver_;
};

}  // namespace lull
