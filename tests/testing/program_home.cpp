#include "tests/testing/program_home.h"

namespace lull::testing {

namespace fs = std::filesystem;

ProgramHome::ProgramHome() {
  const struct {
    const char* name;
    const char* below;  // empty: the home itself
  } kFolders[] = {
      {"HOME", ""},
      {"XDG_DATA_HOME", "data"},
      {"XDG_STATE_HOME", "state"},
      {"XDG_CACHE_HOME", "cache"},
      {"XDG_CONFIG_HOME", "config"},
      {"XDG_DOCUMENTS_DIR", "Documents"},
      {"XDG_RUNTIME_DIR", "runtime"},
  };
  for (const auto& f : kFolders)
    variables_.push_back(std::string(f.name) + "=" + (*f.below ? dir_.file(f.below) : dir_.path()).string());
  // The runtime folder is there before a session starts, private to its user; the others are made
  // by the program, as on a first start.
  fs::create_directory(dir_.file("runtime"));
  fs::permissions(dir_.file("runtime"), fs::perms::owner_all);
}

bool ProgramHome::Sets(std::string_view entry) const {
  for (const std::string& v : variables_)
    if (entry.starts_with(std::string_view(v).substr(0, v.find('=') + 1))) return true;
  return false;
}

std::string ProgramHome::ShellPrefix() const {
  std::string out;
  for (const std::string& v : variables_) {
    const size_t eq = v.find('=');
    out += v.substr(0, eq + 1) + "'";
    for (char c : v.substr(eq + 1)) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    out += "' ";
  }
  return out;
}

}  // namespace lull::testing
