/*
 * Starts the quorl binary on a pseudo-terminal, finds its window by title, sends it input through
 * XTest and reads back its terminal text and its pixels. What the program prints gathers in
 * output_, which the waiting loops fill by calling pumpOutput as they poll. Presses of D serve as
 * the synchronising signal: key counts them, answerRound notes which are the session's own, and
 * output() leaves out the answers to those. That pairing needs one answer per press, in the order
 * sent. Once running() has seen the process end it keeps the exit status, and the other methods
 * rely on that record.
 */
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

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A duration in fractional seconds does not convert implicitly to the clock's whole ticks, hence
// the cast.
Clock::time_point after(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

const char* const TITLE = "KAVRIN QUORL: <your name here>";

// Searches depth first, a window before its children, and returns the first match or 0. The whole
// tree is walked because a window manager may put the program's window inside a frame of its own,
// below the root's direct children.
Window findByTitle(Display* display, Window under) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) && name) {
        const bool match = std::strcmp(name, TITLE) == 0;
        XFree(name);
        if (match) return under;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // A window may vanish between being listed and being asked about; the query then fails and the
    // branch counts as holding no match.
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findByTitle(display, children[i]);
    if (children) XFree(children);
    return found;
}

// A line of standard output that answers a press of D.
bool isDelayAnswer(const std::string& text, size_t lineStart) { return text.compare(lineStart, 12, "Pixel delay ") == 0; }

// Looks at line starts, so the phrase in the middle of a line does not count. A line counts as
// soon as its first 12 characters have arrived, before its newline: "Pixel delay ON\nPixel delay
// O" gives 2.
int delayAnswers(const std::string& text) {
    int answers = 0;
    for (size_t at = 0; at < text.size();) {
        answers += isDelayAnswer(text, at);
        const size_t newline = text.find('\n', at);
        at = newline == std::string::npos ? text.size() : newline + 1;
    }
    return answers;
}

// Input sent to a window that has just gone away (the program was killed)
// is no fault of the test.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

QuorlSession::QuorlSession(const std::vector<std::string>& arguments, const std::string& errorFile, Start start) {
    // The handler is shared by the whole test process, and Xlib's default one would exit it on the
    // first error.
    XSetErrorHandler(ignoreXErrors);
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("no X display");
    // The title is all that identifies the window, so one left open by another process would be
    // taken for this session's.
    if (findByTitle(display_, DefaultRootWindow(display_))) throw std::runtime_error("a quorl window is already open");

    termios raw{};
    cfmakeraw(&raw);  // no translation of line breaks: output is compared byte for byte
    // On a terminal C stdio buffers by line, so a program that prints through it has its answers
    // arrive as they are printed; through a pipe they could sit in its buffer until exit.
    pid_ = forkpty(&pty_, nullptr, &raw, nullptr);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
        unsetenv("LP_PERF");  // whichever rasteriser the driver picks: the greys must not depend on it
        // The descriptor from open closes at execv; the copy dup2 makes as number 2 does not
        // inherit that flag and stays open.
        if (!errorFile.empty()) dup2(open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644), 2);
        std::vector<char*> argv = {const_cast<char*>(QUORL_BINARY)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(QUORL_BINARY, argv.data());
        _exit(127);
    }
    const auto deadline = after(HANG_SECONDS);
    // pumpOutput doubles as the pause between looks, and running() ends the wait early if the
    // program dies before it opens a window.
    while (!window_ && Clock::now() < deadline && running()) {
        pumpOutput(20);
        window_ = findByTitle(display_, DefaultRootWindow(display_));
    }
    if (!window_) throw std::runtime_error("quorl opened no window");
    XWindowAttributes attributes;
    // X refuses to give the focus to a window that is not viewable, so the mapping has to be
    // complete first.
    while (XGetWindowAttributes(display_, window_, &attributes) && attributes.map_state != IsViewable &&
           Clock::now() < deadline && running())
        pumpOutput(20);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
    if (!waitForOutput("Screen resized to")) throw std::runtime_error("quorl reported no first resize");
    // Input sent before the first redisplay would be drawn and then cleared
    // away. freeglut holds that redisplay back until it knows the window is
    // visible (measured: a few tenths of a second after the first resize,
    // answering keys meanwhile); until its clear the window is black.
    const auto hung = after(HANG_SECONDS);
    // A failed capture is empty, and all_of is true of an empty range, so it keeps the loop
    // waiting just as a black window does.
    for (std::vector<Rgb8> image = capture();
         std::all_of(image.begin(), image.end(), [](const Rgb8& p) { return p == Rgb8{0, 0, 0}; });
         image = capture())
        if (Clock::now() > hung || (!pumpOutput(20) && !running()))
            throw std::runtime_error("quorl never drew its window");
    if (start == Start::DRAWN) waitUntilIdle();  // begun, then ended: keys wait for it
}

