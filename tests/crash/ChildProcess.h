#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

// How a program run by the crash test ended.
struct ChildResult {
    bool killed = false;   // by SIGKILL, ours or the preloaded library's
    int exitCode = -1;     // when it exited
    int signal = 0;        // any other signal: a crash of its own
    std::string errors;    // what it wrote on stderr
};

// Runs command with extra environment entries ("NAME=value") added to ours, its output dropped, and
// waits for it. With
// killAfter, sends it SIGKILL once that time has passed, unless it has ended before.
ChildResult RunChild(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                     std::optional<std::chrono::microseconds> killAfter = std::nullopt);
