// A Qt 6 window of a label, a button and an edit, for the tests of the
// control under the pointer. Placed at LEFT TOP and painted in RRGGBB (its
// arguments); each line read on standard input is answered on standard output with the button's
// rectangle on the screen: "left top width height".
#include <unistd.h>

#include <iostream>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        std::cerr << "usage: qt_button_window LEFT TOP RRGGBB\n";
        return 2;
    }
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor("#" + arguments[3]));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setWindowTitle("qt button window");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel("A label above"));
    auto* button = new QPushButton("Press");
    layout->addWidget(button);
    layout->addWidget(new QLineEdit);
    window.move(arguments[1].toInt(), arguments[2].toInt());
    window.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            QApplication::quit();
            return;
        }
        const QPoint origin = button->mapToGlobal(QPoint(0, 0));
        std::cout << origin.x() << ' ' << origin.y() << ' ' << button->width() << ' ' << button->height() << std::endl;
    });
    return QApplication::exec();
}
