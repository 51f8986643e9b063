// Stand-ins for host programs (xdg-open, xdg-email, ...) that record the arguments they were
// started with. The folder holding them goes first on PATH while the object lives.
#pragma once

#include <string>
#include <vector>

namespace test_support {

class RecordingPrograms {
public:
    explicit RecordingPrograms(const std::vector<std::string>& names);
    ~RecordingPrograms();
    RecordingPrograms(const RecordingPrograms&) = delete;
    RecordingPrograms& operator=(const RecordingPrograms&) = delete;

    // Waits for every program the layer started, then gives the argument vectors (program name
    // left out) of each start of `name`, in the order they were started.
    std::vector<std::vector<std::string>> Calls(const std::string& name) const;
    // PATH holds only the stand-ins' folder, so a program without a stand-in is missing.
    void HideOtherPrograms() const;

private:
    std::string m_folder;
    std::string m_previousPath;
};

} // namespace test_support
