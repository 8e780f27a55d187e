// Where a saved file went, in a user's words: the folder's own name and the file's, never the whole
// path ("Saved in Documents as lull-diary-2027-01-04.json"); a bare name is a download
// ("Downloaded as lull-reminder.ics"). The patterns' "{folder}" and "{file}" become the names.
// Surface: SavedAnswer(where, savedInPattern, downloadedPattern, out).
#pragma once

#include <string>
#include <string_view>

namespace lull {

// `out` ← `savedIn` filled from `where` (a path), or `downloaded` when `where` is a bare name.
void SavedAnswer(std::string_view where, std::string_view savedIn, std::string_view downloaded, std::string& out);

}  // namespace lull
