/*
 * Runs each file operation in kCases twice, at once and with a 300 ms wait per name, and checks
 * that both runs end with the same result code, folder contents, per-name outcomes and number of
 * error reports. Each run gets its own scene folder. RunIn builds the name list relative to the
 * scene's src folder, sets the delay, calls SHFileOperationA, and then collects what the error
 * reporter and LastFileOperationOutcomes gathered. A zero-delay timer queued before the call
 * records whether it ran while the call was still busy and saw the wait cursor. The slow run must
 * see this. A last test checks that RunKeepingWindowsAlive hands an exception from its work back
 * to the caller.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "platform/shell/FileOperationDelay.h"
#include "platform/shell/ShellFileOperation.h"
#include "platform/widgets/KeepWindowsAlive.h"
#include "tests/FileOperationFixture.h"

namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// One operation and what it must leave. The names resolve against the current folder, which is the
// scene's src. result is the value SHFileOperationA must return, and reports is the number of
// error messages expected.
struct LongCase {
    const char* description;
    UINT operation;
    Names names;
    const char* to;  // relative to the test's folder
    int result;
    Names sourceAfter;
    Names destinationAfter;
    std::size_t reports;
};

// In the failing move, a.jpg reaches dst and the missing gone.jpg stops the call with ENOENT and
// one report. b.jpg is still in src afterwards, so no name after the failure is handled.
const LongCase kCases[] = {
    {"move", FO_MOVE, {"a.jpg", "b.jpg"}, "dst/", 0, {}, {"a.jpg", "b.jpg"}, 0},
    {"copy", FO_COPY, {"a.jpg", "b.jpg"}, "dst/", 0, {"a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"}, 0},
    {"delete", FO_DELETE, {"a.jpg", "b.jpg"}, "dst/", 0, {}, {}, 0},
    {"rename", FO_RENAME, {"a.jpg"}, "src/c.jpg", 0, {"b.jpg", "c.jpg"}, {}, 0},
    {"move that fails at its second name", FO_MOVE, {"a.jpg", "gone.jpg", "b.jpg"}, "dst/", ENOENT, {"b.jpg"},
     {"a.jpg"}, 1},
};

}  // namespace

// Each case runs at once and slowly (each name waiting longer than the busy cursor's delay): the
// slow run keeps timers going on the calling thread and ends exactly as the quick one.
class LongFileOperation : public FileOperationFixture, public ::testing::WithParamInterface<LongCase> {
protected:
    void TearDown() override
    {
        // The delay is a setting outside the fixture. Resetting it in TearDown keeps a 300 ms wait
        // from carrying into later tests, even when an assertion ended the test early.
        SetFileOperationDelay(0ms);
        FileOperationFixture::TearDown();
    }

    // reportedOnCallingThread starts true and is and-ed with each report's thread check. A run
    // with no reports therefore leaves it true.
    struct Run {
        int result;
        Names source, destination;
        std::vector<FileOperationOutcome::Result> outcomes;
        std::vector<std::string> reports;
        bool reportedOnCallingThread = true;
        bool busyMeanwhile = false;  // a timer ran during the call and saw the busy cursor
    };

    // The scene name keeps the quick and slow runs in separate folders, so each run starts from
    // its own fresh a.jpg and b.jpg.
    Run RunIn(const std::string& scene, std::chrono::milliseconds delay)
    {
        const LongCase& c = GetParam();
        Write(Path(scene + "/src/a.jpg"), "photo a");
        Write(Path(scene + "/src/b.jpg"), "photo b");
        std::filesystem::create_directories(Path(scene + "/dst"));
        // The relative names in pFrom resolve against this folder, so it must be current before
        // the call.
        EXPECT_NE(SetCurrentDirectoryA((Path(scene + "/src") + "/").c_str()), 0);

        Run run{};
        const auto caller = std::this_thread::get_id();
        SetErrorReporter([&](const std::string& message) {
            run.reports.push_back(message);
            run.reportedOnCallingThread = run.reportedOnCallingThread && std::this_thread::get_id() == caller;
        });
        bool inside = true;
        // A zero-delay timer runs only when events are processed. In the slow run that happens
        // during the call. Otherwise it happens at the processEvents after the call, where inside
        // is already false and busyMeanwhile stays false.
        QTimer::singleShot(0, [&] {
            run.busyMeanwhile = inside && QApplication::overrideCursor()
                                && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            // Names were resolved when the call began: the folder made current later changes nothing.
            EXPECT_EQ(chdir("/"), 0);
        });

        // Each name is followed by a NUL and the whole list ends with one more, e.g.
        // "a.jpg\0b.jpg\0\0", which is the double-terminated form pFrom takes.
        std::string list;
        for (const auto& name : c.names)
            list += name + '\0';
        list += '\0';
        const std::string to = Path(scene + "/" + c.to);
        SHFILEOPSTRUCT op;
        op.wFunc = c.operation;
        op.pFrom = list.c_str();
        op.pTo = to.c_str();
        // These flags suppress the progress display and answer yes to every confirmation, so the
        // call runs without prompting.
        op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
        SetFileOperationDelay(delay);
        run.result = SHFileOperationA(&op);
        inside = false;
        // The busy cursor must be gone once the call returns, whichever delay was used.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        QApplication::processEvents();  // the zero timer, when the call ran no events

        run.source = Entries(Path(scene + "/src"));
        run.destination = Entries(Path(scene + "/dst"));
        for (const auto& outcome : LastFileOperationOutcomes())
            run.outcomes.push_back(outcome.result);
        return run;
    }
};

// The outcomes are compared between the two runs rather than against the case, and only the slow
// run must have run the timer while busy.
TEST_P(LongFileOperation, EndsAsTheSameOperationDoneAtOnce)
{
    const LongCase& c = GetParam();
    const Run quick = RunIn("quick", 0ms);
    const Run slow = RunIn("slow", 300ms);
    for (const Run* run : {&quick, &slow}) {
        SCOPED_TRACE(run == &quick ? "at once" : "slowly");
        EXPECT_EQ(run->result, c.result);
        EXPECT_EQ(run->source, c.sourceAfter);
        EXPECT_EQ(run->destination, c.destinationAfter);
        ASSERT_EQ(run->reports.size(), c.reports);
        EXPECT_TRUE(run->reportedOnCallingThread);
    }
    EXPECT_EQ(slow.outcomes, quick.outcomes);
    if (c.reports) {
        // The report must name the missing file under slow/src even though the timer made "/"
        // current during the call. This shows the names were resolved when the call began.
        EXPECT_NE(slow.reports.front().find("slow/src/gone.jpg"), std::string::npos) << slow.reports.front();
    }
    EXPECT_TRUE(slow.busyMeanwhile) << "the caller's thread ran no timer, or showed no busy cursor";
}

// Only letters and digits are kept, so "move that fails at its second name" becomes the test name
// "movethatfailsatitssecondname".
INSTANTIATE_TEST_SUITE_P(Operations, LongFileOperation, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.description; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p)))
            name += *p;
    return name;
});

// The work throws after 0 ms and after 300 ms. In both cases the exception must reach the caller
// and no override cursor may remain.
TEST(KeepWindowsAlive, AFailureOfTheWorkReachesTheCaller)
{
    for (auto duration : {0ms, 300ms}) {
        SCOPED_TRACE(duration.count());
        EXPECT_THROW(RunKeepingWindowsAlive([&] {
            std::this_thread::sleep_for(duration);
            throw std::runtime_error("disk on fire");
        }),
                     std::runtime_error);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}
