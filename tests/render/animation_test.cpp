// quorl-render --animate: every frame, decoded again, is the canvas after its
// number of plots, as the in-memory replay of the same descriptor shows it.
#include <gif_lib.h>
#include <webp/demux.h>

#include <cmath>
#include <numeric>

#include "png_decode.h"
#include "render_fixture.h"

namespace {

// Entry i of milliseconds is how long frame i is shown. A file that cannot be decoded leaves
// everything empty and the size 0 by 0, which the size checks in the tests then catch.
struct Decoded {
    std::vector<std::vector<Rgb8>> frames;  // bottom row first, as the frame buffer holds them
    std::vector<int> milliseconds;
    int width = 0, height = 0;
};

// A GIF image may cover just a part of the canvas, so each one is painted over the result of those
// before it and the whole canvas is copied as the frame. Each of its pixels overwrites what was
// there: disposal methods and transparent indexes are not applied, so the file must not depend on
// them.
Decoded decodeGif(const std::string& path) {
    Decoded d;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) return d;
    d.width = gif->SWidth, d.height = gif->SHeight;
    std::vector<Rgb8> canvas(static_cast<size_t>(d.width) * d.height, Rgb8{0, 0, 0});
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& desc = image.ImageDesc;
        // An image's own colour table takes precedence over the one shared by the file.
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        for (int y = 0; y < desc.Height; ++y)
            for (int x = 0; x < desc.Width; ++x) {
                const GifColorType c = map->Colors[image.RasterBits[y * desc.Width + x]];
                // Turns the row upside down after adding the image's offset: on a canvas 48 high,
                // the first row of an image with Top 10 lands in row 37.
                canvas[static_cast<size_t>(d.height - 1 - (desc.Top + y)) * d.width + desc.Left + x] = {c.Red, c.Green,
                                                                                                     c.Blue};
            }
        GraphicsControlBlock gcb;
        DGifSavedExtensionToGCB(gif, i, &gcb);
        d.frames.push_back(canvas);
        // GIF delays are in hundredths of a second: 2 becomes 20 ms.
        d.milliseconds.push_back(gcb.DelayTime * 10);
    }
    DGifCloseFile(gif, &error);
    return d;
}

// The library's animation decoder builds the full canvas for each frame itself, so no offsets are
// handled here.
Decoded decodeWebp(const std::string& path) {
    Decoded d;
    const std::string bytes = slurp(path);
    // Points into bytes without copying it, so bytes has to outlive the decoder.
    WebPData data{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return d;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    d.width = static_cast<int>(info.canvas_width), d.height = static_cast<int>(info.canvas_height);
    int previous = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* rgba = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &rgba, &timestamp)) break;
        // Copied out because the decoder owns the buffer behind rgba and reuses it for the next
        // frame. Alpha is dropped.
        std::vector<Rgb8> frame(static_cast<size_t>(d.width) * d.height);
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x) {
                const uint8_t* p = rgba + (static_cast<size_t>(d.height - 1 - y) * d.width + x) * 4;
                frame[static_cast<size_t>(y) * d.width + x] = {p[0], p[1], p[2]};
            }
        d.frames.push_back(frame);
        // A timestamp is the moment its frame ends, counted from the start, so the difference is
        // the time shown: 20, 40, 1560 become 20, 20, 1520.
        d.milliseconds.push_back(timestamp - previous);
        previous = timestamp;
    }
    WebPAnimDecoderDelete(decoder);
    return d;
}

// The in-memory canvas after every plot of a replay: entry k is after k plots.
std::vector<std::vector<Rgb8>> canvasAfterEachPlot(const std::string& path, int width, int height) {
    testing::internal::CaptureStdout();
    // The replay works on globals, so both are reset or a case would start from the state and
    // pixels the last one left.
    programState = ProgramState{};
    memoryFrameBuffer = MemoryFrameBuffer{};
    reshape(width, height);
    // Taken after reshape and before the hook is set: entry 0 is the canvas before the descriptor
    // draws anything, and nothing plotted by reshape is counted.
    std::vector<std::vector<Rgb8>> after = {memoryFrameBuffer.pixels};
    memoryFrameBuffer.onPlot = [&](int, int, Color) { after.push_back(memoryFrameBuffer.pixels); };
    programState.descriptorGiven = true;
    programState.descriptorPath = path;
    display();
    // The hook refers to the local vector, so it must be gone before this function returns.
    memoryFrameBuffer.onPlot = nullptr;
    testing::internal::GetCapturedStdout();
    return after;
}

// The name becomes part of the test's name, where googletest accepts letters, digits and
// underscores.
struct AnimationCase {
    const char* name;
    const char* text;
    int plotsPerFrame;
    const char* drawnPart = nullptr;  // what the replay draws before Q, which would end this test too
};

