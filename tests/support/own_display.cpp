// Every process of the window tests draws on an X display of its own, a
// private Xvfb: tests run side by side, and none reaches a person's screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

class OwnDisplay : public testing::Environment {
public:
    void SetUp() override {
        int answer[2];
        if (pipe(answer) != 0) throw std::runtime_error("no pipe for Xvfb");
        const pid_t parent = getpid();
        const pid_t server = fork();
        if (server == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // gone with the tests, however they end
            if (getppid() != parent) _exit(1);
            close(answer[0]);
            dup2(open("/dev/null", O_WRONLY), 2);  // its notes on the display numbers it tried
            const std::string fd = std::to_string(answer[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(answer[1]);
        // Xvfb writes the number of the display it took once it accepts clients.
        std::string number;
        char c;
        pollfd p{answer[0], POLLIN, 0};
        while (poll(&p, 1, 300 * 1000) > 0 && read(answer[0], &c, 1) == 1 && c != '\n') number += c;
        close(answer[0]);
        if (number.empty()) throw std::runtime_error("Xvfb gave no display");
        setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    // The server ends with the process, after the windows that live as long.
};

const testing::Environment* const ownDisplay = testing::AddGlobalTestEnvironment(new OwnDisplay);

}  // namespace
