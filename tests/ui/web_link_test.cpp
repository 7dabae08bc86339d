// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup/application.h"
#include "url_recorder.h"
#include "widgets/picture_box.h"
#include "window/unit1.h"
#include "window_probe.h"

#include <QMessageBox>
#include <QtTest>

#include <memory>

using namespace kymalo;

// Checks the way of a web address from OpenWebAddress, or from a click on the picture, to the
// desktop, and the loading of the picture itself. A UrlRecorder takes the desktop's place once a
// test calls recordUrls(); without that call no handler is set, which the test of a refused open
// relies on.
class WebLinkTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { configureApplication(*qApp); }
    void cleanup();

    void addressReachesTheDesktop_data();
    void addressReachesTheDesktop();
    void addressLongerThanTheBufferIsRefused();
    void refusedOpenReturnsFalseAndShowsNothing();
    void clickOnThePictureOpensTheMakersSite();
    void pressReleasedOutsideThePictureOpensNothing();

    void pictureIsLoadedAtItsNaturalSize();
    void pictureIsNamedWithoutRegardToLetterCase();
    void missingPictureIsReportedAndStartUpGoesOn();

private:
    // Records from now on what reaches the desktop, forgetting what came before.
    void recordUrls() { mRecorder = std::make_unique<UrlRecorder>(); }
    // Null until a test asks for it; cleanup() takes it away again.
    std::unique_ptr<UrlRecorder> mRecorder;
};

void WebLinkTest::cleanup()
{
    // Ends the URL handlers, so that the next test starts with none.
    mRecorder.reset();
    // A box left open would be counted by the next test that looks for them.
    closeErrorBoxes();
}

void WebLinkTest::addressReachesTheDesktop_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");

    QTest::newRow("bare host gets the scheme") << "www.tollmarek.example"
                                               << "http://www.tollmarek.example";
    // QUrl puts scheme and host in small letters but leaves the path alone, hence "Page" with its
    // capital.
    QTest::newRow("scheme in capitals: no second one") << "HTTP://www.Example.org/Page"
                                                       << "http://www.example.org/Page";
    QTest::newRow("scheme in the middle: unchanged")
        << "https://www.example.org/?from=http://x.example"
        << "https://www.example.org/?from=http://x.example";
    QTest::newRow("255 characters just fit")
        << QStringLiteral("www.example.org/") + QString(232, QLatin1Char('a'))
        << QStringLiteral("http://www.example.org/") + QString(232, QLatin1Char('a'));
}

void WebLinkTest::addressReachesTheDesktop()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    recordUrls();
    QVERIFY(OpenWebAddress(address));
    QCOMPARE(mRecorder->opened.size(), 1);
    QCOMPARE(mRecorder->opened.first().toString(), url);
}

void WebLinkTest::addressLongerThanTheBufferIsRefused()
{
    recordUrls();
    QVERIFY(!OpenWebAddress(QStringLiteral("www.example.org/")
                            + QString(233, QLatin1Char('a'))));  // 256 with the scheme
    // This address has its scheme already, so its own length alone is too much.
    QVERIFY(!OpenWebAddress(QStringLiteral("http://") + QString(293, QLatin1Char('b'))));  // 300
    QVERIFY(mRecorder->opened.isEmpty());
}

void WebLinkTest::refusedOpenReturnsFalseAndShowsNothing()
{
    // The offscreen platform has no URL opener of its own: with no handler, every open fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    QVERIFY(!OpenWebAddress(QString()));
    TForm1 form;
    form.show();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    QTest::mouseClick(named<PictureBox>(form, "Image1"), Qt::LeftButton);
    // Gives a box that was only asked for the chance to appear before the check.
    QCoreApplication::processEvents();
    QVERIFY(openErrorBoxes().isEmpty());
}