QuorlSession::~QuorlSession() {
    // The wait after the kill reaps the child, which would otherwise stay a zombie for as long as
    // the test process runs.
    if (running()) {
        kill(pid_, SIGKILL);
        waitForExit(5);
    }
    if (pty_ >= 0) close(pty_);
    if (display_) XCloseDisplay(display_);
}

// Waits up to the given time, then reads one chunk of at most 4096 bytes. On Linux a read from the
// terminal fails once the program's side is closed, so the end of output also returns false.
bool QuorlSession::pumpOutput(int milliseconds) {
    pollfd p{pty_, POLLIN, 0};
    if (poll(&p, 1, milliseconds) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(pty_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
}

// The nth answer line belongs to the nth press, counted from 0. If the test pressed D once and a
// round then pressed it twice, ownPresses_ holds 1 and 2: answer 0 is shown, the next two are
// dropped.
std::string QuorlSession::output() const {
    std::string shown;
    int answer = 0;
    for (size_t at = 0; at < output_.size();) {
        const size_t newline = output_.find('\n', at);
        const size_t end = newline == std::string::npos ? output_.size() : newline + 1;
        const bool delay = isDelayAnswer(output_, at);
        if (!delay || !ownPresses_.count(answer)) shown.append(output_, at, end - at);
        answer += delay;
        at = end;
    }
    return shown;
}

// Searches everything shown since the start, so text printed before the call satisfies it at once.
// A caller waiting for a repeated message needs another way to tell the new one.
bool QuorlSession::waitForOutput(const std::string& text, double seconds) {
    const auto deadline = after(seconds);
    while (output().find(text) == std::string::npos && Clock::now() < deadline)
        if (!pumpOutput(20) && !running()) break;  // all it printed is read
    return output().find(text) != std::string::npos;
}

// The program handles input in the order it came: its answer to a key says
// it has handled everything sent before.
void QuorlSession::answerRound() {
    for (int i = 0; i < 2; ++i) {
        // Noted before the press: delayPresses_ is then the place the coming press will take, and
        // key moves it on.
        ownPresses_.insert(delayPresses_);
        key('d');
    }
    const auto deadline = after(HANG_SECONDS);
    // Counts in the raw output_, since output() hides the very answers awaited here.
    while (delayAnswers(output_) < delayPresses_ && Clock::now() < deadline)
        if (!pumpOutput(20) && !running()) break;
    if (delayAnswers(output_) < delayPresses_)
        throw std::runtime_error(running() ? "quorl did not answer D" : "quorl ended before it answered D");
}

// freeglut draws the redisplays that events ask for only once it has handled
// every event it read with them, keys included: a first round may be answered
// before them; a second, sent once the first is answered, comes after them.
void QuorlSession::waitUntilIdle() {
    answerRound();
    answerRound();
}

// XTest takes screen coordinates, so the window's are translated first; -1 means the screen the
// pointer is on. XSync returns when the X server has handled the events, which says nothing about
// the program having done so.
void QuorlSession::click(int x, int y) {
    int rootX, rootY;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display_, -1, rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
}

// The path needs at least one point, because the press is sent on reaching the first. The button
// stays down for another 200 ms after the last motion, whatever the pause between points.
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

// Letters and digits are their own keysym names, but a character such as a space is not and would
// find no key. No Shift is sent, so a capital presses the same key as its small letter.
void QuorlSession::key(char character) {
    delayPresses_ += character == 'd' || character == 'D';
    const char name[2] = {character, 0};
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(name));
    // XTest keys go to whichever window has the focus, so it is claimed again before each press.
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
    // Keeps a window manager from framing or moving the cover, which has to lie exactly over
    // quorl's window.
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
    const Window cover = XCreateWindow(display_, DefaultRootWindow(display_), rootX, rootY,
                                       static_cast<unsigned>(width()), static_cast<unsigned>(height()), 0,
                                       CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel,
                                       &attributes);
    XMapRaised(display_, cover);
    XSync(display_, False);  // shown: quorl's window is covered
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
    // Size and hot spot come first, so two cursors with the same pixels but different hot spots
    // still compare as different.
    std::vector<unsigned long> pixels = {image->width, image->height, image->xhot, image->yhot};
    pixels.insert(pixels.end(), image->pixels, image->pixels + static_cast<size_t>(image->width) * image->height);
    XFree(image);
    return pixels;
}

// A cursor the program asked for reaches X only when its requests next go
// out, which may be after it answered the keys that came with them.
std::vector<unsigned long> QuorlSession::cursorImageNotIn(const std::set<std::vector<unsigned long>>& seen) {
    const auto deadline = after(HANG_SECONDS);
    std::vector<unsigned long> image = cursorImage();
    while (seen.count(image) && Clock::now() < deadline) {
        pumpOutput(20);
        image = cursorImage();
    }
    // After a timeout this is still one of those seen, so the caller has to check it.
    return image;
}

// Returns before the program has reacted; its "Screen resized to" line tells when it has.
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

std::vector<Rgb8> QuorlSession::capture() { return capture(width(), height()); }

// XGetImage fails if part of the requested area lies off the screen or the window is not viewable;
// the result is then empty.
std::vector<Rgb8> QuorlSession::capture(int w, int h) {
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes,
                              ZPixmap);
    if (!image) return {};
    std::vector<Rgb8> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // X numbers rows from the top and the result from the bottom: with h = 3, row 0 is
            // read from X's row 2.
            const unsigned long p = XGetPixel(image, x, h - 1 - y);
            // The shifts suit a visual with 8 bits a channel, red at bit 16, green at bit 8 and
            // blue at bit 0.
            pixels[static_cast<size_t>(y) * w + x] = {static_cast<std::uint8_t>((p & image->red_mask) >> 16),
                                                      static_cast<std::uint8_t>((p & image->green_mask) >> 8),
                                                      static_cast<std::uint8_t>(p & image->blue_mask)};
        }
    XDestroyImage(image);
    return pixels;
}

