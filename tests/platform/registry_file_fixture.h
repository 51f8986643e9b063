// A device root whose registry file the test plants, reads and changes as a user and the program do.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/win32.h"
#include "tests/platform/file_test_root.h"

class RegistryFile : public FileTestRoot {
protected:
    void Plant(const std::string& text)
    {
        std::filesystem::create_directories(Host("Windows"));
        WriteHostFile("Windows/Registry.txt", text);
    }
    std::string File() { return ReadHostFile("Windows/Registry.txt"); }
    // What is at the file's name, without following a link: its kind, time and content or target.
    std::string Entry()
    {
        const std::string path = Host("Windows/Registry.txt");
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return "nothing";
        std::string entry = std::to_string(info.st_mode) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
            std::to_string(info.st_mtim.tv_nsec) + " ";
        if (S_ISLNK(info.st_mode))
            return entry + std::filesystem::read_symlink(path).string();
        return S_ISREG(info.st_mode) && (info.st_mode & S_IRUSR) ? entry + File() : entry;
    }
    // The registry as the device reads it when it starts: the layer reads a device root's registry
    // afresh after another device root was in use.
    void StartAfresh()
    {
        platform::SetDeviceRoot(Host("another-device"));
        HasKey(HKEY_CLASSES_ROOT, L"mailto");
        platform::SetDeviceRoot(m_root);
    }

public:
    static LONG SetNumber(const wchar_t* keyPath, const wchar_t* name, DWORD number)
    {
        HKEY key = nullptr;
        LONG result =
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (result != ERROR_SUCCESS)
            return result;
        result = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
        RegCloseKey(key);
        return result;
    }
    static bool HasKey(HKEY root, const wchar_t* path)
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
};
