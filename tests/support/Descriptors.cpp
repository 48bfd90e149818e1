/*
 * Counts the entries of /proc/self/fd, where Linux lists a process's open descriptors.
 */
#include "tests/support/Descriptors.h"

#include <filesystem>

std::size_t OpenDescriptors()
{
    std::size_t Count = 0;
    // The listing's own descriptor is counted too, so compare two counts.
    for ([[maybe_unused]] const auto& Entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++Count;
    return Count;
}
