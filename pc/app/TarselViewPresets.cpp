// The main view's preset files and preset slot dialogs: saving and loading one preset (*.dsps) or
// the whole device (*.vrel, *.dspa), what is sent after a load, the preset name display, and the
// link's preset batches as the dialogs call them.
#include "TarselView.h"

#include "ProgramDlg.h"
#include "TarselDoc.h"
#include "ViewMessages.h"

#include "ControlGlobals.h"

#include "Archive.h"
#include "FailureReport.h"
#include "KTV_Data.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "ValueCodes.h"

#include "afx/CommonDialogs.h"
#include "dialogs/MessageBox.h"

#include <algorithm>

CString AllMusicFilePath;
CString AllMusicFileTitle;

namespace {

// LanguageFlag is read at each call, so a language switch shows in the next message box.
const char* Text(const char* chinese, const char* english) { return LanguageFlag == 1 ? chinese : english; }

enum class FileLoad { Preset, Device };

// Reads the whole file through the document's archive routine; a wrong tag, a short or unreadable
// file all come back as false, the model untouched (the routines check everything before they
// change anything).
bool LoadFile(CTarselDoc& doc, const CString& path, FileLoad kind)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return false;
    try {
        // The archive is declared after the file and inside the try block, so it is gone before
        // the file closes, and an exception from reading or from Close ends as false.
        CArchive ar(&file, CArchive::load);
        const BOOL ok = kind == FileLoad::Preset ? doc.SerializePreset(ar) : doc.SerializeDevice(ar);
        ar.Close();
        return ok != FALSE;
    } catch (CException&) {
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------- the link's preset batches

void CTarselView::ReadAllChannels(int slot)
{
    // The link may not exist yet. These wrappers then do nothing, which lets the file imports
    // below finish without a device; ReadAllPresets returns 0 in that case.
    if (link_) link_->ReadAllChannels(slot);
}

void CTarselView::SendPreset(int slot, int storeModelFirst)
{
    if (link_) link_->SendPreset(slot, storeModelFirst);
}

void CTarselView::SendAllPresets()
{
    if (link_) link_->SendAllPresets();
}

int CTarselView::ReadAllPresets() { return link_ ? link_->ReadAllPresets() : 0; }

void CTarselView::ReportConnectFailure()
{
    if (link_) link_->ReportConnectFailure();
}

// ---------------------------------------------------------------- names

CString CTarselView::WithSuffix(const CString& path, const char* suffix)
{
    // Only the part after the last slash is searched, so a folder name cannot pass for the suffix:
    // "/a.dsps/mix" becomes "/a.dsps/mix.dsps", while "/a/mix.dsps" stays as it is.
    const int slash = path.ReverseFind('/');
    const CString name = slash < 0 ? path : path.Mid(slash + 1);
    return name.Find(suffix) >= 0 ? path : path + suffix;
}

void CTarselView::ShowPresetName(const CString& name)
{
    // Thirteen characters, as the label has room for; a GBK character is never cut in half.
    const std::string gbk = name.ToGbk();
    // cut counts bytes and shown counts characters. A byte of 0x81 or more takes the next one with
    // it, so thirteen Chinese characters give a cut of 26 and thirteen ASCII letters give 13. A
    // lead byte at the very end counts as one, which keeps cut within the string.
    std::size_t cut = 0;
    for (int shown = 0; cut < gbk.size() && shown < 13; ++shown)
        cut += static_cast<unsigned char>(gbk[cut]) >= 0x81 && cut + 1 < gbk.size() ? 2 : 1;
    const CString shortName = CString::FromGbk(gbk.data(), cut);
    if (m_fontEdit.m_hWnd) m_fontEdit.SetWindowText(shortName);
    if (m_presetTitle.m_hWnd) m_presetTitle.SetWindowText(DeviceNameColon + shortName);
}

void CTarselView::ShowDevicePresetName()
{
    CString name;
    {
        // The lock covers only the copy of the name. It is released before the window texts are
        // set, since that sends messages and could hold up other users of the model.
        CSingleLock lock(&ModelLock, TRUE);
        name = FixedFieldToString(CurrentPreset.name, 16);
    }
    if (m_fontEdit.m_hWnd) m_fontEdit.SetWindowText(name);
    if (m_presetTitle.m_hWnd) m_presetTitle.SetWindowText(DeviceNameColon + name);
}

void CTarselView::OnPresetNameReceived()
{
    // The mode alone does not show that a dialog is open: it goes back to 0 only when the dialog
    // ends with IDOK, so after a cancel it is still 1 or 2. The handle test keeps a closed dialog
    // from being updated.
    if (PresetDialogMode == 1 && m_sourceLoadDlg.m_hWnd) m_sourceLoadDlg.UpdateSlotNames();
    if (PresetDialogMode == 2 && m_sourceSaveDlg.m_hWnd) m_sourceSaveDlg.UpdateSlotNames();
}

// ---------------------------------------------------------------- file steps

int CTarselView::WritePresetFile(const CString& path, const CString& title)
{
    CTarselDoc* doc = GetDocument();
    if (!doc || !doc->SavePresetFile(path)) {
        AfxMessageBox(Text("保存音乐文件错误!", "Save MusicFile Error!"));
        return 0;
    }
    ShowPresetName(title);
    return 1;
}

int CTarselView::ImportPresetFile(const CString& path, const CString& title)
{
    CTarselDoc* doc = GetDocument();
    if (!doc || !LoadFile(*doc, path, FileLoad::Preset)) {
        AfxMessageBox(Text("文件错误!", "error for file!"));
        return 0;
    }
    // The whole preset is sent next, so the change marks are dropped first; left set, they would
    // ask for the same values again. A failed load returns before this point and sends nothing.
    if (model_) model_->ClearChangedFlags();
    SendPreset(0, 0);
    ShowPresetName(title);
    RefreshAllControls();
    return 1;
}

int CTarselView::ImportDeviceFile(const CString& path, const CString& title)
{
    CTarselDoc* doc = GetDocument();
    if (!doc || !LoadFile(*doc, path, FileLoad::Device)) {
        AfxMessageBox(Text("读所有音乐文件错误!", "Read all MusicFile Error"));
        return 0;
    }
    {
        // A listening position beyond the four the form has is held to the last before anything
        // reads it.
        CSingleLock lock(&ModelLock, TRUE);
        // A reference into the block, so the limit is written back: 7 becomes 3, while 2 stays.
        // The value is unsigned and needs no lower limit.
        BYTE& selected = PositionModeBlock[kPositionSelected];
        selected = std::min<BYTE>(selected, 3);
    }
    if (model_) model_->ClearChangedFlags();
    SendAllPresets();
    RefreshAllControls();
    // A device file brings the presets of the slots too, so an open load or save dialog has to
    // show its slot names anew.
    OnPresetNameReceived();
    ShowPresetName(title);
    return 1;
}

// ---------------------------------------------------------------- file commands

int CTarselView::DoSaveMusicFile()
{
    CFileDialog dialog(FALSE, nullptr, DefaultPaths[0].c_str(), OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                       "*.dsps||", this);
    if (dialog.DoModal() != IDOK) return 0;
    return WritePresetFile(WithSuffix(dialog.GetPathName(), ".dsps"), dialog.GetFileTitle());
}

int CTarselView::DoLoadMusicFile()
{
    CFileDialog dialog(TRUE, nullptr, DefaultPaths[1].c_str(),
                       OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "*.dsps||",
                       this);
    if (dialog.DoModal() != IDOK) return 0;
    return ImportPresetFile(dialog.GetPathName(), dialog.GetFileTitle());
}

// Only picks the target; nothing is written here. StoreAllMusicFiles later saves to the path and
// shows the title kept in the two globals, so this has to succeed first. A cancel returns 0 and
// leaves the earlier choice in place.
int CTarselView::DoChooseAllMusicFilesPath()
{
    CFileDialog dialog(FALSE, "vrel", DefaultPaths[2].c_str(), OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, "*.vrel||",
                       this);
    if (dialog.DoModal() != IDOK) return 0;
    AllMusicFilePath = WithSuffix(dialog.GetPathName(), ".vrel");
    AllMusicFileTitle = dialog.GetFileTitle();
    return 1;
}

int CTarselView::StoreAllMusicFiles()
{
    CTarselDoc* doc = GetDocument();
    if (!doc || !doc->SaveDeviceFile(AllMusicFilePath)) {
        AfxMessageBox(Text("保存文件错误!", "save File Error!"));
        return 0;
    }
    ShowPresetName(AllMusicFileTitle);
    return 1;
}

int CTarselView::DoLoadAllMusicFiles()
{
    CFileDialog dialog(TRUE, nullptr, DefaultPaths[3].c_str(),
                       OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "*.vrel||",
                       this);
    if (dialog.DoModal() != IDOK) return 0;
    return ImportDeviceFile(dialog.GetPathName(), dialog.GetFileTitle());
}

// ---------------------------------------------------------------- genre preset window

void CTarselView::OpenSourceWindow()
{
    // One window at a time: a second press does nothing until OnSourceWindowClosed has cleared the
    // pointer.
    if (SourceWindow) return;
    auto window = std::make_unique<CSourceChangeDlg>(this);
    window->SetView(this);
    // On failure the unique_ptr deletes the object and SourceWindow stays null, so the next press
    // can try again.
    if (!window->Create(CSourceChangeDlg::IDD, this)) return;
    window->ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0);
    CRect button;
    if (CWnd* anchor = GetDlgItem(8805)) anchor->GetWindowRect(&button);
    // Placed two pixels under the button, at the size of its bitmap: a button bottom of 300 gives
    // a top of 302. SWP_FRAMECHANGED makes the removal of the caption and frame styles take
    // effect.
    window->SetWindowPos(nullptr, button.left, button.bottom + 2, window->BitmapWidth(), window->BitmapHeight(),
                         SWP_NOZORDER | SWP_FRAMECHANGED);
    window->ShowWindow(SW_SHOW);
    // SourceWindow is only a view of the object; sourceWindow_ owns it. Both are set after the
    // window is up and must be cleared together.
    SourceWindow = window.get();
    sourceWindow_ = std::move(window);
}

LRESULT CTarselView::OnSourceWindowClosed(WPARAM, LPARAM)
{
    SourceWindow = nullptr;
    if (sourceWindow_) {
        // The window is destroyed while the object is still whole, so the derived class can handle
        // its last messages; reset then deletes the object.
        if (sourceWindow_->m_hWnd && ::IsWindow(sourceWindow_->m_hWnd)) sourceWindow_->DestroyWindow();
        sourceWindow_.reset();
    }
    return 0;
}

// ---------------------------------------------------------------- preset group manager

void CTarselView::OnProgramButton()
{
    CProgramDlg groups(this);
    groups.SetView(this);
    groups.DoModal();
    // The dialog lives on this stack frame, so the global must not go on pointing to it after the
    // return.
    ActiveProgramWnd = nullptr;
}
