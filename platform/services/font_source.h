// Where the UI's fonts come from: which files hold a font's faces, and which other faces can draw
// a character the font's own lack. The backend hands its own to the engine
// (EngineServices::fonts): the desktop asks the system through fontconfig, the browser reads the
// site's preloaded files. FontLibrary says which fonts it wants; the source only finds them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lull {

// A face inside a font file (a .ttc collection holds several; `index` picks one).
struct FontFile {
  std::string path;
  long index = 0;
};

// One font the library wants: `family` is the family asked for, `language` (a language tag such as
// "ja", may be empty) narrows it to that language's face of a family shared by several, and `name`
// is the family a match must be.
struct FontRequest {
  const char* family = "";
  const char* language = "";
  const char* name = "";
};

struct FontFaces {
  FontFile regular, bold;  // an empty path where the face was not found
};

class FontSource {
 public:
  virtual ~FontSource() = default;
  // The files of the font's faces, each one a file that exists.
  virtual FontFaces Find(const FontRequest& request) = 0;
  // Hands `take` the faces other than the font's own that have `codePoint`, best first, until it
  // returns true (it keeps the first one that opens and really draws the character). Called when
  // a character is first seen, never in a steady frame.
  virtual void ForEachFallback(std::string_view family, std::string_view language, char32_t codePoint,
                               const std::function<bool(const FontFile&)>& take) const = 0;
  // Said after a font that was not found: where fonts come from here.
  virtual std::string_view missingHint() const = 0;
};

}  // namespace lull
