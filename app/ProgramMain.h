// The program's start: which way this process runs, what that decides of the application
// object, and the whole run.
#pragma once

namespace kit {
class Application;
}

namespace stvx {

// As the Windows service (started by the control manager, or asked on the command line
// to register or run as one), or on the desktop.
enum class TRunMode { Desktop, Service };

TRunMode RunModeOfThisProcess();

// Made before any form exists: the title of the application's boxes, and where its
// reports go. In service mode a report is a line of the month's log, since a box in
// session 0 would wait unseen; on the desktop it is a message box.
void PrepareApplication(kit::Application& app, TRunMode mode);

// Chooses this process's mode once and prepares the application for it; the rest of the
// start follows the mode returned.
TRunMode PrepareApplicationForThisProcess(kit::Application& app);

// Runs the program to its end; the process's exit code.
int ProgramMain();

} // namespace stvx
