#pragma once
// A whole file mapped read-only into memory: its pages are read from the page cache only when
// touched, and reading them needs no system call (a face's glyph outlines are read a few bytes at a
// time, each read through stdio a seek and a read).
// Public surface: MappedFile (Open, data, size, ok).
#include <cstddef>
#include <string>

namespace lull {

class MappedFile {
 public:
  MappedFile() = default;
  // An unreadable, empty or unmappable file gives a MappedFile that is not ok().
  static MappedFile Open(const std::string& path);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const void* data() const { return data_; }
  size_t size() const { return size_; }
  bool ok() const { return data_ != nullptr; }

 private:
  void Release();
  void* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace lull
