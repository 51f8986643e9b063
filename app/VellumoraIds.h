// Command ids shared by the frame, the view and the application object.
#pragma once

enum VellumoraCommand : unsigned {
    kCmdFileSave = 32772,
    kCmdClearCanvas = 32771,
    kCmdPenMenu = 32776,
    kCmdStartupLoad = 32784,
    kCmdColorMenu = 32791,
    kCmdFileNew = 32806,
    kCmdFileOpen = 4001,
    kCmdFileCamera = 4002,
    kCmdSettings = 4003,
    kCmdAppAbout = 4004,
    kCmdAppExit = 4005,
    kCmdMenuButton = 4098,
    kCmdSendButton = 910,
    kCmdSendFacebook = 911,
    kCmdSendEmail = 912,
    kCmdSendMms = 913,
    kCmdSendBluetooth = 914,
};

// The resource id of the document template: its string, menu, toolbar and icon.
constexpr unsigned kMainFrameResource = 128;
