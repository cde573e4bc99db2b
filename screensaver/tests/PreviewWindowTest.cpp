/*
 * Runs the built saver in preview mode, "/p" followed by a window id, against X windows the test
 * creates itself. It checks that the preview draws into the host, keeps waiting while the host is
 * hidden, and ends with 0 once the host is unmapped or destroyed or never existed. HostWindow owns
 * one xcb connection and one black override-redirect window, and reads the window's pixels back
 * from the server. Preview owns the saver process and kills it on destruction if it still runs.
 * Each test creates the host first, starts the preview with its id, then changes the host and
 * reads the exit code.
 */
#include "screensaver/startup/tests/PreviewPixels.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

QString saverProgram()
{
    return builtProgramFolder() + QStringLiteral("/Lexamore_Tutor_Screensaver");
}

// A host window of our own on the test's X server, as the desktop's display
// settings would offer it: black until the preview draws into it.
class HostWindow
{
public:
    // A null display name makes xcb connect to the display named in DISPLAY, the test's X server.
    HostWindow(int width, int height, bool mapped)
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_width(width)
        , m_height(height)
    {
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // XCB takes the values in the order of the mask bits, so the back pixel must come before
        // override-redirect. Override-redirect keeps a window manager from moving or reparenting
        // the window.
        const quint32 values[] = {m_screen->black_pixel, 1};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, m_screen->root, 40, 40, quint16(width),
                          quint16(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_screen->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
        if (mapped)
            map();
        // The round trip makes sure the window exists on the server before its id is given to the
        // saver.
        xcb_aux_sync();
    }
    ~HostWindow()
    {
        destroy();
        xcb_disconnect(m_connection);
    }

    QString id() const { return QString::number(m_window); }
    void map() { xcb_map_window(m_connection, m_window); xcb_aux_sync(); }
    void unmap() { xcb_unmap_window(m_connection, m_window); xcb_aux_sync(); }
    void destroy()
    {
        // An explicit destroy followed by the destructor must not destroy the same id twice.
        if (m_destroyed)
            return;
        m_destroyed = true;
        xcb_destroy_window(m_connection, m_window);
        xcb_aux_sync();
    }

    // The window's pixels as the server holds them (24-bit depth, 32 bits a pixel).
    QImage grab() const
    {
        xcb_generic_error_t *error = nullptr;
        // XCB replies are malloc'd, so they are released with free; the error is freed as well,
        // and free(nullptr) does nothing.
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, 0, 0,
                                              quint16(m_width), quint16(m_height), ~0u),
                                &error),
            &std::free);
        std::free(error);
        // Only a 24-bit depth reply matches the 4-bytes-a-pixel copy below; any other reply gives
        // a null image.
        if (!reply || reply->depth != 24)
            return QImage();
        const uchar *data = xcb_get_image_data(reply.get());
        QImage image(m_width, m_height, QImage::Format_RGB32);
        for (int y = 0; y < m_height; ++y)
            memcpy(image.scanLine(y), data + size_t(y) * size_t(m_width) * 4, size_t(m_width) * 4);
        return image;
    }

    // Waits until the preview has covered the black window (its last pixel white).
    QImage waitForPicture() const
    {
        QElapsedTimer timer;
        timer.start();
        QImage image;
        // The loop grabs every 20 ms for up to 10 seconds and returns the last grab even when it
        // never turned white, so the caller's checks report what was there.
        while (timer.elapsed() < 10000) {
            image = grab();
            if (!image.isNull() && image.pixel(m_width - 1, m_height - 1) == qRgb(255, 255, 255))
                break;
            QThread::msleep(20);
        }
        return image;
    }

private:
    // GetInputFocus is a round trip: once its reply arrives, the server has handled every earlier
    // request.
    void xcb_aux_sync() const { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t *m_connection;
    xcb_screen_t *m_screen = nullptr;
    xcb_window_t m_window = 0;
    int m_width;
    int m_height;
    bool m_destroyed = false;
};

class Preview
{
public:
    explicit Preview(const QString &window)
    {
        m_process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        m_process.start(saverProgram(), {QStringLiteral("/p"), window});
        m_process.waitForStarted(5000);
    }
    ~Preview()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    // The exit code once the preview has ended by itself, -1 if it has not within the time.
    int exitCode(int waitMs = 5000)
    {
        // A crash also gives -1, because only a normal exit yields a code.
        if (!m_process.waitForFinished(waitMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

private:
    QProcess m_process;
};

enum class HostGoes { Unmapped, Destroyed };

class PreviewHostGoes : public ::testing::TestWithParam<HostGoes>
{
protected:
    TempEnvironment env;
};

} // namespace

TEST_P(PreviewHostGoes, DrawsTheWordsUntilTheHostGoes)
{
    HostWindow host(152, 112, true);
    Preview preview(host.id());
    preview_pixels::expectPreviewWords(host.waitForPicture());
    EXPECT_TRUE(preview.running());

    if (GetParam() == HostGoes::Unmapped)
        host.unmap();
    else
        host.destroy();
    EXPECT_EQ(preview.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Preview, PreviewHostGoes, ::testing::Values(HostGoes::Unmapped, HostGoes::Destroyed),
                         [](const auto &info) { return info.param == HostGoes::Unmapped ? "Unmapped" : "Destroyed"; });

TEST(PreviewWindow, WaitsForAHiddenHostAndDrawsOnceItIsShown)
{
    TempEnvironment env;
    HostWindow host(200, 150, false);
    Preview preview(host.id());
    // The host is still unmapped here: after 300 ms the preview must be waiting, not ended.
    QThread::msleep(300);
    EXPECT_TRUE(preview.running());
    host.map();
    preview_pixels::expectPreviewWords(host.waitForPicture());
    host.unmap();
    EXPECT_EQ(preview.exitCode(), 0);
}

TEST(PreviewWindow, EndsWhenAHiddenHostIsDestroyed)
{
    TempEnvironment env;
    HostWindow host(152, 112, false);
    Preview preview(host.id());
    QThread::msleep(300);
    EXPECT_TRUE(preview.running());
    host.destroy();
    EXPECT_EQ(preview.exitCode(), 0);
}

TEST(PreviewWindow, AnIdOfNoWindowEndsWithZero)
{
    TempEnvironment env;
    QString gone;
    {
        HostWindow host(10, 10, true);
        gone = host.id();
    }
    Preview preview(gone);
    EXPECT_EQ(preview.exitCode(), 0);
}
