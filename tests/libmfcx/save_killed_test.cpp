// A save killed at any moment (kill -9): the picture on disk is always the old one or the new one
// whole, whatever the killed writer left beside it is gone after the next save into the folder,
// and the user's files there are never touched. Kills land at random moments of a writer that saves
// over and over, and every fifth one exactly where the new picture has its temporary name but has
// not yet replaced the old one. Runs with the file system's unnamed temporaries and with the named
// ones of a file system that has none.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include "platform/testing/replacement_temporaries.h"
#include "tests/libmfcx/jpeg_png_test_support.h"

using namespace codec_test;

namespace {

constexpr int kKills = 50;

void StopWhenNamed() { ::raise(SIGSTOP); }

bool StoppedWithin(pid_t child, std::chrono::seconds bound)
{
    const auto end = std::chrono::steady_clock::now() + bound;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        pid_t changed = ::waitpid(child, &status, WUNTRACED | WNOHANG);
        if (changed == child)
            return WIFSTOPPED(status);
        if (changed < 0)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class SaveKilled : public DeviceFolder, public testing::WithParamInterface<bool> {
protected:
    void TearDown() override
    {
        platform::testing::AllowUnnamedTemporaries(true);
        DeviceFolder::TearDown();
    }
};

TEST_P(SaveKilled, LeavesTheOldOrTheNewPictureWholeAndNothingElse)
{
    platform::testing::AllowUnnamedTemporaries(GetParam());
    // Two pictures of different sizes, so that no part of one passes for the other.
    CLDIB pictures[2];
    FillSolid(pictures[0], 640, 480, 200, 30, 30);
    FillSolid(pictures[1], 600, 500, 30, 30, 200);
    Bytes whole[2];
    for (int i = 0; i < 2; ++i) {
        std::wstring reference = Device("reference" + std::to_string(i) + ".bmp");
        ASSERT_EQ(pictures[i].SaveBMP(reference.c_str()), 0);
        whole[i] = ReadBytes("reference" + std::to_string(i) + ".bmp");
        std::filesystem::remove(Host("reference" + std::to_string(i) + ".bmp"));
    }
    // The user's files, named as earlier versions named their temporaries.
    std::map<std::string, std::string> users;
    for (const char* name : {"~", "~1", "~cafe", "~BEEF", "skt1.tmp", "SKT2024.TMP", "sketch.bmp.new"})
        users[name] = std::string("the user's ") + name;
    for (const auto& [name, content] : users)
        std::ofstream(Host(name), std::ios::binary) << content;
    const std::wstring target = Device("sketch.bmp");
    ASSERT_EQ(pictures[0].SaveBMP(target.c_str()), 0);
    std::vector<std::string> expectedNames = {"sketch.bmp"};
    for (const auto& entry : users)
        expectedNames.push_back(entry.first);
    std::sort(expectedNames.begin(), expectedNames.end());

    std::mt19937 random(20261217);
    int whole0 = 0, whole1 = 0, damaged = 0, leftBehind = 0, remaining = 0, touched = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const bool inTheWindow = kill % 5 == 4;
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(started[0]);
            if (inTheWindow)
                platform::testing::SetTemporaryNamedHook(StopWhenNamed);
            if (::write(started[1], "s", 1) != 1)
                ::_exit(1);
            for (unsigned turn = 1;; ++turn)
                pictures[turn % 2].SaveBMP(target.c_str());
        }
        ::close(started[1]);
        char signal = 0;
        ASSERT_EQ(::read(started[0], &signal, 1), 1);
        ::close(started[0]);
        if (inTheWindow) {
            bool stopped = StoppedWithin(writer, std::chrono::seconds(20));
            if (!stopped)
                ::kill(writer, SIGKILL), ::waitpid(writer, nullptr, 0);
            ASSERT_TRUE(stopped) << "the writer never reached its named temporary";
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        }
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);

        Bytes onDisk = ReadBytes("sketch.bmp");
        whole0 += onDisk == whole[0];
        whole1 += onDisk == whole[1];
        damaged += onDisk != whole[0] && onDisk != whole[1];
        leftBehind += FolderNames() != expectedNames;
        // The next save into the folder.
        ASSERT_EQ(pictures[kill % 2].SaveBMP(target.c_str()), 0);
        remaining += FolderNames() != expectedNames;
        for (const auto& [name, content] : users) {
            std::ifstream in(Host(name), std::ios::binary);
            touched += std::string(std::istreambuf_iterator<char>(in), {}) != content;
        }
    }
    std::printf("%d kills: %d left the first picture whole, %d the second, %d a damaged one; %d left a temporary, "
                "%d of them still there after the next save; %d changes to the user's files\n",
                kKills, whole0, whole1, damaged, leftBehind, remaining, touched);
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(remaining, 0);
    EXPECT_EQ(touched, 0);
    EXPECT_GE(leftBehind, kKills / 5) << "every kill in the named moment leaves a temporary to clear";
    EXPECT_EQ(FolderNames(), expectedNames);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SaveKilled, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Unnamed" : "Named"; });

} // namespace
