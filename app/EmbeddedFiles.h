// Files carried inside the program binary and installed on the device on first start.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct EmbeddedFile {
    const char* relativePath; // '/'-separated ASCII, below the folder it is installed into
    const unsigned char* bytes;
    std::size_t size;
};

// The skins the program carries, as drawn in resources/skins/ ("Renaissance/menu-sl-up.bmp", ...).
// Defined by a source the build generates for the program binary.
std::vector<EmbeddedFile> EmbeddedSkins();

// Writes every file below the device folder `deviceFolder` that is not there yet; a file a user has
// changed or added is left alone. False when a file cannot be written.
bool InstallMissingFiles(const std::wstring& deviceFolder, const std::vector<EmbeddedFile>& files);
