// The write-beside helper's temporaries, as tests reach them: the file system's unnamed files
// turned off, and a stop at the moment a temporary has its name but has not yet replaced its target.
// No code of the layer or the program includes this.
#pragma once

namespace platform::testing {

// False makes every replacement take a named temporary, as on a file system without unnamed files;
// true (as the layer starts) lets it use an unnamed one where it can.
void AllowUnnamedTemporaries(bool allowed);

// Called by a replacement when its temporary holds the complete new content under its name, before
// the caller's last look at the target (CommitIfCurrent) and the rename over it; null for nothing.
void SetTemporaryNamedHook(void (*hook)());

} // namespace platform::testing
