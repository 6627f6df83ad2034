/*
 * Checks what the user is told when something fails and what state is left behind afterwards. The
 * rules for the box's title and text, and for choosing a picture format, are tested as plain
 * tables against static functions of TApplication and TPicture. One test drives a real form with
 * mouse events while an ErrorBoxWatch records the boxes raised. It works through the globals Form1
 * and DragActive, so it sets both before the first press and clears Form1 at the end. The last
 * test makes loads fail and checks that the exception names the file and the picture stays as it
 * was.
 */
#include "testmain.h"

#include "Unit1.h"
#include "errorboxwatch.h"
#include "systemwords.h"
#include "toolkit/timage.h"
#include "toolkit/tpicture.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

// Errors that leave a handler: the box that shows them, and the program going on after it.
class ErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void titleIsTheExecutablesName_data();
    void titleIsTheExecutablesName();
    void textGetsAFullStopAfterALetterOrDigit_data();
    void textGetsAFullStopAfterALetterOrDigit();
    void anErrorInAHandlerShowsTheBoxAndTheProgramGoesOn();
    void pictureClassIsChosenByExtension_data();
    void pictureClassIsChosenByExtension();
    void failedPictureLoadsNameTheFileAndKeepTheOldPicture_data();
    void failedPictureLoadsNameTheFileAndKeepTheOldPicture();
};

// The rows pin one rule: drop the folder, cut at the first full stop, keep the first letter's case
// and make the rest lower case. So "BREVANTA" gives "Brevanta", while "bReVaNtA" keeps its small b
// and gives "brevanta".
void ErrorBoxTest::titleIsTheExecutablesName_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    QTest::newRow("installed") << "/usr/bin/brevanta"
                               << "brevanta";
    QTest::newRow("upper case") << "/opt/BREVANTA"
                                << "Brevanta";
    QTest::newRow("everything from the first full stop goes") << "./Brev.anta.bin"
                                                              << "Brev";
    QTest::newRow("mixed case") << "bReVaNtA"
                                << "brevanta";
    QTest::newRow("one letter") << "B"
                                << "B";
    // The cut falls on the very first character here, so the title is empty rather than "hidden".
    QTest::newRow("starts with a full stop") << "/tmp/.hidden"
                                             << "";
}

void ErrorBoxTest::titleIsTheExecutablesName()
{
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(TApplication::titleFromExecutable(executable), title);
}

// The test is on character order, not on kind: a last character that sorts after the full stop
// gets one added. Slash (0x2F) comes just after the full stop (0x2E) and gets it; hyphen (0x2D)
// comes just before and does not.
void ErrorBoxTest::textGetsAFullStopAfterALetterOrDigit_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << "No such file or directory"
                            << "No such file or directory.";
    QTest::newRow("digit") << "Error 5"
                           << "Error 5.";
    QTest::newRow("question mark") << "Why?"
                                   << "Why?.";
    QTest::newRow("slash is above the full stop") << "in /tmp/"
                                                  << "in /tmp/.";
    QTest::newRow("Cyrillic letter") << "Ошибка"
                                     << "Ошибка.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("closing parenthesis") << "(bad)"
                                         << "(bad)";
    QTest::newRow("hyphen") << "a -"
                            << "a -";
    QTest::newRow("quote") << "file \"x\""
                           << "file \"x\"";
    // With no last character to look at, the text stays empty instead of becoming a lone full
    // stop.
    QTest::newRow("empty") << ""
                           << "";
}

void ErrorBoxTest::textGetsAFullStopAfterALetterOrDigit()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(TApplication::errorBoxText(message), text);
}

