#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct stat;

// Which file, in which version: the same name may hold another photo after a rename or an edit, and
// the same photo may be reached by another name.
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileVersion&) const = default;

    static FileVersion Of(const struct stat& status);
};

// The version of the file a successful stat described; nothing for a file that cannot be.
std::optional<FileVersion> VersionOfFile(const std::string& fileName);

template <>
struct std::hash<FileVersion> {
    std::size_t operator()(const FileVersion& id) const noexcept
    {
        std::size_t h = std::hash<std::uint64_t>()(id.inode);
        for (std::uint64_t part : {id.device, std::uint64_t(id.size), std::uint64_t(id.modifiedNanoseconds)})
            h = h * 1099511628211u ^ std::hash<std::uint64_t>()(part);
        return h;
    }
};
