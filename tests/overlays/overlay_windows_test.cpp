/*
 * Shows the real overlay windows and checks their places, pixels, values and keyboard focus. Each
 * test gets a fresh program folder, a fresh OverlayWindows and an active window that stands for
 * the program's screen. The test then makes an OverlaySet for one mode and works the windows
 * through it, looking at the results through windows_. The windows belong to OverlayWindows, not
 * to the set, so two sets can show the same window in turn.
 */
#include "overlay_fixture.h"

#include "foundation/configuration.h"
#include "foundation/lanes.h"
#include "overlays/graphic_bars_window.h"
#include "overlays/image_overlay.h"
#include "overlays/overlay_set.h"
#include "overlays/overlay_windows.h"
#include "overlays/picture_box.h"
#include "overlays/video_overlay.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTest>

namespace quen {
namespace {

using testing::AllBlack;
using testing::Grab;
using testing::InFolder;
using testing::Near;

// Four solid quadrants, so stretching shows as quadrants of the 320 x 240 area.
QImage Quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, Qt::red);
    // The right and lower parts take what the halving leaves over. A new QImage has undefined
    // pixels, so an odd size would otherwise keep an unpainted column or row.
    p.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    p.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

QImage Solid(QColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each one, and again
// for each data row. A slot ending in _data is not a test; it fills the rows for the slot of the
// same name.
class OverlayWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void imageIsStretchedIntoTheContentArea();
    void toggleShowsHidesAndReloads();
    void unusableImageFileShowsBlack_data();
    void unusableImageFileShowsBlack();
    void placementFollowsTheMode_data();
    void placementFollowsTheMode();
    void videoWithoutFileIsABlackWindow();
    void overlaysNeverTakeTheKeyboard();
    void topImageAndTopVideoShareTheirPlace();
    void hideAllHidesEveryOverlay();
    void verticalBarsFollowLanesAndValues();
    void horizontalBarsKeepTheirRowsOnEveryDisplay();
    void refreshAndResetReachOnlyWhatIsVisible();

private:
    void SetActiveLanes(std::initializer_list<int> lanes);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<OverlayWindows> windows_;
    std::unique_ptr<QWidget> screen_;
};

void OverlayWindowsTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    // The configuration is set up before the windows are made, so they start from the defaults and
    // not from what the previous test wrote.
    testing::UseFreshProgramFolder(*dir_);
    windows_ = std::make_unique<OverlayWindows>();
    screen_ = std::make_unique<QWidget>();
    screen_->setGeometry(0, 0, 1024, 768);
    screen_->show();
    screen_->activateWindow();
    // Activation arrives through events, so it has to be waited for. The keyboard test compares
    // the active window with this one and would mean nothing if it had not been active to begin
    // with.
    QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
}

void OverlayWindowsTest::cleanup()
{
    // The overlays go before the screen they were shown over and the folder they read from. The
    // OverlaySet is local to its test and already gone by now.
    windows_.reset();
    screen_.reset();
    dir_.reset();
}

void OverlayWindowsTest::SetActiveLanes(std::initializer_list<int> lanes)
{
    // All eight lanes are switched off first, so that neither the defaults nor an earlier call in
    // the same test leaves a lane active that is not in the list.
    for (int lane = 1; lane <= 8; ++lane)
        Config().Store().Write("slots", "active_" + std::to_string(lane), "0");
    for (int lane : lanes)
        Config().Store().Write("slots", "active_" + std::to_string(lane), "1");
    // Writing to the store is not enough; the program's lanes change only when they are loaded
    // again.
    LoadLanes();
}

