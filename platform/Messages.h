#pragma once
// Every message box the program shows goes through here, to the platform's boxes (TPlatform::ErrorBox
// and Notice), so tests can capture them.

#include <string>

inline constexpr const char* ApplicationTitle = "Calendar";

// Both captioned with ApplicationTitle.
void ShowErrorBox(const std::string& Text);
void ShowNotice(const std::string& Text);
