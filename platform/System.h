#pragma once
// The platform's file-name conventions. Today's date and the working folder come from the platform
// object (platform/Platform.h).

#include <cstddef>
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

// The last part of Path: what follows its last separator, or Path itself when it has none
// ("/home/a/hols2027.txt" gives "hols2027.txt"; a path ending in a separator gives "").
inline std::string LastPathPart(const std::string& Path)
{
    const std::size_t Delim = Path.rfind(PathDelim);
    return Delim == std::string::npos ? Path : Path.substr(Delim + 1);
}

// The folder Path lies in, all before its last separator: "." for a bare name, "/" for a name at the root.
inline std::string FolderOf(const std::string& Path)
{
    const std::size_t Delim = Path.rfind(PathDelim);
    if (Delim == std::string::npos)
        return ".";
    if (Delim == 0)
        return std::string(1, PathDelim);
    return Path.substr(0, Delim);
}
