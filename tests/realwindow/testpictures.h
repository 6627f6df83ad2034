#ifndef BREVANTA_TESTS_REALWINDOW_TESTPICTURES_H
#define BREVANTA_TESTS_REALWINDOW_TESTPICTURES_H

#include <QByteArray>
#include <QImage>
#include <QString>

// Picture files the tests put in the program's folder, and what is kept when a test fails.
QByteArray png(const QImage& image);
// Wall pictures unlike the shipped ones, so that a screenshot tells which file was read.
QByteArray stripedWall(Qt::Orientation orientation);
// The first bytes of the shipped 02.png: a PNG that breaks off.
QByteArray truncatedPicture();

// Keeps a picture or a text for a look, in realwindow-failures/ of the current directory,
// named after the test function and its data row.
void keep(const QString& what, const QImage& image);
void keepText(const QString& what, const QString& text);
QString keptFolder();

#endif // BREVANTA_TESTS_REALWINDOW_TESTPICTURES_H
