// SPDX-License-Identifier: MIT
// The floor for the start-up benchmark: the least a Qt Widgets program does to show a window of
// the main window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(553, 426);
    window.show();
    return QApplication::exec();
}
