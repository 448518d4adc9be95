// Runs one file operation the way the lists do (the same record and flags, names relative to the
// source folder made current), with no window, so that a crash test can kill it at any point:
//
//   picsift-crash-driver move|copy FROM TO   every *.jpg of FROM, in name order, into the folder TO
//   picsift-crash-driver delete FOLDER       every *.jpg of FOLDER to the trash
//   picsift-crash-driver rename FOLDER OLD NEW [OLD NEW...]   one rename after the other
//
// Undo is killed in a run of its own, so that the operation it takes back is never counted or killed:
//
//   picsift-crash-driver --record FILE OPERATION...   also writes the operations' undo records to FILE
//   picsift-crash-driver take-back FILE               takes back the operations FILE records, newest
//                                                     first, as undo does once for each
//
// Taking back the same records again is what a rerun of an undo is: whatever the first run took back
// is no longer what the operation left, so it is left alone and named in the report.
//
// A failure is reported on stderr by the operation itself; the exit status is then 1.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fnmatch.h>
#include <exception>
#include <string>
#include <vector>
#include <dirent.h>

#include "platform/shell/ShellFileOperation.h"
#include "platform/shell/TakeBack.h"
#include "platform/widgets/ErrorReport.h"
#include "tests/crash/UndoRecordFile.h"

namespace {

std::vector<std::string> PhotosIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (fnmatch("*.jpg", entry->d_name, FNM_CASEFOLD) == 0)
                names.emplace_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string NameList(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += name + '\0';
    return list + '\0';
}

// Adds the operation's undo record to records as the lists keep it: also what went through before a
// failure.
bool Run(UINT operation, const std::string& folder, const std::string& names, const std::string& to,
         std::vector<UndoRecord>& records)
{
    if (SetCurrentDirectoryA(folder.c_str()) == 0) {
        std::perror(folder.c_str());
        return false;
    }
    SHFILEOPSTRUCT op;
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
    op.wFunc = operation;
    op.pFrom = names.c_str();
    op.pTo = to.c_str();
    const bool done = SHFileOperationA(&op) == 0;
    records.push_back(RecordOfFileOperation(operation, LastFileOperationOutcomes()));
    return done;
}

bool RunOperation(const std::vector<std::string>& words, std::vector<UndoRecord>& records)
{
    const std::string& verb = words[0];
    const std::string& folder = words[1];
    if (verb == "move" || verb == "copy")
        return Run(verb == "move" ? FO_MOVE : FO_COPY, folder, NameList(PhotosIn(folder)), words[2] + '\0', records);
    if (verb == "delete")
        return Run(FO_DELETE, folder, NameList(PhotosIn(folder)), std::string(1, '\0'), records);
    for (std::size_t i = 2; i < words.size(); i += 2)
        if (!Run(FO_RENAME, folder, NameList({words[i]}), words[i + 1], records))
            return false;
    return true;
}

bool IsOperation(const std::vector<std::string>& words)
{
    if (words.size() < 2)
        return false;
    const std::string& verb = words[0];
    return ((verb == "move" || verb == "copy") && words.size() == 3) || (verb == "delete" && words.size() == 2)
           || (verb == "rename" && words.size() >= 4 && words.size() % 2 == 0);
}

// True when every file was taken back.
bool TakeBackAll(const std::string& recordFile)
{
    bool reported = false;
    SetErrorReporter([&](const std::string& message) {
        reported = true;
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
    });
    const std::vector<UndoRecord> taken = ReadUndoRecords(recordFile);
    for (auto record = taken.rbegin(); record != taken.rend(); ++record)
        TakeBack(*record, "undo");
    return !reported;
}

int Usage()
{
    std::fprintf(stderr, "usage: picsift-crash-driver [--record FILE] move|copy FROM TO | delete FOLDER | rename FOLDER "
                         "OLD NEW...\n       picsift-crash-driver take-back FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + 1, argv + argc);
    try {
        if (words.size() == 2 && words[0] == "take-back")
            return TakeBackAll(words[1]) ? 0 : 1;
        std::string recordFile;
        if (words.size() >= 2 && words[0] == "--record") {
            recordFile = words[1];
            words.erase(words.begin(), words.begin() + 2);
        }
        if (!IsOperation(words))
            return Usage();
        std::vector<UndoRecord> records;
        const bool done = RunOperation(words, records);
        if (!recordFile.empty())
            WriteUndoRecords(recordFile, records);
        return done ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.what());
        return 2;
    }
}
