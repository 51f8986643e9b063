// The shell's soft-input-panel button: hidden while the user draws, shown while a command that may
// need typing runs. The guard shows it for the length of a command; guards do not count nesting.
#pragma once

void ShowSipButton(int nCmdShow);

class SipButtonGuard {
public:
    SipButtonGuard();
    ~SipButtonGuard();
    SipButtonGuard(const SipButtonGuard&) = delete;
    SipButtonGuard& operator=(const SipButtonGuard&) = delete;
};
