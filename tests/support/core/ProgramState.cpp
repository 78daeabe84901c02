/*
 * Puts the options, message texts, language, start and self-test counters, answered challenges and
 * server list back to their start values.
 */
#include "tests/support/core/ProgramState.h"

#include <memory>

#include "core/CycleState.h"
#include "core/MessageTable.h"
#include "core/SelfTest.h"
#include "core/SettingsOptions.h"
#include "core/uTypes.h"

namespace stvx::test {

void ResetCoreState() {
    RestoreDefaultOptions();
    Messages().ResetToBuiltIn();
    LanguageID = kDefaultLanguageID;
    StartsThisCycle = 0;
    SelfTestPending = false;
    SelfTestFailures = 0;
    ChallengesAnswered.clear();
    ServerList = std::make_unique<TServerList>();
}

} // namespace stvx::test
