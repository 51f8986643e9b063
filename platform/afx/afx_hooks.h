// How the framework's pieces hook into the window layer. Internal to the platform layer.
//
// Wrapper objects that FromHandle makes for handles no framework object owns are temporaries:
// they stay valid, even after their handle goes, until the idle step of the outermost loop frees
// them (platform/afx/handle_map.h).
#pragma once

// Sets the window creation, pre-translate and idle hooks; safe to call again.
void AfxInstallHooks();

// The framework's idle step: CWinApp::OnIdle with its count, then, once it wants no more idle time,
// the temporaries are freed. Runs only in the outermost loop (see platform/window/modal_loop.h).
bool AfxIdleStep(long count);
// Frees the temporaries of every wrapper map.
void AfxFreeTemporaryObjects();
