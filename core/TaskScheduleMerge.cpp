/*
 * Copies the dialog's entries over the live ones. Each row keeps Fired, and Enabled when the user
 * did not edit it, from the live entry it came from.
 */
#include "core/TaskScheduleMerge.h"

#include <cstring>

namespace stvx {

void MergeTaskSchedule(const TTaskScheduleItem (&dialog)[kTaskCount],
                       const TTaskScheduleEdits& edits, TTaskScheduleItem (&live)[kTaskCount]) {
    // The block is built aside first, because rows read live entries through Origin and an
    // in-place write could overwrite an entry that a later row still reads.
    TTaskScheduleItem merged[kTaskCount];
    std::memcpy(merged, dialog, sizeof merged);
    for (int k = 0; k < kTaskCount; ++k) {
        const TTaskScheduleItem& origin = live[edits.Origin[k] % kTaskCount];
        merged[k].Fired = origin.Fired;
        if (!edits.Edited[k]) merged[k].Enabled = origin.Enabled;
    }
    std::memcpy(live, merged, sizeof merged);
}

} // namespace stvx
