// Confirming the task list dialog while the executor runs on the live entries.
//
// The dialog works on a copy taken when it opened; meanwhile the executor may disable an
// only-once entry that came due, or set or clear a recurring entry's Fired latch. Written
// back blindly, the copy would undo those changes and an entry that just ran could run a
// second time. So the dialog records, for each of its rows, which entry of the copy it
// holds (moves change that, nothing else) and whether the user changed that entry in the
// editor. On confirmation each row takes:
//   - every field from the dialog (the user's edits, the order, the listing's corrections);
//   - Fired from the live entry it came from, always: a latch set while the dialog was
//     open keeps that occurrence from running again in the same minute;
//   - Enabled from the live entry it came from, unless the user changed that entry: an
//     only-once entry that disabled itself stays disabled; a changed entry is the user's.
//
// Threading: GUI thread only, like the records.
#pragma once

#include <array>
#include <cstdint>

#include "core/uTypes.h"

namespace stvx {

struct TTaskScheduleEdits {
    // Origin[k]: index of the entry, as the dialog opened, that row k now holds.
    std::array<uint8_t, kTaskCount> Origin{0, 1, 2, 3};
    // Edited[k]: the user changed the entry of row k in the editor.
    std::array<bool, kTaskCount> Edited{};
};

// Writes the dialog's entries into `live` (the server record's block), merged as above.
void MergeTaskSchedule(const TTaskScheduleItem (&dialog)[kTaskCount],
                       const TTaskScheduleEdits& edits, TTaskScheduleItem (&live)[kTaskCount]);

} // namespace stvx
