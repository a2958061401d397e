// SPDX-License-Identifier: MIT
// The program's icon, a level meter drawn at 16, 32, 48, 64 and 256 pixels and kept among the
// program's resources (":/app/voltaris-<size>.png"); the window and the about box show it.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QObject>

#include <future>

// All five sizes in one icon, so that each place picks the picture drawn for its size and its
// screen's density; a picture is decoded only when its size is drawn.
QIcon AppIcon();

// Gives the application its icon as the first top-level window is shown: the main window, or an
// error report shown while the main window is built. The pictures (16, 32 and 48 pixels:
// those a desktop shows a window's icon at) are decoded meanwhile on
// another thread, from the moment this is made: decoding them (the 256-pixel one above all) takes
// a little time that the start of the program need not wait for.
class AppIconAtFirstShow : public QObject {
public:
    AppIconAtFirstShow();
    ~AppIconAtFirstShow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();

    std::future<QList<QImage>> pictures_;
    bool pending_ = true;
};
