/*
 * For each file system kind, mounts a loop volume and writes a photo with mode 0640 and a
 * modification time half a second past a whole second. It then checks the kind's letter-case
 * folding, its mode storage and its time resolution, and that a read-only remount refuses new
 * files but keeps the old one. After the volume object leaves its scope, the two helpers scan the
 * mount table and the loop devices' backing files under the volume's parent folder, and the folder
 * itself must be gone. A kind whose volume cannot be mounted is skipped with the reason given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/LoopFileSystem.h"

// The volumes the file-operation tests run on behave as the real ones do, which is what the file
// operations must cope with; and a volume leaves nothing mounted or attached behind.
class LoopFileSystemTest : public ::testing::TestWithParam<FileSystemKind> {};

namespace {

// The leading space and trailing slash make the folder match only as a whole path component in a
// mountinfo line, so a sibling folder whose name starts the same is not counted.
bool AnythingMountedUnder(const std::string& folder)
{
    std::ifstream mounts("/proc/self/mountinfo");
    for (std::string line; std::getline(mounts, line);)
        if (line.find(" " + folder + "/") != std::string::npos)
            return true;
    return false;
}

// Only loop devices have loop/backing_file. For other block devices the file does not open,
// getline fails and the entry is passed over. rfind with position 0 is a prefix test.
bool AnyLoopDeviceOver(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/block", error)) {
        std::ifstream backing(entry.path() / "loop/backing_file");
        std::string path;
        if (std::getline(backing, path) && path.rfind(folder + "/", 0) == 0)
            return true;
    }
    return false;
}

}  // namespace

TEST_P(LoopFileSystemTest, BehavesAsItsKindAndLeavesNothingBehind)
{
    std::string folder;
    {
        LoopFileSystem volume(GetParam().type);
        if (!volume.Mounted())
            GTEST_SKIP() << volume.WhyNot();
        folder = std::filesystem::path(volume.MountPoint()).parent_path();
        const std::string photo = volume.MountPoint() + "/IMG_0001.JPG";
        const int fd = open(photo.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0640);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        // The time is an odd whole second plus half a second. With a resolution of 2 seconds the
        // stored second must come out even, and with full resolution the 500000000 ns must
        // survive.
        const timespec times[2] = {{1600000001, 500000000}, {1600000001, 500000000}};
        EXPECT_EQ(futimens(fd, times), 0);
        EXPECT_EQ(close(fd), 0);

        struct stat status {};
        // The name written was IMG_0001.JPG, so looking it up in lower case succeeds only on a
        // kind that ignores letter case.
        EXPECT_EQ(stat((volume.MountPoint() + "/img_0001.jpg").c_str(), &status) == 0, GetParam().ignoresLetterCase);
        ASSERT_EQ(stat(photo.c_str(), &status), 0);
        EXPECT_EQ((status.st_mode & 07777) == 0640, GetParam().storesOwnersAndModes) << std::oct << status.st_mode;
        const int resolution = GetParam().timeResolutionSeconds;
        if (resolution == 0)
            EXPECT_EQ(status.st_mtim.tv_nsec, 500000000);
        else
            EXPECT_EQ(status.st_mtim.tv_sec % resolution, 0) << status.st_mtim.tv_sec;

        // After the read-only remount a create must fail with EROFS, while the photo written
        // before stays readable.
        ASSERT_TRUE(volume.Remount(true)) << volume.WhyNot();
        EXPECT_LT(open((volume.MountPoint() + "/new.jpg").c_str(), O_WRONLY | O_CREAT, 0600), 0);
        EXPECT_EQ(errno, EROFS);
        EXPECT_TRUE(std::filesystem::exists(photo));
    }
    EXPECT_FALSE(AnythingMountedUnder(folder));
    EXPECT_FALSE(AnyLoopDeviceOver(folder));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoopFileSystemTest, ::testing::ValuesIn(AllFileSystemKinds()),
                         [](const auto& info) { return std::string(info.param.name); });
