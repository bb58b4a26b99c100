// The desktop program: one main window, modules opened from it.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tessaret");
    QMainWindow window;
    window.setWindowTitle("Riraduziri Tessaret");
    window.resize(461, 168);
    window.show();
    return QApplication::exec();
}
