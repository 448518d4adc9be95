#pragma once
#include <string>
#include <vector>

#include "platform/shell/UndoRecord.h"

// The undo records of some operations, oldest first, kept in a file between two runs of the crash
// driver: the run that does the operations writes them, and every run that takes them back reads
// them. One line a file transfer, its fields separated by tabs (the test's paths hold none); a line
// "operation" starts each record. Reading a file that is missing or garbled throws runtime_error.
void WriteUndoRecords(const std::string& path, const std::vector<UndoRecord>& records);
std::vector<UndoRecord> ReadUndoRecords(const std::string& path);
