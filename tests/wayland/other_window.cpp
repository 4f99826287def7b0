// Another program's window for the sway tests: a plain window that takes the
// focus when it shows, and stays until it is ended.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("other");
    window.resize(320, 200);
    window.show();
    return QApplication::exec();
}
