// The pointing hand over the credits link: our own 32 by 32 monochrome cursor.
#pragma once

#include <QCursor>

namespace brevund {

// Black outline, white inside, hot spot at the fingertip: 6 pixels from the left in the top row.
QCursor pointingHandCursor();

}  // namespace brevund
