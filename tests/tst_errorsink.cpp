/*
 * Runs handlers that throw through runHandler() and compares what arrives at the installed
 * ErrorSink. The installed sink is one setting that both tests change, so a RecordingSink takes
 * its place for one scope and puts the former one back, while the test without a sink removes and
 * restores it by hand.
 */
#include "testmain.h"

#include "toolkit/errorsink.h"

#include <functional>
#include <new>

// What the controls hand the error sink when a handler fails, whatever it throws.
class ErrorSinkTest : public QObject {
    Q_OBJECT
private slots:
    void everyEscapingErrorReachesTheSinkOnce_data();
    void everyEscapingErrorReachesTheSinkOnce();
    void withoutASinkTheErrorIsOnlyLogged();
};

namespace {

// Keeps what it is given instead of showing a box, for as long as it is installed.
class RecordingSink : public ErrorSink {
public:
    RecordingSink()
        : m_previous(errorSink())
    {
        installErrorSink(this);
    }
    // Also runs when a failed check returns early from the test, so the previous sink comes back
    // before this object is gone.
    ~RecordingSink() { installErrorSink(m_previous); }

    void showException(const QString& message) override { messages << message; }

    QStringList messages;

private:
    ErrorSink* m_previous;
};

using Handler = std::function<void()>;

} // namespace

void ErrorSinkTest::everyEscapingErrorReachesTheSinkOnce_data()
{
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("no error") << Handler([] {}) << QStringList {};
    QTest::newRow("the program's own, by its message")
        << Handler([] { throw EFOpenError(QStringLiteral("Не открыть 01.png")); })
        << QStringList { QStringLiteral("Не открыть 01.png") };
    QTest::newRow("a standard one, by what()")
        << Handler([] { throw std::bad_alloc(); })
        << QStringList { QString::fromLocal8Bit(std::bad_alloc().what()) };
    QTest::newRow("anything else")
        << Handler([] { throw 42; }) << QStringList { QStringLiteral("Unknown error") };
}

void ErrorSinkTest::everyEscapingErrorReachesTheSinkOnce()
{
    QFETCH(Handler, handler);
    QFETCH(QStringList, shown);

    RecordingSink sink;
    runHandler(handler);
    // Comparing the whole lists checks the number of messages as well as their text; with no error
    // the list must stay empty.
    QCOMPARE(sink.messages, shown);
}

void ErrorSinkTest::withoutASinkTheErrorIsOnlyLogged()
{
    ErrorSink* application = errorSink();
    QVERIFY(application);
    installErrorSink(nullptr);
    // Has to be announced before the handler runs: QTest then swallows the message, and fails the
    // test if it never comes.
    QTest::ignoreMessage(QtCriticalMsg, "Picture is broken");
    runHandler([] { throw EInvalidGraphic(QStringLiteral("Picture is broken")); });
    installErrorSink(application);
    QCOMPARE(errorSink(), application);
}

BREVANTA_TEST_MAIN(ErrorSinkTest)
#include "tst_errorsink.moc"
