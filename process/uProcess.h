// Process control: process and console-window snapshots, operations on a server's
// process found by its executable, and the path-identity rule.
#pragma once

#include "ConsoleWindowList.h"
#include "ModulePath.h"
#include "NativeQuery.h"
#include "Privilege.h"
#include "ProcessList.h"
#include "ProcessOps.h"
#include "SamePath.h"
