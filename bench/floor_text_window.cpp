// SPDX-License-Identifier: MIT
// A second reference for the start-up benchmark: the empty window with one line of text, so that
// the cost of starting the font system shows apart from the program's own work.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("Valeur à convertir"));
    window.setWindowTitle(QStringLiteral("Floor with text"));
    window.resize(553, 426);
    window.show();
    return QApplication::exec();
}
