#include "tests/testing/scratch_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace lull::testing {

namespace fs = std::filesystem;

namespace {

// Gives `dir` and every folder below it back its owner's rights, which a test may have taken away.
void Unlock(const fs::path& dir) {
  std::error_code ec;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) Unlock(it->path());
  }
}

}  // namespace

ScratchDir::ScratchDir(std::string_view label, const fs::path& under) : owner_(::getpid()) {
  const fs::path parent = under.empty() ? fs::temp_directory_path() : under;
  // mkdtemp makes the folder and fails on a name already taken, so two owners never share one.
  std::string name = (parent / ("lull-" + std::string(label) + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr)
    throw fs::filesystem_error("cannot make a scratch folder", parent, std::error_code(errno, std::generic_category()));
  path_ = name;
}

ScratchDir::~ScratchDir() {
  if (::getpid() != owner_) return;
  std::error_code ec;
  fs::remove_all(path_, ec);
  if (!ec) return;
  Unlock(path_);
  fs::remove_all(path_, ec);
}

}  // namespace lull::testing
