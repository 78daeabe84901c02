// Confirming the task list dialog merges its copy with what the executor did to the live
// entries meanwhile: nothing that ran while the dialog was open runs a second time.
#include "core/TaskScheduleMerge.h"

#include <gtest/gtest.h>

#include <cstring>

namespace stvx::test {
namespace {

struct Block {
    TTaskScheduleItem items[kTaskCount];
};

// Four distinct entries: entry k is daily at k:0k, enabled, latch clear.
Block Opened() {
    Block b{};
    for (int k = 0; k < kTaskCount; ++k) {
        b.items[k].Enabled = 1;
        b.items[k].DateType = k == 0 ? dtOnlyOnce : dtDaily;
        b.items[k].Year = 2030;
        b.items[k].Month = 1;
        b.items[k].Day = 1;
        b.items[k].Hour = static_cast<uint8_t>(k);
        b.items[k].Minute = static_cast<uint8_t>(k);
        b.items[k].Reserved[1] = static_cast<uint8_t>(0x10 + k);
    }
    return b;
}

TEST(TaskScheduleMerge, WithoutChangesOnEitherSideTheDialogsEntriesAreStored) {
    Block dialog = Opened(), live = Opened();
    dialog.items[2].Hour = 0; // a listing's correction
    MergeTaskSchedule(dialog.items, TTaskScheduleEdits{}, live.items);
    EXPECT_EQ(std::memcmp(&live, &dialog, sizeof live), 0);
}

TEST(TaskScheduleMerge, AnEntryTheUserDidNotChangeKeepsWhatTheExecutorDid) {
    Block dialog = Opened(), live = Opened();
    live.items[0].Enabled = 0; // the only-once entry came due and disabled itself
    live.items[1].Fired = 1;   // a daily entry ran in this minute
    dialog.items[3].Fired = 1; // a latch that the executor cleared meanwhile
    MergeTaskSchedule(dialog.items, TTaskScheduleEdits{}, live.items);
    EXPECT_EQ(live.items[0].Enabled, 0);
    EXPECT_EQ(live.items[1].Fired, 1);
    EXPECT_EQ(live.items[3].Fired, 0);
    EXPECT_EQ(live.items[1].Hour, 1);
}

TEST(TaskScheduleMerge, AnEntryTheUserChangedTakesItsEnabledFromTheDialogAndItsLatchFromLive) {
    Block dialog = Opened(), live = Opened();
    live.items[0].Enabled = 0;
    live.items[0].Fired = 1;
    dialog.items[0].Year = 2031; // the user moved the date on
    TTaskScheduleEdits edits;
    edits.Edited[0] = true;
    MergeTaskSchedule(dialog.items, edits, live.items);
    EXPECT_EQ(live.items[0].Enabled, 1);
    EXPECT_EQ(live.items[0].Year, 2031);
    EXPECT_EQ(live.items[0].Fired, 1);
}

TEST(TaskScheduleMerge, MovedEntriesTakeTheLiveStateOfTheEntryTheyCameFrom) {
    Block dialog = Opened(), live = Opened();
    std::swap(dialog.items[0], dialog.items[3]); // entry 1 moved to the bottom and back
    TTaskScheduleEdits edits;
    edits.Origin = {3, 1, 2, 0};
    edits.Edited[0] = true; // the user changed the former entry 4, now on top
    dialog.items[0].Enabled = 0;
    live.items[0].Enabled = 0; // the only-once entry ran
    live.items[3].Fired = 1;
    MergeTaskSchedule(dialog.items, edits, live.items);
    EXPECT_EQ(live.items[3].DateType, dtOnlyOnce);
    EXPECT_EQ(live.items[3].Enabled, 0) << "the entry that ran stays disabled at its new place";
    EXPECT_EQ(live.items[3].Fired, 0);
    EXPECT_EQ(live.items[0].Hour, 3);
    EXPECT_EQ(live.items[0].Enabled, 0) << "the user's change";
    EXPECT_EQ(live.items[0].Fired, 1) << "its latch from its live entry";
    EXPECT_EQ(live.items[0].Reserved[1], 0x13);
}

} // namespace
} // namespace stvx::test