void WebLinkTest::clickOnThePictureOpensTheMakersSite()
{
    TForm1 form;
    form.show();
    recordUrls();
    // Two places far apart, both within the 170 by 80 picture: the whole of it takes clicks.
    QTest::mouseClick(named<PictureBox>(form, "Image1"), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(named<PictureBox>(form, "Image1"), Qt::LeftButton, {}, QPoint(150, 60));
    QCOMPARE(mRecorder->opened.size(), 2);  // each click opens the site anew
    QCOMPARE(mRecorder->opened.first(), QUrl(QStringLiteral("http://") + MakerSiteAddress));
    // The address is kept without a scheme, so the one compared above was added on the way.
    QVERIFY(!MakerSiteAddress.contains(QLatin1String("http")));
    QCOMPARE(named<PictureBox>(form, "Image1")->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(named<PictureBox>(form, "Image1")->toolTip(),
             QStringLiteral("En plus, chez Tollmarek..."));
}

void WebLinkTest::pressReleasedOutsideThePictureOpensNothing()
{
    TForm1 form;
    form.show();
    recordUrls();
    QTest::mousePress(named<PictureBox>(form, "Image1"), Qt::LeftButton, {}, QPoint(20, 20));
    // The picture is 170 wide, so x = 200 lies beyond its right edge while y = 20 is still level
    // with it.
    QTest::mouseRelease(named<PictureBox>(form, "Image1"), Qt::LeftButton, {}, QPoint(200, 20));
    // Inside the picture, but only the left button opens the site.
    QTest::mouseClick(named<PictureBox>(form, "Image1"), Qt::RightButton, {}, QPoint(20, 20));
    QVERIFY(mRecorder->opened.isEmpty());
}

void WebLinkTest::pictureIsLoadedAtItsNaturalSize()
{
    TForm1 form;
    QVERIFY(openErrorBoxes().isEmpty());
    // The size is the picture's own; without a picture the control stays at 145 by 81, as the last
    // test shows.
    QCOMPARE(named<PictureBox>(form, "Image1")->geometry(), QRect(816, 344, 170, 80));
    QCOMPARE(named<PictureBox>(form, "Image1")->parentWidget(), named(form, "TabSheet1"));
    const QImage picture = named<PictureBox>(form, "Image1")->pixmap().toImage();
    QCOMPARE(picture.size(), QSize(170, 80));
    QCOMPARE(QColor(picture.pixel(2, 2)), QColor(Qt::white));
    // Column 169 and row 79 are the last ones, so a picture that was cut or scaled would likely
    // miss these grey edges.
    for (int y : {0, 40, 79})
        QCOMPARE(QColor(picture.pixel(169, y)), QColor(128, 128, 128));
    for (int x : {0, 85, 169})
        QCOMPARE(QColor(picture.pixel(x, 79)), QColor(128, 128, 128));
    for (const QPoint& arrow :
         {QPoint(27, 14), QPoint(86, 14), QPoint(61, 44), QPoint(121, 44)})  // arrowheads
        QCOMPARE(QColor(picture.pixel(arrow)), QColor(255, 0, 0));
}

void WebLinkTest::pictureIsNamedWithoutRegardToLetterCase()
{
    PictureBox box;
    box.loadResource(QStringLiteral("PicOnDe"));
    QCOMPARE(box.size(), QSize(170, 80));
    // The whole name must match: one character more is another resource, and a missing one throws.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, box.loadResource(QStringLiteral("piconde2")));
}

void WebLinkTest::missingPictureIsReportedAndStartUpGoesOn()
{
    // Takes the compiled-in resources away just while the window is made. They are put back before
    // the first check, because a failed check leaves the function at once and the tests after it
    // would find no picture.
    Q_CLEANUP_RESOURCE(kymalo_resources);
    TForm1 form;
    Q_INIT_RESOURCE(kymalo_resources);
    const QList<QMessageBox*> boxes = openErrorBoxes();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first()->text(), QStringLiteral("Resource piconde not found."));
    // The values were set before the picture was looked for; the window is whole.
    QCOMPARE(form.state().SingleWaveLength, 100.0);
    QCOMPARE(form.state().SingleAmplitude, 50.0);
    // With nothing loaded, the control was not resized to a picture.
    QCOMPARE(named<PictureBox>(form, "Image1")->size(), QSize(145, 81));
    QVERIFY(named<PictureBox>(form, "Image1")->pixmap().isNull());
}

QTEST_MAIN(WebLinkTest)
#include "web_link_test.moc"
