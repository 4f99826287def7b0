#include "app/label_fit.h"

#include <algorithm>

#include <QLabel>

namespace velmora {

void FitHeightToText(QLabel& label)
{
    label.resize(label.width(), std::max(label.height(), label.sizeHint().height()));
}

}  // namespace velmora