void OverlayWindowsTest::imageIsStretchedIntoTheContentArea()
{
    // No parameter is set here, so the file must have the built-in name for the top image of the
    // race. Quality 100 keeps the JPEG loss within the tolerance of Near.
    QVERIFY(Quadrants(64, 48).save(InFolder(*dir_, "jpeg", "race_image_top.jpg"), "JPEG", 100));
    OverlaySet set(*windows_, OverlayMode::Race, screen_.get());
    QVERIFY(set.Toggle(OverlayPane::TopImage));

    QWidget& window = windows_->Media(OverlayPane::TopImage);
    QCOMPARE(window.geometry(), QRect(655, 81, 361, 320));
    QImage shot = Grab(window);
    // Content at 20, 40, 320 x 240: quadrant centres.
    QVERIFY(Near(shot.pixelColor(20 + 80, 40 + 60), Qt::red));
    QVERIFY(Near(shot.pixelColor(20 + 240, 40 + 60), Qt::green));
    QVERIFY(Near(shot.pixelColor(20 + 80, 40 + 180), Qt::blue));
    QVERIFY(Near(shot.pixelColor(20 + 240, 40 + 180), Qt::yellow));
    // Inside the far corners of the content, and the black border around it.
    QVERIFY(Near(shot.pixelColor(20 + 2, 40 + 2), Qt::red));
    QVERIFY(Near(shot.pixelColor(20 + 317, 40 + 237), Qt::yellow));
    // The content covers x 20 to 339 and y 40 to 279. The three points lie above and left of it,
    // right of and below it, and just below it at y 285, so a picture drawn too large would be
    // caught.
    QVERIFY(Near(shot.pixelColor(10, 20), Qt::black, 8));
    QVERIFY(Near(shot.pixelColor(350, 300), Qt::black, 8));
    QVERIFY(Near(shot.pixelColor(20 + 160, 40 + 245), Qt::black, 8));
}

void OverlayWindowsTest::toggleShowsHidesAndReloads()
{
    // PNG keeps colours exactly, which allows the tolerance of 0 below. The built-in name ends in
    // .jpg, so the parameter has to name this file.
    const QString file = InFolder(*dir_, "jpeg", "race_image_top.png");
    QVERIFY(SetParameter("file_name_logo_race_top", "race_image_top.png"));
    QVERIFY(Solid(Qt::red).save(file, "PNG"));
    OverlaySet set(*windows_, OverlayMode::Race, screen_.get());
    auto& window = windows_->Media(OverlayPane::TopImage);

    QVERIFY(set.Toggle(OverlayPane::TopImage));
    QVERIFY(window.isVisible());
    QVERIFY(Near(Grab(window).pixelColor(180, 160), Qt::red, 0));

    // Toggle returns whether the overlay is visible afterwards, so false is the right answer to
    // hiding.
    QVERIFY(!set.Toggle(OverlayPane::TopImage));
    QVERIFY(!window.isVisible());
    // Hiding drops the picture, so the next show cannot fall back on the old one.
    QVERIFY(!windows_->Media(OverlayPane::TopImage).Content().HasPicture());

    // The file is read again on the next show.
    QVERIFY(Solid(Qt::blue).save(file, "PNG"));
    QVERIFY(set.Toggle(OverlayPane::TopImage));
    QVERIFY(Near(Grab(window).pixelColor(180, 160), Qt::blue, 0));

    // So is the parameter: a name that is not there now gives a black window.
    QVERIFY(!set.Toggle(OverlayPane::TopImage));
    QVERIFY(SetParameter("file_name_logo_race_top", "gone.png"));
    QVERIFY(set.Toggle(OverlayPane::TopImage));
    QVERIFY(AllBlack(window));
}

void OverlayWindowsTest::unusableImageFileShowsBlack_data()
{
    QTest::addColumn<QString>("name");
    // Missing file and folder both have no bytes; the third column tells them apart.
    QTest::addColumn<QByteArray>("bytes"); // written under the name; empty: no file
    QTest::addColumn<bool>("folder");      // a folder of that name instead of a file

    // clang-format off
    QTest::newRow("missing") << "race_image_top.jpg" << QByteArray() << false;
    QTest::newRow("not a picture") << "race_image_top.jpg" << QByteArray("this is no JPEG data\r\n") << false;
    // The start of a real JPEG header with nothing after it, so the data looks right at first and
    // fails later. The length is given because the fifth byte is zero and would end the array
    // there.
    QTest::newRow("cut short") << "race_image_top.jpg" << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) << false;
    QTest::newRow("a folder") << "race_image_top.jpg" << QByteArray() << true;
    QTest::newRow("empty name") << "" << QByteArray() << false;
    // clang-format on
}

