#pragma once
#include <string>

// Makes the names in directory durable, so that a rename or a new file survives a power cut before
// anything that depends on it (removing the original of a move) happens. Returns 0 or an errno;
// filesystems that cannot sync a directory count as success.
// A sync that a later step depends on must be checked: the step does not happen when it fails.
[[nodiscard]] int SyncDirectory(const std::string& directory);

// For the last step of an operation, when nothing depends on it: the change is made and seen, and a
// failure to make it durable has no step left to stop, so it is not reported.
void SyncDirectoryAtEnd(const std::string& directory);
