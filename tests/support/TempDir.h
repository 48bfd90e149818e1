#pragma once
// A temporary folder for a test, removed with everything in it when the fixture ends.

#include <filesystem>
#include <string>
#include <string_view>

class TTempDir
{
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return Root; }
    // The full path of Name inside the folder.
    std::string File(std::string_view Name) const;
    // Writes exactly Bytes to Name (folders on the way are made) and returns its full path.
    std::string Write(std::string_view Name, std::string_view Bytes) const;

private:
    std::filesystem::path Root;
};