// Drawn once a round of answers changes nothing of it: two captures that
// agree, with a round between them.
std::vector<Rgb8> QuorlSession::settledImage() {
    waitUntilIdle();
    const auto deadline = after(HANG_SECONDS);
    std::vector<Rgb8> image = capture();
    for (;;) {
        answerRound();
        std::vector<Rgb8> again = capture();
        if (again == image) return again;
        if (Clock::now() > deadline) throw std::runtime_error("quorl's window never stopped changing");
        image.swap(again);
    }
}

// Counted where X can read the window: on the screen.
bool QuorlSession::waitUntilDrawn(size_t pixels) {
    int rootX, rootY;
    Window child;
    XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &rootX, &rootY, &child);
    const int screen = DefaultScreen(display_);
    // Cuts off what hangs over the right and bottom edges, which would make the capture fail: a
    // window 1200 wide at x = 100 on a screen 1280 wide is read 1180 wide.
    const int w = std::min(width(), DisplayWidth(display_, screen) - rootX);
    const int h = std::min(height(), DisplayHeight(display_, screen) - rootY);
    const auto deadline = after(HANG_SECONDS);
    for (;;) {
        const std::vector<Rgb8> image = capture(w, h);
        const size_t drawn = std::count_if(image.begin(), image.end(), [](const Rgb8& p) {
            return !(p == Rgb8{255, 255, 255}) && !(p == Rgb8{0, 0, 0});
        });
        // Tested before the deadline and the process, so a drawing that got far enough counts even
        // if the program has just ended.
        if (drawn >= pixels) return true;
        if (Clock::now() > deadline || !running()) return false;
        pumpOutput(20);
    }
}

// waitpid can report an ended child just once, so the status is stored and later calls answer from
// it. Death by signal is stored as 128 plus its number: SIGKILL, 9, gives 137.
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

// Keeps reading while it waits, since a program blocked on a full terminal could not exit.
int QuorlSession::waitForExit(double seconds) {
    const auto deadline = after(seconds);
    while (running() && Clock::now() < deadline) pumpOutput(20);
    // Takes in what was still unread when the loop above stopped, so output() is complete after an
    // exit.
    while (pumpOutput(0)) {
    }
    return running() ? -1 : exitStatus_;
}
