// SPDX-License-Identifier: MIT
// The program's icon, a level meter drawn at 16, 32, 48 and 256 pixels and kept among the
// program's resources (":/app/voltaris-<size>.png"); the window and the about box show it.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QWidget>

// All four sizes in one icon, so that each place picks the picture drawn for its size.
QIcon AppIcon();

// Gives the application its icon once the main window has been drawn for the first time: decoding
// the four pictures and handing them to the window system takes a few milliseconds that the first
// sight of the window need not wait for. Any other top-level window shown before then (an error
// report while the main window is built) gets the icon as it is shown, so that no window ever goes
// without it. Made before the main window, told of it once it is built.
class AppIconOnceDrawn : public QObject {
public:
    AppIconOnceDrawn();
    void SetMainWindow(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();

    QPointer<QWidget> window_;
    bool pending_ = true;
};