const AnimationCase CASES[] = {
    {"Line", "L 1 1 20 9", 1},
    {"Circle", "COLOR 4\nC 15 12 6", 3},
    {"Fill", "COLOR 2\nR 0 0 31 23\nCOLOR 3\nC 15 12 8\nF 15 12", 7},
    {"AirbrushDab", "COLOR 4\nA 15 12", 5},
    {"ColourChangeMidShape", "L 0 0 10 10\nCOLOR 2\nL 1 1 12 9\nCOLOR 3\nR 2 2 9 4", 2},
    {"NothingDrawn", "", 1},
    {"ColorThatQuits", "COLOR 2\nL 0 0 30 20\nCOLOR 65\nL 0 20 30 0", 4, "COLOR 2\nL 0 0 30 20\n"},
};

class AnimationTest : public RenderTest, public testing::WithParamInterface<AnimationCase> {};

// The expected canvases come from a replay inside this process, the actual ones from files the
// renderer writes. Both formats are held to the same list.
TEST_P(AnimationTest, EveryFrameIsTheCanvasAfterItsPlots) {
    const std::string desc = write("a.desc", GetParam().text).string();
    const std::string model = GetParam().drawnPart ? write("model.desc", GetParam().drawnPart).string() : desc;
    const auto after = canvasAfterEachPlot(model, 64, 48);
    // The list includes the canvas before the first plot, so it is one longer than the number of
    // plots.
    const long long total = static_cast<long long>(after.size()) - 1, n = GetParam().plotsPerFrame;
    for (const char* extension : {"gif", "webp"}) {
        const std::string out = (dir / (std::string("a.") + extension)).string();
        const Outcome r = run({desc, "--size=64x48", "--plots-per-frame=" + std::to_string(n), "--animate", out,
                               "--hold=1.5"});
        ASSERT_EQ(r.status, 0) << r.err;
        const Decoded d = extension == std::string("gif") ? decodeGif(out) : decodeWebp(out);
        ASSERT_EQ(d.width, 64);
        ASSERT_EQ(d.height, 48);
        // The blank start, then one frame per n plots; nothing plotted: the start held.
        ASSERT_EQ(static_cast<long long>(d.frames.size()), total == 0 ? 2 : 1 + (total + n - 1) / n) << extension;
        for (size_t i = 0; i < d.frames.size(); ++i) {
            // The last frame takes whatever plots remain. Ten plots at n = 4 give 1 + 13 / 4 = 4
            // frames, standing for 0, 4, 8 and, cut from 12, 10 plots. With no plots both frames
            // are the start.
            const long long plots = std::min<long long>(total, static_cast<long long>(i) * n);
            EXPECT_TRUE(d.frames[i] == after[plots]) << extension << " frame " << i;
        }
        // The frame's own 20 ms come on top of the 1.5 seconds asked for with --hold.
        EXPECT_EQ(d.milliseconds.back(), 20 + 1500) << extension;  // the last frame is held
    }
}