void OverlayWindowsTest::unusableImageFileShowsBlack()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);
    Config().Store().Write("parameters", "file_name_logo_race_top", name.toStdString());
    LoadParameters();
    // Reads the name back to be sure that the empty one arrived as empty and was not replaced by a
    // default, which would turn that row into a second "missing".
    QCOMPARE(QString::fromStdString(GetParameter("file_name_logo_race_top")), name);
    if (folder)
        QVERIFY(QDir(dir_->path()).mkpath("jpeg/" + name));
    if (!bytes.isEmpty()) {
        QFile out(InFolder(*dir_, "jpeg", name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    OverlaySet set(*windows_, OverlayMode::Race, screen_.get());
    // A file that cannot be used is no reason to refuse: the window still opens, in its usual
    // place, and Toggle reports it as visible.
    QVERIFY(set.Toggle(OverlayPane::TopImage));
    QCOMPARE(windows_->TopImage().geometry(), QRect(655, 81, 361, 320));
    QVERIFY(AllBlack(windows_->TopImage()));
}

void OverlayWindowsTest::placementFollowsTheMode_data()
{
    // Mode and overlay travel as int and are cast back in the test. The numbers 0, 1 and 2 stand
    // for qualifying, race and practice, so the rows depend on that order in OverlayMode.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("overlay");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QPoint>("content");

    // clang-format off
    QTest::newRow("qualifying top image") << 0 << int(OverlayPane::TopImage) << QRect(617, 81, 399, 320) << QPoint(40, 40);
    QTest::newRow("qualifying bottom video") << 0 << int(OverlayPane::BottomVideo) << QRect(617, 408, 399, 313) << QPoint(40, 36);
    QTest::newRow("race bottom image") << 1 << int(OverlayPane::BottomImage) << QRect(655, 408, 361, 313) << QPoint(20, 36);
    QTest::newRow("practice top video") << 2 << int(OverlayPane::TopVideo) << QRect(617, 120, 399, 298) << QPoint(40, 28);
    QTest::newRow("practice bottom image") << 2 << int(OverlayPane::BottomImage) << QRect(617, 424, 399, 298) << QPoint(40, 28);
    // clang-format on
}

void OverlayWindowsTest::placementFollowsTheMode()
{
    QFETCH(int, mode);
    QFETCH(int, overlay);
    QFETCH(QRect, window);
    QFETCH(QPoint, content);
    auto which = static_cast<OverlayPane>(overlay);
    // Shown first for the race, so the second placement must move it.
    OverlaySet race(*windows_, OverlayMode::Race, screen_.get());
    // Both sets work on the same window. In the race row they also have the same mode, so that row
    // checks the place but not the move.
    OverlaySet set(*windows_, static_cast<OverlayMode>(mode), screen_.get());
    QVERIFY(race.Toggle(which));
    // Hidden again, so that the next toggle is one that shows and has to place the window anew.
    QVERIFY(!race.Toggle(which));
    QVERIFY(set.Toggle(which));
    QCOMPARE(windows_->Media(which).geometry(), window);
    QCOMPARE(windows_->Media(which).Content().geometry(), QRect(content, QSize(320, 240)));
}

void OverlayWindowsTest::videoWithoutFileIsABlackWindow()
{
    // The avi folder is made empty for each test, so the built-in file name leads to nothing.
    OverlaySet set(*windows_, OverlayMode::Race, screen_.get());
    QVERIFY(set.Toggle(OverlayPane::TopVideo));
    VideoOverlay& video = windows_->TopVideo();
    QVERIFY(video.isVisible());
    QCOMPARE(video.geometry(), QRect(655, 81, 361, 320));
    // No file to play: the media player is not even made.
    QVERIFY(!video.Playback());
    QVERIFY(AllBlack(video));
    QVERIFY(!set.Toggle(OverlayPane::TopVideo));
    QVERIFY(!video.isVisible());
}

void OverlayWindowsTest::overlaysNeverTakeTheKeyboard()
{
    QVERIFY(Solid(Qt::red).save(InFolder(*dir_, "jpeg", "practice_image_bottom.jpg"), "JPEG"));
    OverlaySet set(*windows_, OverlayMode::Practice, screen_.get());
    for (OverlayPane which :
         {OverlayPane::TopImage, OverlayPane::BottomImage, OverlayPane::TopVideo, OverlayPane::BottomVideo}) {
        QWidget& window = windows_->Media(which);
        // The flags ask the window system not to give the overlay the keyboard; the comparison
        // after the toggle checks that the screen really kept it.
        QVERIFY(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(set.Toggle(which));
        // Focus changes arrive as events, so the comparison is repeated until it holds or times
        // out.
        QTRY_COMPARE(QApplication::activeWindow(), screen_.get());
    }
    set.ShowBars(BarChart::Horizontal, std::nullopt);
    QTRY_COMPARE(QApplication::activeWindow(), screen_.get());

    // Showing the screen again (its Prepare) keeps the keyboard on it too.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The four media overlays and the horizontal bars are still visible here while an unrelated
    // window has the keyboard. The call has to give it back to the screen.
    set.FocusBackIfCovered();
    QTRY_COMPARE(QApplication::activeWindow(), screen_.get());
}

void OverlayWindowsTest::topImageAndTopVideoShareTheirPlace()
{
    OverlaySet set(*windows_, OverlayMode::Qualifying, screen_.get());
    QVERIFY(set.Toggle(OverlayPane::TopImage));
    QVERIFY(set.Toggle(OverlayPane::TopVideo));
    // Showing the video does not hide the image, although both cover the same rectangle.
    QVERIFY(set.IsVisible(OverlayPane::TopImage));
    QVERIFY(set.IsVisible(OverlayPane::TopVideo));
    QCOMPARE(windows_->TopImage().geometry(), windows_->TopVideo().geometry());
}

void OverlayWindowsTest::hideAllHidesEveryOverlay()
{
    OverlaySet set(*windows_, OverlayMode::Race, screen_.get());
    for (OverlayPane which :
         {OverlayPane::TopImage, OverlayPane::BottomImage, OverlayPane::TopVideo, OverlayPane::BottomVideo})
        QVERIFY(set.Toggle(which));
    // One chart is shown without values and one with them, so that hiding is tried on both.
    set.ShowBars(BarChart::Vertical, std::nullopt);
    set.ShowBars(BarChart::Horizontal, BarValues{{1, 2, 3, 4, 5, 6, 7, 8}, 10});
    set.HideAll();
    for (OverlayPane which :
         {OverlayPane::TopImage, OverlayPane::BottomImage, OverlayPane::TopVideo, OverlayPane::BottomVideo})
        QVERIFY(!set.IsVisible(which));
    QVERIFY(!set.IsVisible(BarChart::Vertical));
    QVERIFY(!set.IsVisible(BarChart::Horizontal));
    // Hidden, not gone: the next toggle shows the same window again.
    QWidget* before = &windows_->Media(OverlayPane::TopImage);
    QVERIFY(set.Toggle(OverlayPane::TopImage));
    QCOMPARE(&windows_->Media(OverlayPane::TopImage), before);
}

void OverlayWindowsTest::verticalBarsFollowLanesAndValues()
{
    SetActiveLanes({1, 3, 5, 7});
    OverlaySet set(*windows_, OverlayMode::Race, screen_.get());
    // Values are stored by lane number less one: lanes 1, 3, 5 and 7 have 9, 50, 0 and 100 laps on
    // a scale of 100. Lane 5 shows that a bar without laps keeps the minimum height of 40.
    BarValues values{{9, 0, 50, 0, 0, 0, 100, 0}, 100};
    set.ShowBars(BarChart::Vertical, values);

    GraphicBarsWindow& bars = windows_->Bars(BarChart::Vertical);
    QVERIFY(bars.isVisible());
    QCOMPARE(bars.geometry(), QRect(655, 81, 361, 640));
    const int lefts[] = {8, 0, 96, 0, 184, 0, 272, 0};
    const int heights[] = {93, 0, 332, 0, 40, 0, 624, 0}; // 9/100 of 584 is 52.56: 53
    for (int lane = 1; lane <= 8; ++lane) {
        const QLabel& bar = bars.Bar(lane);
        bool active = lane % 2 == 1;
        QCOMPARE(bar.isVisible(), active);
        if (!active)
            continue;
        int h = heights[lane - 1];
        // The bars stand on y 632, 8 pixels above the bottom of the 640-pixel window. Lane 1 is 93
        // high and so starts at 539.
        QCOMPARE(bar.geometry(), QRect(lefts[lane - 1], 632 - h, 80, h));
        QCOMPARE(bar.text(), QString::number(values.laps[static_cast<std::size_t>(lane - 1)]));
        // The lowest byte is red, then green, then blue, so 0x0000FF is pure red. Reading it in
        // the usual RGB order would swap red and blue.
        std::int32_t c = LaneColorValue(lane);
        QCOMPARE(bar.palette().color(QPalette::Window), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        // The colour is really painted: sample the middle of the bar.
        QImage shot = Grab(bars);
        // The point is three pixels in from the left and lower edges, which is inside even the
        // shortest bar.
        QVERIFY(Near(shot.pixelColor(bar.geometry().left() + 3, bar.geometry().bottom() - 3),
                     bar.palette().color(QPalette::Window), 2));
    }
    QCOMPARE(bars.Bar(3).geometry().top(), 300);

    // A change of the active lanes counts from the next Prepare on.
    SetActiveLanes({2, 8});
    // The chart is still visible with the old lanes, so it is hidden and shown again to be laid
    // out for the new ones.
    set.HideBars(BarChart::Vertical);
    set.ShowBars(BarChart::Vertical, std::nullopt);
    QVERIFY(!bars.Bar(1).isVisible());
    // Two lanes share the 344 pixels: (344 - 8) / 2 = 168 each, the second starting at 8 + 168 + 8
    // = 184. At the minimum height of 40 the top is 632 - 40 = 592.
    QCOMPARE(bars.Bar(2).geometry(), QRect(8, 592, 168, 40));
    QCOMPARE(bars.Bar(8).geometry(), QRect(184, 592, 168, 40));
    QCOMPARE(bars.Bar(8).text(), QString("0"));
}

void OverlayWindowsTest::horizontalBarsKeepTheirRowsOnEveryDisplay()
{
    OverlaySet set(*windows_, OverlayMode::Race, screen_.get());
    GraphicBarsWindow& bars = windows_->Bars(BarChart::Horizontal);
    // The window is reused for each display, so a layout that started from the previous rectangles
    // would drift from round to round. Lane 1 gets 0, 1 and 2 laps, so its length changes while
    // its row must not.
    for (int display = 0; display < 3; ++display) {
        set.ShowBars(BarChart::Horizontal, BarValues{{display, 0, 0, 0, 0, 0, 0, 40}, 40});
        QCOMPARE(bars.geometry(), QRect(655, 408, 361, 313));
        for (int lane = 1; lane <= 8; ++lane) {
            QRect r = bars.Bar(lane).geometry();
            QCOMPARE(r.top(), 8 + (lane - 1) * 38);
            QCOMPARE(r.height(), 30);
            QCOMPARE(r.left(), 8);
        }
        // Lane 8 has 40 laps on a scale of 40 and so the full length, 36 + 309.
        QCOMPARE(bars.Bar(8).width(), 345);
        set.HideBars(BarChart::Horizontal);
    }
}

void OverlayWindowsTest::refreshAndResetReachOnlyWhatIsVisible()
{
    OverlaySet set(*windows_, OverlayMode::Race, screen_.get());
    GraphicBarsWindow& vertical = windows_->Bars(BarChart::Vertical);
    // This chart is never shown in the test; it is only here to prove that a refresh passes it by.
    GraphicBarsWindow& horizontal = windows_->Bars(BarChart::Horizontal);
    set.ShowBars(BarChart::Vertical, std::nullopt);
    QCOMPARE(vertical.Bar(1).text(), QString("0"));

    BarValues values{{25, 1, 2, 3, 4, 5, 6, 7}, 50};
    set.RefreshBars(values);
    QCOMPARE(vertical.Values(), values);
    QCOMPARE(vertical.Bar(1).text(), QString("25"));
    // 25 of 50 is half of the 584 pixels a bar can grow, on top of the minimum of 40.
    QCOMPARE(vertical.Bar(1).height(), 40 + 292);
    QCOMPARE(horizontal.Values(), BarValues{});

    // A reset puts the visible chart back to default values, with the same result as showing it
    // without any: text 0 and minimum height.
    set.ResetBars();
    QCOMPARE(vertical.Values(), BarValues{});
    QCOMPARE(vertical.Bar(1).text(), QString("0"));
    QCOMPARE(vertical.Bar(1).height(), 40);
}

} // namespace quen

// Makes a main function that creates the QApplication the windows need and runs the slots. The
// include after it brings in the moc code for the class, which has to be compiled here because the
// class is declared in a .cpp file.
QTEST_MAIN(quen::OverlayWindowsTest)
#include "overlay_windows_test.moc"
