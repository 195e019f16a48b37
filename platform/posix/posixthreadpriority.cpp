#include "platform/threadpriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace brevund {

void lowerThisThreadsPriority()
{
#ifdef __linux__
    // Linux gives each thread its own nice value, which setpriority sets for a thread id. A thread
    // that cannot be made nicer runs as it was: only the order of the work changes, not the work.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

}  // namespace brevund
