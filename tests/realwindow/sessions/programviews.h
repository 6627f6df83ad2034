#ifndef BREVANTA_TESTS_REALWINDOW_SESSIONS_PROGRAMVIEWS_H
#define BREVANTA_TESTS_REALWINDOW_SESSIONS_PROGRAMVIEWS_H

#include <QList>
#include <QString>

// The program's windows among those a compositor tells of (sway's tree, KWin's script): the
// views of its process, its main window by the title "Brevanta", the others beside it. A View
// has a pid and a title member, named by `title`.

inline const QString mainWindowTitle = QStringLiteral("Brevanta");

template <class View> View mainViewOf(const QList<View>& views, qint64 pid, QString View::*title)
{
    for (const View& view : views) {
        if (view.pid == pid && view.*title == mainWindowTitle)
            return view;
    }
    return {};
}

template <class View>
QList<View> otherViewsOf(const QList<View>& views, qint64 pid, QString View::*title)
{
    QList<View> others;
    for (const View& view : views) {
        if (view.pid == pid && view.*title != mainWindowTitle)
            others << view;
    }
    return others;
}

#endif // BREVANTA_TESTS_REALWINDOW_SESSIONS_PROGRAMVIEWS_H
