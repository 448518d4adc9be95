/*
 * Starts a command with posix_spawn, with stdin and stdout on /dev/null and stderr captured in a
 * temporary file, then waits for it and reports how it ended. RunChild builds the environment and
 * argument arrays and spawns the command. When a deadline is given, it polls with Ended and sends
 * SIGKILL if the command is still running at the deadline. It then reaps the child with a blocking
 * waitpid, and ReadAndRemove reads the captured stderr back and deletes the file.
 */
#include "tests/crash/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {
// Reads the whole file as bytes and unlinks it afterwards, so the temporary file is gone whether
// or not anything was written to it.
std::string ReadAndRemove(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    unlink(path.c_str());
    return text;
}

// Polls rather than blocks, so that the kill can come at its time.
bool Ended(pid_t child, int& status)
{
    // Returns true once the child has been reaped or waitpid fails with anything but EINTR, and
    // false while the child still runs; status is filled in only when the child is reaped.
    for (;;) {
        const pid_t got = waitpid(child, &status, WNOHANG);
        if (got == child)
            return true;
        if (got == 0)
            return false;
        if (errno != EINTR)
            return true;
    }
}
}  // namespace

ChildResult RunChild(const std::vector<std::string>& command, const std::vector<std::string>& environment,
                     std::optional<std::chrono::microseconds> killAfter)
{
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry; ++entry)
        variables.emplace_back(*entry);  // the first of a name wins: ours come before
    // envp holds pointers into variables, so variables must stay alive and unchanged until
    // posix_spawn has returned.
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    // mkstemp rewrites the XXXXXX in place, so the template must be a writable array; the file
    // actions then point the child's stderr at this descriptor.
    char errorsPath[] = "/tmp/picsift-crash-stderr-XXXXXX";
    const int errorsFd = mkstemp(errorsPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errorsFd, 2);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child already has its own copy of the descriptor, so the parent closes its copy and
    // later reads the file back by path.
    close(errorsFd);
    ChildResult result;
    // posix_spawn returns the error number rather than setting errno; the empty temporary file is
    // still removed.
    if (spawned != 0) {
        result.errors = command.front() + ": " + std::strerror(spawned);
        ReadAndRemove(errorsPath);
        return result;
    }
    int status = 0;
    // For example, with killAfter of 50 ms the loop checks about every 200 µs, and a child still
    // running after 50 ms gets SIGKILL.
    if (killAfter) {
        const auto deadline = std::chrono::steady_clock::now() + *killAfter;
        bool ended = false;
        while (!(ended = Ended(child, status)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!ended)
            kill(child, SIGKILL);
    }
    // Reaps the child in every case, including after a kill; if Ended already reaped it, this
    // waitpid fails without EINTR and status keeps what Ended stored.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.errors = ReadAndRemove(errorsPath);
    // At most one of exitCode, killed and signal leaves its default, and SIGKILL is reported as
    // killed whoever sent it.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        result.killed = true;
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}
