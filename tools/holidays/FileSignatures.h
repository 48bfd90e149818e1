#pragma once
// The kinds of files that are no text, told by their first bytes, for the commands that read text.

#include <optional>
#include <string>
#include <string_view>

// What a file is whose first line (its bytes up to the first line end, without it) is FirstLine, when
// its signature is that of a picture, a PDF document or an archive: "a PNG picture", "a PDF document",
// ...; nothing for any other file.
std::optional<std::string> NonTextKind(std::string_view FirstLine);
