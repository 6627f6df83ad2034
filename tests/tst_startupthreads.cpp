#include "platform/platform.h"

#include <QtTest>

#include <pthread.h>
#include <sched.h>

#include <latch>
#include <optional>

namespace {

std::optional<cpu_set_t> firstCores(const cpu_set_t& allowed, int count)
{
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int core = 0; core < CPU_SETSIZE && CPU_COUNT(&chosen) < count; ++core) {
        if (CPU_ISSET(core, &allowed))
            CPU_SET(core, &chosen);
    }
    if (CPU_COUNT(&chosen) < count)
        return std::nullopt;
    return chosen;
}

bool isSubset(const cpu_set_t& part, const cpu_set_t& whole)
{
    cpu_set_t both;
    CPU_AND(&both, &part, &whole);
    return CPU_EQUAL(&both, &part);
}

} // namespace

// A start-up thread is moved off the core of the thread that started it, onto the others the
// process may run on; it still runs its work, and with a single core it keeps that one.
class StartUpThreads : public QObject {
    Q_OBJECT

private slots:
    void init() { QCOMPARE(sched_getaffinity(0, sizeof m_allowed, &m_allowed), 0); }
    void cleanup() { sched_setaffinity(0, sizeof m_allowed, &m_allowed); }

    void startedThreadRunsOnTheOtherCores_data()
    {
        QTest::addColumn<int>("cores");
        QTest::newRow("one core") << 1;
        QTest::newRow("two cores") << 2;
        QTest::newRow("every core given") << 0;
    }

    void startedThreadRunsOnTheOtherCores()
    {
        QFETCH(int, cores);
        const int count = cores > 0 ? cores : CPU_COUNT(&m_allowed);
        const std::optional<cpu_set_t> given = firstCores(m_allowed, count);
        if (!given)
            QSKIP("fewer cores than the row needs");
        QCOMPARE(sched_setaffinity(0, sizeof *given, &*given), 0);

        // The thread looks at itself only once it has been moved.
        std::latch moved(1);
        cpu_set_t threadCores;
        int ranOn = -1;
        {
            std::jthread started = platform::onAnotherCore(std::jthread([&] {
                moved.wait();
                pthread_getaffinity_np(pthread_self(), sizeof threadCores, &threadCores);
                ranOn = sched_getcpu();
            }));
            moved.count_down();
        }

        QVERIFY(ranOn >= 0);
        QVERIFY(CPU_ISSET(ranOn, &threadCores));
        QVERIFY(isSubset(threadCores, *given));
        QCOMPARE(CPU_COUNT(&threadCores), count > 1 ? count - 1 : 1);
        // The starting thread itself stays where it may run.
        cpu_set_t callerCores;
        QCOMPARE(sched_getaffinity(0, sizeof callerCores, &callerCores), 0);
        QVERIFY(CPU_EQUAL(&callerCores, &*given));
    }

private:
    cpu_set_t m_allowed {};
};

QTEST_APPLESS_MAIN(StartUpThreads)
#include "tst_startupthreads.moc"
