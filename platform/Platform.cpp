/*
 * Keeps the installed platform in one pointer, which Platform() hands out and TPlatformGuard
 * swaps. Each guard remembers the pointer it replaced, so nested guards unwind like a stack.
 */
#include "platform/Platform.h"

#include "platform/Canvas.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace {
TPlatform* Installed = nullptr;
} // namespace

TPlatform::TPlatform() = default;

TPlatform::~TPlatform() = default;

void TPlatform::CheckBitmapFile(const std::string& Path)
{
    (void)ReadBitmapFile(Path);
}

TPlatform& Platform()
{
    if (!Installed) {
        std::fputs("No platform is installed: start-up installs the Qt platform, and a test a scripted one, "
                   "through TPlatformGuard\n",
                   stderr);
        std::abort();
    }
    return *Installed;
}

TPlatformGuard::TPlatformGuard(TPlatform& Platform) : Previous(Installed), Own(&Platform)
{
    Installed = Own;
}

TPlatformGuard::~TPlatformGuard()
{
    assert(Installed == Own && "platform guards end in the reverse order of their making");
    // Out of order, this could bring back a platform whose own guard has already ended.
    Installed = Previous;
}
