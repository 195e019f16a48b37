/*
 * Sets Qt's Fusion style for the whole application and always returns 0.
 */
#include "platform/skin.h"

#include <QApplication>
#include <QStyleFactory>

namespace brevund {

int SkinH_Attach()
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    return 0;
}

}  // namespace brevund
