#include "x_session.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

const char* const TITLE = "KAVRIN QUORL: <your name here>";

Window findByTitle(Display* display, Window under) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) && name) {
        const bool match = std::strcmp(name, TITLE) == 0;
        XFree(name);
        if (match) return under;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findByTitle(display, children[i]);
    if (children) XFree(children);
    return found;
}

// Input sent to a window that has just gone away (the program was killed)
// is no fault of the test.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

QuorlSession::QuorlSession(const std::vector<std::string>& arguments, const std::string& errorFile) {
    XSetErrorHandler(ignoreXErrors);
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("no X display");
    if (findByTitle(display_, DefaultRootWindow(display_))) throw std::runtime_error("a quorl window is already open");

    termios raw{};
    cfmakeraw(&raw);  // no translation of line breaks: output is compared byte for byte
    pid_ = forkpty(&pty_, nullptr, &raw, nullptr);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        unsetenv("LP_PERF");  // whichever rasteriser the driver picks: the greys must not depend on it
        if (!errorFile.empty()) dup2(open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), 2);
        std::vector<char*> argv = {const_cast<char*>(QUORL_BINARY)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(QUORL_BINARY, argv.data());
        _exit(127);
    }
    const auto deadline = after(10);
    while (!window_ && Clock::now() < deadline) {
        pumpOutput(20);
        window_ = findByTitle(display_, DefaultRootWindow(display_));
    }
    if (!window_) throw std::runtime_error("quorl opened no window");
    XWindowAttributes attributes;
    while (XGetWindowAttributes(display_, window_, &attributes) && attributes.map_state != IsViewable &&
           Clock::now() < deadline)
        pumpOutput(20);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
    // The first redisplay follows the first resize; input sent before it
    // would be drawn and then cleared away.
    waitForOutput("Screen resized to");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

QuorlSession::~QuorlSession() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitForExit(5);
    }
    if (pty_ >= 0) close(pty_);
    if (display_) XCloseDisplay(display_);
}

void QuorlSession::pumpOutput(int milliseconds) {
    pollfd p{pty_, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return;
    char buffer[4096];
    const ssize_t n = read(pty_, buffer, sizeof buffer);
    if (n > 0) output_.append(buffer, static_cast<size_t>(n));
}

bool QuorlSession::waitForOutput(const std::string& text, double seconds) {
    const auto deadline = after(seconds);
    while (output_.find(text) == std::string::npos && Clock::now() < deadline) pumpOutput(20);
    return output_.find(text) != std::string::npos;
}

void QuorlSession::click(int x, int y) {
    int rootX, rootY;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void QuorlSession::drag(const std::vector<std::pair<int, int>>& path, int pauseMilliseconds) {
    int rootX, rootY;
    Window child;
    for (size_t i = 0; i < path.size(); ++i) {
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), path[i].first, path[i].second, &rootX,
                              &rootY, &child);
        XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
        if (i == 0) XTestFakeButtonEvent(display_, 1, True, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMilliseconds));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

void QuorlSession::key(char character) {
    const char name[2] = {character, 0};
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name));
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
}

void QuorlSession::destroyWindow() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
}

void QuorlSession::coverAndUncover() {
    int rootX, rootY;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &rootX, &rootY, &child);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
    const Window cover = XCreateWindow(display_, DefaultRootWindow(display_), rootX, rootY,
                                       static_cast<unsigned>(width()), static_cast<unsigned>(height()), 0,
                                       CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                       &attributes);
    XMapRaised(display_, cover);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    XDestroyWindow(display_, cover);
    XSync(display_, False);
}

void QuorlSession::hover(int x, int y) {
    int rootX, rootY;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    XSync(display_, False);
}

std::vector<unsigned long> QuorlSession::cursorImage() {
    XFixesCursorImage* image = XFixesGetCursorImage(display_);
    if (!image) return {};
    std::vector<unsigned long> pixels = {image->width, image->height, image->xhot, image->yhot};
    pixels.insert(pixels.end(), image->pixels, image->pixels + static_cast<size_t>(image->width) * image->height);
    XFree(image);
    return pixels;
}

void QuorlSession::resize(int width, int height) {
    XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display_, False);
}

int QuorlSession::width() const {
    XWindowAttributes a;
    XGetWindowAttributes(display_, window_, &a);
    return a.width;
}

int QuorlSession::height() const {
    XWindowAttributes a;
    XGetWindowAttributes(display_, window_, &a);
    return a.height;
}

std::vector<Rgb8> QuorlSession::capture() {
    const int w = width(), h = height();
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                              ZPixmap);
    if (!image) return {};
    std::vector<Rgb8> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, h - 1 - y);
            pixels[static_cast<size_t>(y) * w + x] = {static_cast<std::uint8_t>((p & image->red_mask) >> 16),
                                                      static_cast<std::uint8_t>((p & image->green_mask) >> 8),
                                                      static_cast<std::uint8_t>(p & image->blue_mask)};
        }
    XDestroyImage(image);
    return pixels;
}

std::vector<Rgb8> QuorlSession::imageWhenEqualTo(const std::vector<Rgb8>& expected, double seconds) {
    const auto deadline = after(seconds);
    std::vector<Rgb8> image = capture();
    while (image != expected && Clock::now() < deadline) {
        pumpOutput(50);
        image = capture();
    }
    return image;
}

bool QuorlSession::running() {
    if (pid_ <= 0 || exitStatus_ >= 0) return false;
    int status;
    const pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return r == 0;
}

int QuorlSession::waitForExit(double seconds) {
    const auto deadline = after(seconds);
    while (running() && Clock::now() < deadline) pumpOutput(20);
    pumpOutput(0);
    return running() ? -1 : exitStatus_;
}
