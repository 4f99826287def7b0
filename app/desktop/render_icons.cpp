// Writes the program's icon as DIR/velmora-SIZE.png for each size given.
#include <cstdlib>
#include <iostream>
#include <string>

#include <QDir>
#include <QImage>

#include "widgets/camera_icon.h"

// Renders the sizes in the order given and stops at the first failure, leaving the icons already
// written. Exits with 2 for missing arguments and 1 for a folder or file that cannot be written.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: velmora_icon_renderer DIR SIZE...\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::cerr << "cannot create " << argv[1] << '\n';
        return 1;
    }
    for (int index = 2; index < argc; ++index) {
        // Text that is not a number gives 0, which the check below refuses along with negative
        // sizes.
        const int size = std::atoi(argv[index]);
        const QString path = folder + QString("/velmora-%1.png").arg(size);
        if (size <= 0 || !velmora::CameraIcon(size).save(path, "PNG")) {
            std::cerr << "cannot write " << path.toStdString() << '\n';
            return 1;
        }
    }
    return 0;
}
