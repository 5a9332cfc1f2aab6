/*
 * Runs the quorl binary as a child process with standard output and standard error sent to files
 * in the test temp directory, waits for it to end, and returns its status with what the two files
 * held before deleting them.
 */
#include "run_quorl.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "output_targets.h"
#include "slurp.h"

namespace fs = std::filesystem;

Finished runQuorl(std::vector<std::string> args, bool asNobody, bool withoutDisplay) {
    const std::string out = testing::TempDir() + "quorl_cli_out", err = testing::TempDir() + "quorl_cli_err";
    const fs::path reachable = fs::path(testing::TempDir()) / ("quorl_bin_" + std::to_string(getpid()));
    const bool dropRoot = asNobody && geteuid() == 0;
    args.insert(args.begin(), dropRoot ? targets::reachableCopy(QUORL_BINARY, reachable) : QUORL_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        if (withoutDisplay) unsetenv("DISPLAY");
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (dropRoot && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and yields -1, while 127 means execv itself
    // failed.
    Finished r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
    std::remove(out.c_str());
    std::remove(err.c_str());
    fs::remove_all(reachable);
    return r;
}
