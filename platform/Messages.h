#pragma once
// Every message box the program shows goes through here, so tests can capture them.

#include <functional>
#include <string>

inline constexpr const char* ApplicationTitle = "Calendar";

// Shows an error box captioned Caption. Default: writes to standard error. The Qt layer replaces it.
inline std::function<void(const std::string& Caption, const std::string& Text)> ErrorBoxHandler;
// Shows an information notice captioned Caption. Default: writes to standard error.
inline std::function<void(const std::string& Caption, const std::string& Text)> NoticeHandler;

// Both captioned with ApplicationTitle.
void ShowErrorBox(const std::string& Text);
void ShowNotice(const std::string& Text);
