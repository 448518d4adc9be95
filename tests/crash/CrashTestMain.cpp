// Kills file operations and their undo at every point where they change a file, and at random times,
// and checks that every file is still there, byte-exact, where a user finds it (a visible name, or a
// trash with its record); that trash-cli and GIO still list every trash; and that running the same
// operation again completes or says clearly why not. An undo, uninterrupted or killed and run again,
// must also leave the folders as they were before the operation it takes back.
//
//   picsift-crash-test --driver DRIVER --shim LIBRARY [--photos N] [--every S] [--random R]
//                      [--seed X] [SCENARIO...]
//
// --every S tries every S-th kill point (1: all, 0: none); --random R adds R kills at random times
// per scenario. Needs root for its volumes: exits 77, saying why, without it.
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <unistd.h>

#include "tests/crash/ChildProcess.h"
#include "tests/crash/CrashInventory.h"
#include "tests/crash/CrashScenarios.h"
#include "tests/support/LoopFileSystem.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string driver;
    std::string shim;
    int photos = 2;
    int every = 1;
    int random = 0;
    unsigned seed = 1;
    std::vector<std::string> scenarios;
};

struct Tally {
    int killPoints = 0;
    int randomKills = 0;
    int withLoss = 0;
    int withTrouble = 0;
};

class CrashRun {
public:
    CrashRun(const Options& options, const CrashPlaces& places, LoopFileSystem& card, LoopFileSystem& drive)
        : options_(options), at_(places), card_(card), drive_(drive)
    {
    }

    // One scenario: a full run to count its kill points, then the kills.
    void Sweep(const CrashScenario& scenario, std::mt19937& random)
    {
        const std::string countFile = at_.dataHome + ".count";
        const Inventory arranged = Arrange(scenario);
        const Inventory before = TakeInventory(at_.Roots());
        const auto start = std::chrono::steady_clock::now();
        const ChildResult whole = Driver(scenario, {"PICSIFT_CALL_COUNT=" + countFile}, true);
        const auto duration = std::chrono::steady_clock::now() - start;
        long points = 0;
        std::ifstream(countFile) >> points;
        fs::remove(countFile);
        scenario_ = scenario.name + " (uninterrupted)";
        if (whole.exitCode != 0)
            Problem("the operation itself fails: " + whole.errors);
        const Inventory after = TakeInventory(at_.Roots());
        Check(before, after);
        if (scenario.prepare)
            CheckAsBeforeTheOperation(arranged, after);

        Tally& tally = tallies_[scenario.name];
        for (long n = 1; options_.every > 0 && n <= points; n += options_.every) {
            scenario_ = scenario.name + " killed before call " + std::to_string(n) + "/" + std::to_string(points);
            const Inventory arranged = Arrange(scenario);
            const Inventory start = TakeInventory(at_.Roots());
            const ChildResult killed = Driver(scenario, {"PICSIFT_KILL_AT=" + std::to_string(n)}, true);
            if (!killed.killed)
                Problem("was not killed: the count of calls varies from run to run");
            Judge(scenario, arranged, start, tally);
            ++tally.killPoints;
        }
        std::uniform_int_distribution<long> at(0, std::chrono::duration_cast<std::chrono::microseconds>(duration).count());
        for (int k = 0; k < options_.random; ++k) {
            const std::chrono::microseconds delay(at(random));
            scenario_ = scenario.name + " killed after " + std::to_string(delay.count()) + " us";
            const Inventory arranged = Arrange(scenario);
            const Inventory start = TakeInventory(at_.Roots());
            if (Driver(scenario, {}, false, delay).killed)
                ++tally.randomKills;
            Judge(scenario, arranged, start, tally);
        }
        std::printf("%-30s %3d photos: %5d kill points, %3d random kills (%d ended first), %d lost something, "
                    "%d other trouble\n",
                    scenario.name.c_str(), options_.photos, tally.killPoints, tally.randomKills,
                    options_.random - tally.randomKills, tally.withLoss, tally.withTrouble);
        std::fflush(stdout);
    }

    Tally Total() const
    {
        Tally total;
        for (const auto& [name, tally] : tallies_) {
            total.killPoints += tally.killPoints;
            total.randomKills += tally.randomKills;
            total.withLoss += tally.withLoss;
            total.withTrouble += tally.withTrouble;
        }
        return total;
    }

