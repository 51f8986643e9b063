// CWinApp's share of the document/view structure: templates, the command line and New/Open.
#include "platform/afx_docview.h"
#include "platform/shell/command_line.h"
#include "platform/shell_folders.h"
#include "platform/win32_resource.h"

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templates.push_back(pTemplate);
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    m_registryKey = lpszRegistryKey ? lpszRegistryKey : L"";
    m_pszRegistryKey = m_registryKey.GetString();
    m_pszProfileName = m_pszAppName;
}

void CWinApp::SetCurrentHandles()
{
    // Without a name the application is named by the framework's title string, else by its
    // program file; with neither (no module installed yet) it stays unnamed for now.
    if (m_pszAppName)
        return;
    wchar_t title[256];
    if (::LoadStringW(m_hInstance, AFX_IDS_APP_TITLE, title, 256) > 0)
        m_appName = title;
    if (m_appName.IsEmpty()) {
        // The module's name without its folder and extension.
        wchar_t module[MAX_PATH] = {};
        ::GetModuleFileNameW(nullptr, module, MAX_PATH);
        CString name(module);
        name = name.Mid(name.ReverseFind(L'\\') + 1);
        int dot = name.ReverseFind(L'.');
        m_appName = dot > 0 ? name.Left(dot) : name;
    }
    if (!m_appName.IsEmpty())
        m_pszAppName = m_appName.GetString();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    const auto& arguments = platform::CommandLineArguments();
    for (size_t i = 0; i < arguments.size(); ++i) {
        LPCTSTR param = arguments[i].c_str();
        BOOL flag = param[0] == L'-' || param[0] == L'/';
        if (flag)
            ++param;
        rCmdInfo.ParseParam(param, flag, i + 1 == arguments.size());
    }
}

void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast)
{
    // Flags ask for what the program does not do (printing, embedding, registering): ignored.
    if (!bFlag && m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        return FALSE;
    }
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    CDocTemplate* docTemplate = GetFirstDocTemplate();
    if (!docTemplate)
        return nullptr;
    CString path(lpszFileName ? lpszFileName : L"");
    // A name quoted on the command line.
    if (path.GetLength() >= 2 && path[0] == L'"' && path[path.GetLength() - 1] == L'"')
        path = path.Mid(1, path.GetLength() - 2);
    return docTemplate->OpenDocumentFile(path);
}

void CWinApp::OnFileNew()
{
    if (CDocTemplate* docTemplate = GetFirstDocTemplate())
        docTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* docTemplate : m_templates)
        docTemplate->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::SaveAllModified()
{
    for (CDocTemplate* docTemplate : m_templates) {
        if (!docTemplate->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}
