/*
 * Writes undo records to a tab-separated text file and reads them back. The writer puts each
 * transfer's ten fields in one fixed order: kind, from, to, trashInfo, device, inode, size,
 * modified seconds, modified nanoseconds, inodeLasts. TransferOf reads them back by position in
 * that same order, so a field added or moved must be changed in both places.
 */
#include "tests/crash/UndoRecordFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr char kRecordStart[] = "operation";

std::vector<std::string> FieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    // An empty field between two tabs still counts, so a transfer with an empty trashInfo gives
    // "a\tb\t\t7…" → "a", "b", "", "7", …, and the count stays ten.
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

FileTransfer TransferOf(const std::string& line)
{
    const std::vector<std::string> fields = FieldsOf(line);
    if (fields.size() != 10)
        throw std::runtime_error("not a file transfer: " + line);
    FileTransfer transfer;
    // A field that is not a number makes std::stoi or std::stoull throw std::invalid_argument.
    transfer.kind = static_cast<FileTransfer::Kind>(std::stoi(fields[0]));
    transfer.from = fields[1];
    transfer.to = fields[2];
    transfer.trashInfo = fields[3];
    transfer.identity.device = static_cast<dev_t>(std::stoull(fields[4]));
    transfer.identity.inode = static_cast<ino_t>(std::stoull(fields[5]));
    transfer.identity.size = static_cast<off_t>(std::stoll(fields[6]));
    transfer.identity.modified.tv_sec = static_cast<time_t>(std::stoll(fields[7]));
    transfer.identity.modified.tv_nsec = std::stol(fields[8]);
    // Any value other than "1" reads as false.
    transfer.identity.inodeLasts = fields[9] == "1";
    return transfer;
}

}  // namespace

void WriteUndoRecords(const std::string& path, const std::vector<UndoRecord>& records)
{
    // Truncating replaces earlier records; an empty vector leaves an empty file, which reads back
    // as no records.
    std::ofstream out(path, std::ios::trunc);
    for (const UndoRecord& record : records) {
        out << kRecordStart << '\n';
        for (const FileTransfer& t : record.transfers)
            out << t.kind << '\t' << t.from << '\t' << t.to << '\t' << t.trashInfo << '\t' << t.identity.device << '\t'
                << t.identity.inode << '\t' << t.identity.size << '\t' << t.identity.modified.tv_sec << '\t'
                << t.identity.modified.tv_nsec << '\t' << (t.identity.inodeLasts ? 1 : 0) << '\n';
    }
    // A failed open or an earlier failed write leaves the stream failed too, so this one test
    // catches them all.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

std::vector<UndoRecord> ReadUndoRecords(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<UndoRecord> records;
    for (std::string line; std::getline(in, line);) {
        // A marker with no transfer lines after it still yields a record, with no transfers.
        if (line == kRecordStart)
            records.emplace_back();
        else if (records.empty())
            throw std::runtime_error(path + " does not start with a record");
        else
            records.back().transfers.push_back(TransferOf(line));
    }
    return records;
}
