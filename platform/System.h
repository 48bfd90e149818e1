#pragma once
// The platform's file-name conventions. Today's date and the working folder come from the platform
// object (platform/Platform.h).

#include <string>

// The platform's path separator.
inline constexpr char PathDelim = '/';

// Name inside Folder: the two joined by one separator, none added when Folder already ends in one (the
// root, "/"). An empty Folder gives Name alone, which names it in the working folder.
inline std::string JoinPath(const std::string& Folder, const std::string& Name)
{
    if (Folder.empty() || Folder.back() == PathDelim)
        return Folder + Name;
    return Folder + PathDelim + Name;
}
