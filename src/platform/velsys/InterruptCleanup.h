#pragma once
// Files to remove when an interrupt ends the process: the temporary files of
// outputs being written. A handler for SIGINT, SIGTERM and SIGHUP is set only
// where the process had none (it would have ended without cleaning up); it
// removes the files and then lets the signal end the process as before. A
// host that handles these signals itself cleans up by destroying what it was
// writing.

#include <string>

namespace VelSys::InterruptCleanup {

// Registers a file; returns its slot, or -1 when every slot is taken (the
// file is then only removed by its owner).
int Add(const std::string& path);
// Forgets a slot from Add (-1 is ignored).
void Remove(int slot);

}  // namespace VelSys::InterruptCleanup