    int Problems() const { return allProblems_; }

private:
    // Lays out the scenario's files and returns their inventory; then does what it prepares.
    Inventory Arrange(const CrashScenario& scenario)
    {
        std::error_code error;
        fs::remove_all(at_.disk, error);
        fs::remove_all(at_.dataHome, error);
        fs::create_directories(at_.disk);
        fs::create_directories(at_.dataHome);
        for (LoopFileSystem* volume : {&card_, &drive_}) {
            // A FUSE driver may still be busy with what the killed run left: what it refuses at
            // first goes on a second try.
            for (int attempt = 0; attempt < 5 && !IsEmpty(*volume); ++attempt)
                volume->Empty();
            if (!IsEmpty(*volume))
                Problem("cannot empty " + volume->MountPoint() + " for the next run");
        }
        scenario.arrange(at_, options_.photos);
        Inventory arranged = TakeInventory(at_.Roots());
        if (scenario.prepare) {
            fs::remove(at_.undoRecord, error);
            const ChildResult prepared = Driver(scenario.prepare(at_), {}, false);
            if (prepared.exitCode != 0)
                Problem("what it takes back fails: " + prepared.errors);
        }
        return arranged;
    }

    static bool IsEmpty(const LoopFileSystem& volume)
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(volume.MountPoint(), error))
            if (entry.path().filename() != "lost+found")
                return false;
        return !error;
    }

    ChildResult Driver(const CrashScenario& scenario, std::vector<std::string> environment, bool preload,
                       std::optional<std::chrono::microseconds> killAfter = std::nullopt)
    {
        return Driver(scenario.arguments(at_), std::move(environment), preload, killAfter);
    }

    ChildResult Driver(const std::vector<std::string>& arguments, std::vector<std::string> environment, bool preload,
                       std::optional<std::chrono::microseconds> killAfter = std::nullopt)
    {
        std::vector<std::string> command{options_.driver};
        for (const std::string& word : arguments)
            command.push_back(word);
        environment.push_back("XDG_DATA_HOME=" + at_.dataHome);
        if (preload)
            environment.push_back("LD_PRELOAD=" + options_.shim);
        return RunChild(command, environment, killAfter);
    }

    // After a kill: everything is found, the trashes list, and the same operation run again
    // completes or says why not, losing nothing either. An undo run again (a second TakeBack of the
    // same records) names what the killed one took back and takes back the rest.
    void Judge(const CrashScenario& scenario, const Inventory& arranged, const Inventory& start, Tally& tally)
    {
        problems_ = 0;
        lost_ = false;
        Check(start, TakeInventory(at_.Roots()));
        const ChildResult again = Driver(scenario, {}, false);
        if (again.exitCode != 0 && !(again.exitCode == 1 && again.errors.find("picsift-crash-driver: Cannot ") == 0))
            Problem("run again, it neither completes nor says why: exit " + std::to_string(again.exitCode) + ", signal "
                    + std::to_string(again.signal) + ": " + again.errors);
        const Inventory after = TakeInventory(at_.Roots());
        Check(start, after, "after running it again, ");
        if (scenario.prepare)
            CheckAsBeforeTheOperation(arranged, after, "after running it again, ");
        // A run that found nothing to do (the last photo had gone, its sidecar not) writes nowhere.
        if (again.exitCode == 0)
            for (const std::string& path : LeftoversIn(after))
                Problem("running it again leaves " + path);
        tally.withLoss += lost_ ? 1 : 0;
        tally.withTrouble += !lost_ && problems_ > 0 ? 1 : 0;
    }

    // Our temporaries outside the trashes: the run after a kill tidies the folders it works in.
    static std::vector<std::string> LeftoversIn(const Inventory& inventory)
    {
        static const std::regex ours(R"(\.[^/]+\.[A-Za-z0-9]{6}|[^/]+\.picsift-[A-Za-z0-9]{6})");
        std::vector<std::string> leftovers;
        auto look = [&](const std::string& path) {
            if (std::regex_match(fs::path(path).filename().string(), ours) && path.find("/files/") == std::string::npos)
                leftovers.push_back(path);
        };
        for (const std::string& path : inventory.hidden)
            look(path);
        for (const auto& [checksum, paths] : inventory.found)
            for (const std::string& path : paths)
                look(path);
        return leftovers;
    }

    void Check(const Inventory& before, const Inventory& after, const std::string& when = "")
    {
        for (const std::string& path : Lost(before, after)) {
            lost_ = true;
            Problem(when + "lost the file that was at " + path);
        }
        for (const std::string& trouble : after.troubles)
            Problem(when + trouble);
        for (const std::string& trash : TrashFolders(at_.Roots()))
            if (const std::string trouble = TrashListTrouble(trash, at_.dataHome); !trouble.empty())
                Problem(when + trouble);
        // The record is written before its file moves in: a kill in between leaves one, and no more.
        if (after.danglingRecords.size() > 1)
            Problem(when + std::to_string(after.danglingRecords.size()) + " trash records point at nothing, "
                    + "the first " + after.danglingRecords.front());
    }

    // An undo leaves the folders as they were before the operation it takes back: the same files under
    // the same names, whatever the trashes hold.
    void CheckAsBeforeTheOperation(const Inventory& arranged, const Inventory& now, const std::string& when = "")
    {
        const auto before = FilesOutsideTrashes(arranged);
        const auto after = FilesOutsideTrashes(now);
        for (const auto& [path, checksum] : before)
            if (auto found = after.find(path); found == after.end() || found->second != checksum)
                Problem(when + "the undo did not put back " + path);
        for (const auto& [path, checksum] : after)
            if (!before.count(path))
                Problem(when + "the undo left " + path);
    }

    void Problem(const std::string& what)
    {
        ++problems_;
        ++allProblems_;
        std::printf("  %s: %s\n", scenario_.c_str(), what.c_str());
    }

    const Options& options_;
    CrashPlaces at_;
    LoopFileSystem& card_;
    LoopFileSystem& drive_;
    std::map<std::string, Tally> tallies_;
    std::string scenario_;
    int problems_ = 0;
    int allProblems_ = 0;
    bool lost_ = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--driver" && hasValue)
            options.driver = argv[++i];
        else if (word == "--shim" && hasValue)
            options.shim = argv[++i];
        else if (word == "--photos" && hasValue)
            options.photos = std::atoi(argv[++i]);
        else if (word == "--every" && hasValue)
            options.every = std::atoi(argv[++i]);
        else if (word == "--random" && hasValue)
            options.random = std::atoi(argv[++i]);
        else if (word == "--seed" && hasValue)
            options.seed = static_cast<unsigned>(std::atol(argv[++i]));
        else if (word.rfind("--", 0) == 0)
            return false;
        else
            options.scenarios.push_back(word);
    }
    return !options.driver.empty() && !options.shim.empty() && options.photos > 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: picsift-crash-test --driver DRIVER --shim LIBRARY [--photos N] [--every S] "
                             "[--random R] [--seed X] [SCENARIO...]\n");
        return 2;
    }
    LoopFileSystem card(FileSystemType::ExFat);
    LoopFileSystem drive(FileSystemType::Tmpfs);
    for (const LoopFileSystem* volume : {&card, &drive})
        if (!volume->Mounted()) {
            std::printf("skipped: %s\n", volume->WhyNot().c_str());
            return 77;
        }
    char scratch[] = "/tmp/picsift-crash-XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("mkdtemp");
        return 1;
    }
    const CrashPlaces places{std::string(scratch) + "/disk", card.MountPoint(), drive.MountPoint(),
                             std::string(scratch) + "/data", std::string(scratch) + "/undo-record"};
    CrashRun run(options, places, card, drive);
    std::mt19937 random(options.seed);
    for (const CrashScenario& scenario : CrashScenarios())
        if (options.scenarios.empty()
            || std::find(options.scenarios.begin(), options.scenarios.end(), scenario.name) != options.scenarios.end())
            run.Sweep(scenario, random);
    std::error_code error;
    fs::remove_all(scratch, error);
    const Tally total = run.Total();
    std::printf("kill points tried: %d, random kills: %d; runs that lost a file: %d, runs with other trouble: %d\n",
                total.killPoints, total.randomKills, total.withLoss, total.withTrouble);
    return run.Problems() == 0 ? 0 : 1;
}
