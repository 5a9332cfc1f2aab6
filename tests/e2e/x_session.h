#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "canvas/quantize.h"

// The real quorl binary in its own window on the test's X display, driven
// with real (XTest) input and read back with XGetImage.
class QuorlSession {
public:
    // Standard error goes to errorFile when one is named, otherwise with
    // standard output to the terminal output() reads.
    explicit QuorlSession(const std::vector<std::string>& arguments = {}, const std::string& errorFile = "");
    ~QuorlSession();
    QuorlSession(const QuorlSession&) = delete;
    QuorlSession& operator=(const QuorlSession&) = delete;

    // Waits until standard output holds text; true if it came in time.
    bool waitForOutput(const std::string& text, double seconds = 10);
    const std::string& output() const { return output_; }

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
    // The window's pixels, bottom row first, as soon as they equal the
    // expected image, or as they are when time runs out.
    std::vector<Rgb8> imageWhenEqualTo(const std::vector<Rgb8>& expected, double seconds = 30);

    // Waits for the process to end; its exit status, or -1 if it did not.
    int waitForExit(double seconds = 10);
    bool running();
    pid_t pid() const { return pid_; }

private:
    void pumpOutput(int milliseconds);
    std::vector<Rgb8> capture();

    Display* display_ = nullptr;
    Window window_ = 0;
    pid_t pid_ = -1;
    int pty_ = -1;
    int exitStatus_ = -1;
    std::string output_;
};
