// The one way lull writes a file into a folder it does not own alone (a path the user named, the
// documents folder, the state folder's logs). Nothing planted there is written through: a
// temporary is made under a name nobody can guess, exclusively and without following a link, so a
// symlink or FIFO waiting at any name is never opened; a target that is not a regular file is
// refused; a reader never finds half a file, and a crash leaves the old file or the new one.
//
// Replacing renames over the target, which breaks a hard link to it: the other names keep the
// file as it was. That is the price of an atomic replace, and it also means a victim's file
// hard-linked into a shared folder under the target's name is never overwritten.
//
// Public surface: SafeFileWriter (Replace, CreateNew, AppendLine), SafeFileWriter::Result.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lull {

class SafeFileWriter {
 public:
  // Whether a replace waits for the disk. A cache checks what it reads (and is made again when it
  // finds damage) and is written inside a frame: it skips the two fsyncs and keeps the rest.
  enum class Durability { Synced, CacheOnly };
  struct Result {
    bool ok = false;
    std::string path;   // the file written (CreateNew picks its name)
    std::string error;  // one line naming the file and the system's reason
  };
  // Makes the name of a temporary beside `target` (a base name, no folder). The default draws
  // random bytes; a test hands in names of its choosing to plant files where the writer will look.
  using TemporaryName = std::function<std::string(std::string_view target)>;

  SafeFileWriter();
  explicit SafeFileWriter(TemporaryName temporaryName);

  // Writes `bytes` as `path`, replacing a regular file there (its permission bits kept), or
  // creating it with the umask's mode. A folder, FIFO, device, socket or symbolic link at `path`
  // is refused and left as it is.
  Result Replace(const std::string& path, std::string_view bytes, Durability durability = Durability::Synced) const;
  // Writes `bytes` as a new file `name` in `dir` (the folder made if missing), never replacing
  // anything: when the name is taken, "stem-2.ext", "stem-3.ext", ... instead.
  Result CreateNew(const std::string& dir, const std::string& name, std::string_view bytes) const;
  // Appends `line` and a newline to the log `path` in one write (created 0600 with its folder).
  // A symbolic link, FIFO or anything else that is not a regular file there is refused unopened
  // or unwritten; nothing ever waits for a reader.
  static Result AppendLine(const std::string& path, std::string_view line);

 private:
  TemporaryName temporaryName_;
};

}  // namespace lull
