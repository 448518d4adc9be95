/*
 * Keeps one process-wide delay in a function-local static, read from the environment on first use;
 * the getter and setter share it.
 */
#include "platform/shell/FileOperationDelay.h"

#include <algorithm>
#include <cstdlib>

namespace {
std::chrono::milliseconds& Delay()
{
    static std::chrono::milliseconds delay{[] {
        const char* text = std::getenv("PICSIFT_FILE_OPERATION_DELAY_MS");
        // Text that is not a number parses as 0 and a negative value is clamped to 0, so the delay
        // is never negative.
        return text ? std::max(0L, std::strtol(text, nullptr, 10)) : 0L;
    }()};
    return delay;
}
}  // namespace

std::chrono::milliseconds FileOperationDelay()
{
    return Delay();
}

void SetFileOperationDelay(std::chrono::milliseconds delay)
{
    Delay() = delay;
}
