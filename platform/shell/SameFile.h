#pragma once
#include <string>
#include <sys/stat.h>

// Whether two existing paths, with what lstat gave for each, name one file: the same inode, or, on a
// filesystem that ignores letter case (a camera card), one entry of one folder under two spellings.
// Cards mounted through FUSE number their files per spelling, so there the inodes differ.
bool NameOneFile(const std::string& first, const struct stat& firstStatus, const std::string& second,
                 const struct stat& secondStatus);

// The absolute path of an existing file as its folders spell it: a part written in another letter
// case than the entry it opens on a filesystem that ignores case is given the entry's own spelling.
// Parts that are spelled as on disk, and paths that do not exist, come back as they are.
std::string AsSpelledOnDisk(const std::string& path);

// path with its last part spelled as the entry it opens in its folder (one folder read).
std::string WithNameAsSpelledOnDisk(const std::string& path);
