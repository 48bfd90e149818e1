#pragma once
// The files this process holds open, to see that a failed open or a failed load leaves none behind.

#include <cstddef>

std::size_t OpenDescriptors();
