/*
 * Tells the current local year and the working folder, preferring TodayYear and CurrentDirectory
 * when they are set over the system's own answers.
 */
#include "platform/System.h"

#include <chrono>
#include <ctime>
#include <filesystem>

int CurrentYear()
{
    if (TodayYear)
        return TodayYear();
    const std::time_t Now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm Local{};
    localtime_r(&Now, &Local);
    // tm_year counts from 1900, so 125 is 2025.
    return Local.tm_year + 1900;
}

std::string WorkingDirectory()
{
    if (CurrentDirectory)
        return CurrentDirectory();
    return std::filesystem::current_path().string();
}
