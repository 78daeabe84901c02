// Process control: process and console-window snapshots, operations on a server's
// process found by its executable, and the path-identity rule.
#pragma once

#include "process/ConsoleWindowList.h"
#include "process/FileIdentity.h"
#include "process/ModulePath.h"
#include "process/ModulePathCache.h"
#include "process/NativeQuery.h"
#include "process/Privilege.h"
#include "process/ProcessList.h"
#include "process/ProcessOps.h"
#include "process/SamePath.h"
