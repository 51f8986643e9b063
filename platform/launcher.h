// The program's start on the host: the command line, the device root and the real window.
//
//   scrivelark [--device DIR] [--screen WxH] [--scale N] [--notify-idle FILE] [--help] [ARGUMENT...]
//
// --device   the host folder standing for the device's "\" (default: platform::DefaultDeviceRoot())
// --screen   480x640 (default), 240x320, 640x480 or 480x272
// --scale    each device pixel shown as N x N window pixels (1 to 8, default 1); a window larger
//            than the display gets the largest scale that fits
// --notify-idle  once the program is ready for input, and after input has been handled and the
//                screen shown, the line "idle LIFTS KEYS CLOSES" is appended to FILE, so that a
//                script driving the window knows when to give input and when to look: the three
//                count the mouse-button releases, key releases and close requests the window has
//                had, so a script that sent N of them waits for a line that counts N (a press
//                handled alone gives a line too, before its release has arrived)
// --storage-card NAME=HOSTDIR  (repeatable) the host folder HOSTDIR appears as the storage card
//                              "\NAME" of the device root
// --help     prints the usage and ends
// Other arguments are the program's own command line (a document's device path, for example),
// handed to it through platform::SetCommandLine.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct LaunchOptions {
    std::string deviceRoot;
    int width = 480;
    int height = 640;
    int scale = 1;
    std::string notifyIdleFile;
    std::vector<std::pair<std::string, std::string>> storageCards; // card name, host folder
    bool help = false;
    std::vector<std::wstring> programArguments;
};

// What the command line takes, for --help and after a mistake.
std::string LaunchUsage();

// Fills options from the command line; false with a message for anything it does not understand.
bool ParseLaunchOptions(int argc, const char* const* argv, LaunchOptions* options, std::string* error);

// The largest whole scale up to the one asked for at which a width x height screen fits on a
// display of the given size; 1 when not even that fits.
int LargestFittingScale(int width, int height, int scale, int displayWidth, int displayHeight);

// Makes the device root and the folders expected in it ("\My Documents", the installed program's
// folder and the further folders it names), then sets it as the device root.
bool PrepareDeviceRoot(const std::string& root, std::string* error);

// Mounts each host folder of --storage-card as a card of the device root: "\NAME" becomes a link to
// the host folder, marked as a card. False with a message for a host folder that is not a folder or
// a name already taken by something else in the root.
// Links that an earlier start made for cards not given now are removed first: only links the
// launcher made, by a plain card name, and only while they still lead to the folder it made them
// lead to (the record in "\Windows\StorageCards.txt" keeps it). A name that a link of the user's
// holds is refused like any other name already taken.
bool MountStorageCards(const LaunchOptions& options, std::string* error);
// Removes the links MountStorageCards made, as the program ends, while they still lead where it
// made them lead: a card shows only while given.
void UnmountStorageCards(const LaunchOptions& options);

// The program: creates its windows and runs its message loop, returning the exit code.
using ProgramEntry = int (*)();

// What every launcher does once the device root is prepared and the screen started, whatever shows
// the screen: claims the device root (platform/shell/single_instance.h), mounts the cards of
// --storage-card, runs the program, unmounts the cards as it ends and only then lets the claim go.
// A second start on a device root that a running program holds asks that one to come forward and
// returns 0 without touching its cards or their record, saying on stderr when it was given cards
// that the running one keeps its own. Returns the program's exit code, or 1 after saying on stderr
// why a card could not be mounted.
int RunOnDeviceRoot(const LaunchOptions& options, ProgramEntry entry);

// Starts the real window with the options and runs the program in it. A missing display is an
// error with a message on stderr and a non-zero result, found before the device root is touched.
// The real window shows text in the faces the system's font configuration gives for each name.
int RunLauncher(int argc, const char* const* argv, ProgramEntry entry);

// A plain message loop for a program that has none of its own: runs until WM_QUIT and returns its
// exit code. Messages pass the framework's PreTranslateMessage first.
int RunMessageLoop();

} // namespace platform
