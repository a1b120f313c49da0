// The yardstick of the process-level start-up benchmark: the least a Qt Widgets program does to put a
// window of the application's size on the screen.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
