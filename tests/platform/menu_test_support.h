// Helpers for the menu and shell tests: menu templates written as the resource compiler writes
// them, and a script of input steps run each time a loop of the program waits for input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/headless_screen.h"
#include "platform/win32.h"

namespace menu_test {

// Little-endian template bytes.
class TemplateBytes {
public:
    TemplateBytes& Word(unsigned value);
    TemplateBytes& Dword(std::uint32_t value);
    // UTF-16 text and its terminator.
    TemplateBytes& Text(const std::wstring& text);
    TemplateBytes& Align();
    // A MENU item: flags, id and text; a popup item has no id.
    TemplateBytes& Item(unsigned flags, unsigned id, const std::wstring& text);
    TemplateBytes& Popup(unsigned flags, const std::wstring& text);
    // A MENUEX item (DWORD-aligned), with the help id that a popup carries.
    TemplateBytes& ItemEx(std::uint32_t type, std::uint32_t state, std::uint32_t id, unsigned resInfo,
                          const std::wstring& text);

    std::vector<std::uint8_t> bytes;
};

// The header of a MENU template.
TemplateBytes MenuHeader();
// The header of a MENUEX template (version 1, offset 4, help id 0).
TemplateBytes MenuExHeader();

// Each time a message loop waits for input, the next step runs (it queues input); when the steps
// run out the loop is left waiting, which the device fixture reports.
class InputScript {
public:
    explicit InputScript(platform::HeadlessScreen& screen);
    ~InputScript();
    void Add(std::function<void()> step) { m_steps.push_back(std::move(step)); }
    void Press(POINT at);
    void MoveTo(POINT at);
    void Release(POINT at);
    void Tap(POINT at);
    void Key(UINT virtualKey);
    std::size_t Remaining() const { return m_steps.size() - m_next; }

private:
    platform::HeadlessScreen& m_screen;
    std::vector<std::function<void()>> m_steps;
    std::size_t m_next = 0;
};

} // namespace menu_test
