// How message boxes reach a presenter, and the record of every box shown.
// The window backend installs a presenter that shows the box to the user. Without one (the
// headless screen), boxes are answered from a script of answers that a test queues; with an empty
// script the box's default button answers, as a user pressing Enter would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32_types.h"

namespace platform {

struct MessageBoxRequest {
    HWND owner = nullptr;
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
};

struct MessageBoxRecord {
    MessageBoxRequest request;
    int answer = 0;
};

using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;

// Installs the presenter (empty: back to the scripted answers). Returns the previous one.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

// Shows (or answers) one box and records it.
int PresentMessageBox(const MessageBoxRequest& request);

// The answer a box gets when nobody chooses: its default button (MB_DEFBUTTON1..3).
int DefaultMessageBoxAnswer(UINT type);

// The scripted answers, used in order, and the record of the boxes shown.
void QueueMessageBoxAnswer(int answer);
void ClearMessageBoxScript();
const std::vector<MessageBoxRecord>& RecordedMessageBoxes();
void ClearRecordedMessageBoxes();

} // namespace platform
