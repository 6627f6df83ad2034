#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_WINESESSION_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_WINESESSION_H

#include "x11session.h"

#include <QTemporaryDir>

#include <memory>

// The Windows program (scripts/build-windows' folder of it, its DLLs and plugins beside it)
// under Wine on the X11 desktop: Wine shows its windows as X windows, which openbox frames, so
// input, screenshots and window properties are X11's. What differs is how it starts (wine, in a
// Wine prefix of the session's own) and how its density is set: Windows' display scale, the
// LogPixels Wine reads from the user's registry (96 at 100 %, 144 at 150 %, 192 at 200 %).
class WineSession : public X11Session {
public:
    WineSession();
    ~WineSession() override;

    bool start(qreal scale, QString* error) override;
    QMargins frameTheProgramKnows() const override;
    WindowOffers offers() const override;
    bool restore() override;

protected:
    bool prepareStart(const ProgramStart& how, QString* program, QStringList* arguments,
        QProcessEnvironment* environment, QString* error) override;

private:
    QProcessEnvironment wineEnvironment() const;
    bool runWine(const QStringList& arguments, QString* error) const;

    std::unique_ptr<QTemporaryDir> m_prefix;
};

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_WINESESSION_H