INSTANTIATE_TEST_SUITE_P(Descriptors, AnimationTest, testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// One run writes both files. Pixels are compared in order, so decodePng has to return its rows
// bottom first as decodeGif does.
TEST_F(RenderTest, TheLastFrameIsThePng) {
    const std::string desc = QUORL_EXAMPLES "/house.desc";
    const std::string png = (dir / "house.png").string(), gif = (dir / "house.gif").string();
    ASSERT_EQ(run({desc, "-o", png, "--animate", gif}).status, 0);
    int w = 0, h = 0;
    EXPECT_TRUE(decodeGif(gif).frames.back() == decodePng(slurp(png), w, h));
}

TEST_F(RenderTest, DefaultPaceIsTheWindowsDelayUpToAboutFifteenSeconds) {
    struct Pacing {
        const char* text;
        std::vector<std::string> options;
        // The blank start plus the plots divided by plots per frame, rounded up. For the 320 by
        // 240 rectangle 76,800 / 103 is 745.6, so 746 frames, or 14.92 s at 20 ms; 102 plots a
        // frame would need 753 and pass 15 s.
        size_t frames;
        int milliseconds;
    } cases[] = {
        {"L 0 0 99 0", {}, 1 + 25, 20},                          // 5 ms a plot: 4 plots a 20 ms frame
        {"L 0 0 79 0", {"--pixel-size=8"}, 1 + 80, 50},          // 50 ms a plot: one a frame
        {"R 0 0 319 239", {}, 1 + 746, 20},                      // 76,800 plots: 103 a frame, under 15 s
        {"L 0 0 99 0", {"--frame-rate=10"}, 1 + 5, 100},         // 100 ms frames, 20 plots each
        {"L 0 0 99 0", {"--duration=1"}, 1 + 50, 20},            // 50 frames of 20 ms, 2 plots each
    };
    for (const Pacing& c : cases) {
        const std::string desc = write("p.desc", c.text).string(), gif = (dir / "p.gif").string();
        std::vector<std::string> args = {desc, "--animate", gif};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(run(args).status, 0) << c.text;
        const Decoded d = decodeGif(gif);
        EXPECT_EQ(d.frames.size(), c.frames) << c.text;
        EXPECT_EQ(d.milliseconds.front(), c.milliseconds) << c.text;
        // No case gives --hold, so the 2000 ms here is the default hold.
        EXPECT_EQ(d.milliseconds.back(), c.milliseconds + 2000) << c.text;
    }
}

TEST_F(RenderTest, GifRefusesMoreThan256ColoursAndWebpKeepsThem) {
    std::string text;  // overlapping dabs of three colours blend into many greys and tints
    // Centres move one step at a time through rows of nine, x from 10 to 18 and y from 10 to 16,
    // while the colour cycles through 2, 3 and 4, so neighbouring dabs differ in colour.
    for (int i = 0; i < 60; ++i)
        text += "COLOR " + std::to_string(2 + i % 3) + "\nA " + std::to_string(10 + i % 9) + " " +
                std::to_string(10 + i / 9) + "\n";
    const std::string desc = write("spray.desc", text).string();
    const Outcome gif = run({desc, "--plots-per-frame=100000", "--animate", (dir / "spray.gif").string()});
    EXPECT_EQ(gif.status, 2);
    EXPECT_NE(gif.err.find("more than 256 colours"), std::string::npos) << gif.err;
    EXPECT_NE(gif.err.find(".webp"), std::string::npos);
    EXPECT_TRUE(leftovers().empty());
    const std::string webp = (dir / "spray.webp").string();
    ASSERT_EQ(run({desc, "--plots-per-frame=100000", "--animate", webp}).status, 0);
    int w = 0, h = 0;
    ASSERT_EQ(run({desc, "-o", (dir / "spray.png").string()}).status, 0);
    // Exact equality with a separately rendered PNG: a lossy WebP would fail here.
    EXPECT_TRUE(decodeWebp(webp).frames.back() == decodePng(slurp(dir / "spray.png"), w, h));
}

TEST_F(RenderTest, AnimationOptionErrors) {
    const std::string desc = write("x.desc", "P 1 1").string();
    EXPECT_NE(run({desc, "--animate", (dir / "x.mp4").string()}).err.find("--animate writes .gif or .webp"),
              std::string::npos);
    EXPECT_EQ(run({desc, "--animate", (dir / "x.gif").string(), "--plots-per-frame=0"}).status, 2);
    // Both options set the pace, so giving them together is refused.
    EXPECT_EQ(run({desc, "--animate", (dir / "x.gif").string(), "--duration=2", "--plots-per-frame=3"}).status, 2);
    EXPECT_EQ(run({desc, "--animate", (dir / "nowhere" / "x.gif").string()}).status, 2);
    EXPECT_TRUE(leftovers().empty());
}

// GIF counts a frame's time in 16-bit hundredths of a second: a longer hold
// goes on in images that change nothing.
TEST_F(RenderTest, HoldsLongerThanAGifImageCanShowLastAsAsked) {
    const std::string desc = write("h.desc", "COLOR 2\nP 1 1\n").string();
    // 700 s is 70,000 hundredths, above the 65,535 one image can hold. 655.35 s is exactly that
    // limit, but the frame's own 2 hundredths carry it over. 0 leaves just those 2.
    for (const char* hold : {"700", "3600", "655.35", "0"}) {
        const std::string gif = (dir / "h.gif").string(), webp = (dir / "h.webp").string();
        ASSERT_EQ(run({desc, "--animate", gif, "--hold", hold}).status, 0) << hold;
        ASSERT_EQ(run({desc, "--animate", webp, "--hold", hold}).status, 0) << hold;
        // Rounded, because the product of a decimal such as 655.35 may fall slightly short of the
        // whole number and truncation would lose a millisecond.
        const long long wanted = std::llround(std::stod(hold) * 1000);
        for (const Decoded& d : {decodeGif(gif), decodeWebp(webp)}) {
            ASSERT_GE(d.frames.size(), 2u);
            // Skips the blank start and adds up the rest, so it does not matter into how many
            // images the hold is split.
            const long long shown = std::accumulate(d.milliseconds.begin() + 1, d.milliseconds.end(), 0LL);
            EXPECT_EQ(shown, 20 + wanted) << hold;  // the last plot's frame, then the hold
            EXPECT_TRUE(d.frames.back() == d.frames[1]);
        }
    }
}

TEST_F(RenderTest, WebpSaysHowWideItCanBe) {
    const std::string desc = write("w.desc", "P 1 1\n").string();
    const Outcome r = run({desc, "--size=16384x2", "--animate", (dir / "w.webp").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("WebP holds at most 16383 pixels a side, the window is 16384x2: write .gif instead"),
              std::string::npos) << r.err;
    // Checked before the next run, which succeeds at exactly the limit and does leave a file.
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(run({desc, "--size=16383x2", "--animate", (dir / "w.webp").string()}).status, 0);
}

}  // namespace
