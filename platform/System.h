#pragma once
// The platform's file-name conventions. Today's date and the working folder come from the platform
// object (platform/Platform.h).

// The platform's path separator, used to join file names to StartDir.
inline constexpr char PathDelim = '/';
