#pragma once
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "platform/shell/FileOperationOutcome.h"

// What a file operation or an undo killed halfway (a crash, a closed session, a pulled card) leaves in a
// folder, and how it is tidied the next time one works in that folder. Two names are ours:
//
//   .NAME.XXXXXX          a copy being written (XXXXXX: six letters or digits). Its source is still
//                         in place until the copy has taken NAME, so a leftover one is removed.
//   NAME.picsift-XXXXXX   a whole file between two names: a copy about to replace NAME, the file it
//                         swapped out of NAME on its way to the trash, or a photo halfway through a
//                         rename of its letter case. Visible, so that a user finds it meanwhile; it is
//                         never removed: it goes back to NAME, or to the trash as NAME where NAME is
//                         taken.
//
// Neither matches "*.jpg", so no list shows one as a photo.

// Moves the file at path to a free name NAME.picsift-XXXXXX beside it and sets keptPath to it.
// 0 or an errno, and then keptPath is unchanged.
[[nodiscard]] int MoveToKeptName(const std::string& path, const std::string& name, std::string& keptPath);

// Tidies folder: only entries of these two patterns that are regular files whose modification and
// change times are both before cutoff; nothing else is ever touched. Failures leave things as they
// are.
void TidyLeftovers(const std::string& folder, const timespec& cutoff);

// Tidies, once in the life of the process and with its start as the cutoff, each of folders.
void TidyLeftoversIn(const std::set<std::string>& folders);

// The same for the folders the operation takes files from and puts them in.
void TidyLeftoversAround(const std::vector<FileOperationOutcome>& outcomes);
