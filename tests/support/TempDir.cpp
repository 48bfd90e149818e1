/*
 * Makes a uniquely named folder under the system's temporary directory, resolves names against it
 * and deletes it on destruction.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

TTempDir::TTempDir()
{
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and Pattern then holds the
    // real name.
    std::string Pattern = (std::filesystem::temp_directory_path() / "calendar-test.XXXXXX").string();
    if (!mkdtemp(Pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    Root = Pattern;
}

TTempDir::~TTempDir()
{
    std::error_code Ignored;
    // A test may have taken rights from the folder, which would stop remove_all. Errors are
    // dropped because a destructor must not throw.
    std::filesystem::permissions(Root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, Ignored);
    std::filesystem::remove_all(Root, Ignored);
}

std::string TTempDir::File(std::string_view Name) const
{
    return (Root / Name).string();
}

std::string TTempDir::Write(std::string_view Name, std::string_view Bytes) const
{
    const std::filesystem::path Target = Root / Name;
    std::filesystem::create_directories(Target.parent_path());
    std::ofstream Out(Target, std::ios::binary | std::ios::trunc);
    Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    if (!Out)
        throw std::runtime_error("cannot write " + Target.string());
    return Target.string();
}