void ErrorBoxTest::anErrorInAHandlerShowsTheBoxAndTheProgramGoesOn()
{
    auto form = std::make_unique<TForm1>();
    // The global is set before doCreate, so that anything reached through Form1 during creation
    // finds this form.
    Form1 = form.get();
    form->doCreate();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form->widget()));
    // DragActive is a global and could carry a value from elsewhere; the check after the error
    // means something only if it starts out false.
    DragActive = false;

    // A handler that fails half-way: what it did before the error stays done.
    bool failNext = true;
    // Wraps the form's own handler: the drag starts first and the throw comes after. The flag is
    // cleared before the throw because nothing after it runs, and the second press must succeed.
    form->Image2->OnMouseDown = [&](TObject* sender, TMouseButton b, TShiftState s, int x, int y) {
        form->img1MouseDown(sender, b, s, x, y);
        if (failNext) {
            failNext = false;
            throw EInvalidGraphic(QStringLiteral("Picture is broken"));
        }
    };

    // Must exist before the press, since the box opens while the press is still being delivered.
    ErrorBoxWatch watch;
    QWidget* window = form->widget();
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(640, 170));
    QCOMPARE(watch.boxes().size(), 1);
    const ErrorBoxWatch::Box box = watch.boxes().first();
    QCOMPARE(box.caption, Application->title());
    QCOMPARE(box.text, QStringLiteral("Picture is broken."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList { QStringLiteral("OK") });
    // The button is still down when the box opens; a grab left with the form would keep the mouse
    // from reaching OK.
    QVERIFY(!box.mouseGrabbed);
    QVERIFY(DragActive);
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(640, 170));
    QVERIFY(!DragActive);

    // After OK the board is usable: the same pawn drags as before.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(640, 170));
    QTest::mouseMove(window, QPoint(500, 100));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(500, 100));
    // The pawn keeps the point it was gripped by. The press at (640, 170) is 25 right of and 18
    // below its corner (615, 152), so a drop at (500, 100) puts the corner at (475, 82).
    QCOMPARE(form->Image2->boundsRect(), QRect(615 - 140, 152 - 70, 53, 52));
    // The watch counts over its whole life, so still 1 means the second drag raised no box.
    QCOMPARE(watch.boxes().size(), 1);

    // The form goes before the locals its handler captured by reference, and the global is cleared
    // so that it doesn't dangle.
    form.reset();
    Form1 = nullptr;
}

void ErrorBoxTest::pictureClassIsChosenByExtension_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << "png" << QByteArray("png");
    QTest::newRow("PNG") << "PNG" << QByteArray("png");
    QTest::newRow("jpeg") << "jpeg" << QByteArray("jpeg");
    QTest::newRow("Jpg") << "Jpg" << QByteArray("jpeg");
    // An empty format means that no picture class takes the extension.
    QTest::newRow("gif is not a picture class here") << "gif" << QByteArray();
    QTest::newRow("none") << "" << QByteArray();
}

void ErrorBoxTest::pictureClassIsChosenByExtension()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, format);
    QCOMPARE(TPicture::pictureClassFor(extension), format);
}

void ErrorBoxTest::failedPictureLoadsNameTheFileAndKeepTheOldPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    // Empty content tells the test to create no file at all. The %1 in each message is filled in
    // with the path once the temporary folder is known.
    QTest::newRow("missing") << "02.png" << QByteArray()
                             << "Cannot open file \"%1\". " + noSuchFileInTheSystemsWords();
    QTest::newRow("text named .png") << "02.png" << QByteArray("just some words\n")
                                     << "Cannot load picture \"%1\": it is not a valid PNG "
                                        "picture (no PNG header)";
    // The extension alone decides here, before the content matters.
    QTest::newRow("unknown extension") << "02.bmp" << QByteArray("BM")
                                       << "Cannot load picture \"%1\": unknown picture file "
                                          "extension (.bmp)";
}

void ErrorBoxTest::failedPictureLoadsNameTheFileAndKeepTheOldPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);

    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    // The block closes the file at its end, which writes the buffered bytes out before the load
    // reads them.
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    TPicture picture;
    picture.loadFromResource(QStringLiteral(":/pictures/wall.png"));
    int changes = 0;
    // Connected after the first load, so that only a change made by the failing load would be
    // counted.
    picture.OnChange = [&] { ++changes; };

    try {
        picture.loadFromFile(path);
        QFAIL("the load should have failed");
    } catch (const Exception& error) {
        QCOMPARE(error.message(), message.arg(shownPath(QFileInfo(path).absoluteFilePath())));
    }
    // 337 x 42 is the size of wall.png, loaded above: the failed load has not replaced it.
    QCOMPARE(picture.size(), QSize(337, 42));
    QCOMPARE(changes, 0);
}

BREVANTA_TEST_MAIN(ErrorBoxTest)
#include "tst_errorbox.moc"
