#pragma once
#include <chrono>

// For tests of long file operations only: each name of an operation waits this long before its work.
// The real program takes it from PICSIFT_FILE_OPERATION_DELAY_MS (milliseconds), read at the first
// operation; a test in the process sets it. Zero, the default, means no wait.
std::chrono::milliseconds FileOperationDelay();
void SetFileOperationDelay(std::chrono::milliseconds delay);
