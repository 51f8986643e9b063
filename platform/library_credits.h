// The libraries the program runs on, each as it describes itself while the program runs, so that
// the credits the program shows name the versions it really uses. Each library's own folder says
// what it knows of it; the layer gives the two it uses itself.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct LibraryCredit {
    std::wstring name;                 // "FreeType"
    std::wstring version;              // as the library reports it at run time: "2.12.1"
    std::wstring address;              // its web address
    std::vector<std::wstring> authors; // lines naming its authors
};

// FreeType, which draws the layer's text.
LibraryCredit FreeTypeCredit();
// The library the screen's backend shows the screen with (SDL2 for the real window); an empty name
// when the backend uses none or no screen is started.
LibraryCredit HostLibraryCredit();

} // namespace platform
