#include "platform/threadpriority.h"

#include <windows.h>

namespace brevund {

void lowerThisThreadsPriority()
{
    // A thread that cannot be lowered runs as it was: only the order of the work changes.
    (void)SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
}

}  // namespace brevund
