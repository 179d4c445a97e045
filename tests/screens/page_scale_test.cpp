// Pages on a screen the display mode could not make 1024 x 768: drawn scaled
// to fill it, proportions kept, centred between black bars, their layout
// untouched. Runs on an offscreen screen of 1920 x 1080.
#include "screen_test_support.h"
#include "screens/frame_page.h"
#include "screens/message_box.h"
#include "screens/page_scale.h"

#include <QLabel>
#include <QScreen>
#include <QtTest>
#include <qpa/qplatformwindow.h>

using namespace quen;

namespace {

// Where the window lies on the screen, in the screen's own pixels.
QRect OnScreen(QWidget* window) { return window->windowHandle()->handle()->geometry(); }

QWidget* Backdrop()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("page backdrop"))
            return w;
    return nullptr;
}

} // namespace

class PageScaleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        test::UseDefaultConfiguration();
        test::InstallRouter();
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1920, 1080));
    }

    void fitKeepsTheProportions_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QRect>("page");
        QTest::newRow("the page's own size") << QSize(1024, 768) << 1.0 << QRect(0, 0, 1024, 768);
        QTest::newRow("full HD: bars left and right") << QSize(1920, 1080) << 1.40625 << QRect(240, 0, 1440, 1080);
        QTest::newRow("5:4: bars above and below") << QSize(1280, 1024) << 1.25 << QRect(0, 32, 1280, 960);
        QTest::newRow("4:3, larger") << QSize(1600, 1200) << 1.5625 << QRect(0, 0, 1600, 1200);
        QTest::newRow("smaller: drawn smaller") << QSize(800, 600) << 0.78125 << QRect(0, 0, 800, 600);
        QTest::newRow("as wide, taller") << QSize(1024, 800) << 1.0 << QRect(0, 16, 1024, 768);
        QTest::newRow("no size known") << QSize(0, 0) << 1.0 << QRect(0, 0, 1024, 768);
    }

    void fitKeepsTheProportions()
    {
        QFETCH(QSize, screen);
        QFETCH(double, factor);
        QFETCH(QRect, page);
        const PageFit fit = FitPageToScreen(screen);
        QCOMPARE(fit.factor, factor);
        QCOMPARE(fit.page, page);
    }

    // Last: the scaling holds for the rest of the process.
    void pagesFillTheScreensHeightCentred()
    {
        QCOMPARE(PageOrigin(), QPoint(0, 0));
        ScalePagesToScreen(QSize(1920, 1080));

        FramePage page;
        page.ShowPage();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The page's own coordinates are unchanged ...
        QCOMPARE(page.size(), QSize(1024, 768));
        QCOMPARE(page.TitleA()->geometry(), QRect(207, 8, 602, 35));
        QCOMPARE(page.Messages()->geometry(), QRect(8, 727, 1008, 33));
        // ... and it is drawn 1.40625 times larger, centred, top to bottom.
        QCOMPARE(page.windowHandle()->devicePixelRatio(), 1.40625);
        const QRect shown = OnScreen(&page);
        QCOMPARE(shown.size(), QSize(1440, 1080));
        QVERIFY2(std::abs(shown.left() - 240) <= 1 && shown.top() == 0, qPrintable(QString::number(shown.left())));
        const QImage drawn = page.grab().toImage();
        QCOMPARE(drawn.size(), QSize(1440, 1080));
        QCOMPARE(drawn.pixelColor(720, 1060), QColor(255, 255, 255)); // the message line near the bottom

        // Black behind the whole screen, below the page, never the keyboard's.
        QWidget* backdrop = Backdrop();
        QVERIFY(backdrop && backdrop->isVisible());
        QVERIFY(OnScreen(backdrop).contains(QRect(0, 0, 1920, 1080)));
        QCOMPARE(backdrop->palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(backdrop->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(!backdrop->isActiveWindow());

        // The small windows are scaled alike and centred on the screen.
        QRect boxShown;
        test::WhenModal([&](QWidget* box) {
            boxShown = OnScreen(box);
            test::Press(box, Qt::Key_Escape);
        });
        ShowMessageBox("\rTEST [ENTER]");
        QCOMPARE(boxShown.size(), QSize(675, 283)); // 480 x 201, 1.40625 times
        QVERIFY(std::abs(boxShown.center().x() - 960) <= 2 && std::abs(boxShown.center().y() - 540) <= 2);
        page.hide();
    }
};

QTEST_MAIN(PageScaleTest)
#include "page_scale_test.moc"
