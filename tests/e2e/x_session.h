#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

#include "canvas/quantize.h"

// How long a test waits for the program's answer before it calls the
// program hung: only a hang outlasts it, on a loaded two-core machine too.
constexpr double HANG_SECONDS = 300;

// The real quorl binary in its own window on the test's X display, driven
// with real (XTest) input and read back with XGetImage.
class QuorlSession {
public:
    // What the constructor waits for: the first redisplay drawn, or only
    // begun (to act while it draws). A drawing that leaves the whole window
    // black is not told from none.
    enum class Start { DRAWN, DRAWING };
    // Standard error goes to errorFile when one is named, otherwise with
    // standard output to the terminal output() reads.
    explicit QuorlSession(const std::vector<std::string>& arguments = {}, const std::string& errorFile = "",
                          Start start = Start::DRAWN);
    ~QuorlSession();
    QuorlSession(const QuorlSession&) = delete;
    QuorlSession& operator=(const QuorlSession&) = delete;

    // Waits until standard output holds text; false if the program ended,
    // or hung, first.
    bool waitForOutput(const std::string& text, double seconds = HANG_SECONDS);
    // Standard output, without the answers to the session's own presses of D.
    std::string output() const;

    // Returns once the window has handled all input sent before and drawn
    // the redisplays it asked for; throws if the program does not answer.
    void waitUntilIdle();

    void click(int x, int y);  // window coordinates, origin at the top left
    // A press, a motion to each further position (pausing between them) and a
    // release.
    void drag(const std::vector<std::pair<int, int>>& path, int pauseMilliseconds = 80);
    void key(char character);
    void resize(int width, int height);
    // Destroys the window as another client may, not through a window manager.
    void destroyWindow();
    // Another client's window shown over quorl's and then destroyed, as a
    // passing window does: X asks quorl to redraw what it uncovers.
    void coverAndUncover();

    // Moves the pointer to window coordinates without pressing a button.
    void hover(int x, int y);
    // The cursor X shows now, as its size, hot spot and pixels.
    std::vector<unsigned long> cursorImage();

    int width() const;
    int height() const;
    // The window's pixels, bottom row first, once it has drawn everything
    // asked of it.
    std::vector<Rgb8> settledImage();
    // Waits until at least that many of the window's pixels are neither
    // white nor the black it shows before its first clear: a drawing in
    // colour is under way. False if it stopped short.
    bool waitUntilDrawn(size_t pixels);
    // The cursor X shows, once it is none of those seen.
    std::vector<unsigned long> cursorImageNotIn(const std::set<std::vector<unsigned long>>& seen);

    // Waits for the process to end; its exit status, or -1 if it did not.
    int waitForExit(double seconds = HANG_SECONDS);
    bool running();
    pid_t pid() const { return pid_; }

private:
    bool pumpOutput(int milliseconds);  // true if it read something
    // Presses D twice and waits for both answers (and every D before them).
    void answerRound();
    std::vector<Rgb8> capture();
    std::vector<Rgb8> capture(int width, int height);  // from the top left

    Display* display_ = nullptr;
    Window window_ = 0;
    pid_t pid_ = -1;
    int pty_ = -1;
    int exitStatus_ = -1;
    std::string output_;
    int delayPresses_ = 0;    // presses of D sent, the test's and the session's
    std::set<int> ownPresses_;  // the session's, by their place among them
};
