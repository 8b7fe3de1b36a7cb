/*
 * Stores the working preset in a device slot or exports presets to disk. Two tick boxes act as a
 * radio pair, and OnSave reads m_singleFile to choose the export. A single preset is written at
 * once by the view; the device export needs a connection, notes its target in AllMusicFilePath and
 * AllMusicFileTitle, and only queues read requests, so no file is written here in that case.
 */
#include "SourceSaveDlg.h"

#include "TarselView.h"

#include "ControlGlobals.h"
#include "FrameBuilder.h"
#include "Lock.h"
#include "ParameterImage.h"
#include "UsbLink.h"

#include "afx/CommonDialogs.h"
#include "afx/DDX.h"

BEGIN_MESSAGE_MAP(CSourceSaveDlg, CSourceSlotDlg)
    ON_CONTROL_RANGE(BN_CLICKED, CSourceSaveDlg::kFirstSlot, CSourceSaveDlg::kFirstSlot + 5,
                     &CSourceSaveDlg::OnSlotClicked)
    ON_BN_CLICKED(CSourceSaveDlg::kSave, &CSourceSaveDlg::OnSave)
    ON_BN_CLICKED(CSourceSaveDlg::kMultipleFiles, &CSourceSaveDlg::OnMultipleFiles)
    ON_BN_CLICKED(CSourceSaveDlg::kSingleFile, &CSourceSaveDlg::OnSingleFile)
END_MESSAGE_MAP()

CSourceSaveDlg::CSourceSaveDlg(CWnd* pParent)
    : CSourceSlotDlg(IDD, kFirstSlot, ActiveSourceSaveWnd, 480, 481, pParent)
{
}

void CSourceSaveDlg::DoDataExchange(CDataExchange* pDX)
{
    CSourceSlotDlg::DoDataExchange(pDX);
    DDX_Control(pDX, kSave, m_save);
    DDX_Control(pDX, kMultipleFiles, m_multipleFiles);
    DDX_Control(pDX, kSingleFile, m_singleFile);
}

const char* CSourceSaveDlg::Title() const { return LanguageFlag == 1 ? "音效保存" : "Source Save"; }

BOOL CSourceSaveDlg::OnInitDialog()
{
    CSourceSlotDlg::OnInitDialog();
    if (LanguageFlag == 1)
        m_save.SetBitmaps(483, 482, 484);
    else
        m_save.SetBitmaps(486, 485, 487);
    for (CBitButton* choice : {&m_multipleFiles, &m_singleFile})
        choice->SetBitmaps(575, 574, 576, 576, 576, 576);
    // Single file starts ticked. OnSave tests that box alone, and the two click handlers keep
    // exactly one of the pair ticked.
    m_multipleFiles.SetCheck(FALSE);
    m_singleFile.SetCheck(TRUE);
    UpdateSlotNames();
    return TRUE;
}

void CSourceSaveDlg::OnSlotClicked(UINT id) { RenameAndStore(static_cast<int>(id - kFirstSlot) + 1); }

void CSourceSaveDlg::OnMultipleFiles()
{
    // A click on the ticked box changes nothing, so the pair can never end up with neither ticked.
    if (m_multipleFiles.GetCheck()) return;
    m_multipleFiles.SetCheck(TRUE);
    m_singleFile.SetCheck(FALSE);
}

void CSourceSaveDlg::OnSingleFile()
{
    if (m_singleFile.GetCheck()) return;
    m_singleFile.SetCheck(TRUE);
    m_multipleFiles.SetCheck(FALSE);
}

void CSourceSaveDlg::OnSave()
{
    if (!m_view) return;
    if (m_singleFile.GetCheck()) {
        CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, "*.dsps|*.dsps||", this);
        if (dialog.DoModal() != IDOK) return;
        m_view->WritePresetFile(dialog.GetPathName() + ".dsps", dialog.GetFileTitle());
        return;
    }
    // The connection is checked before the file dialog opens, so the user is not asked for a name
    // when nothing can be read.
    if (!m_view->IsConnected()) {
        m_view->ReportConnectFailure();
        return;
    }
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, "*.dspa|*.dspa||", this);
    if (dialog.DoModal() != IDOK) return;
    AllMusicFilePath = dialog.GetPathName() + ".dspa";
    AllMusicFileTitle = dialog.GetFileTitle();
    QueuePresetReads();
}

void CSourceSaveDlg::QueuePresetReads()
{
    // Held until the function returns, so a thread that takes SendLock cannot see a half-filled
    // request queue.
    CSingleLock lock(&SendLock, TRUE);
    int count = 0;
    // Six slots of 12 output blocks give the 72 reads of kPresetReads. With every request built,
    // slot 3, block 4 gets progress index 2 * 12 + 4 = 28.
    for (int slot = 1; slot <= kSlots; ++slot)
        for (int c = 0; c < 12; ++c) {
            CSendData* f = BuildBlockRequest(slot, BlockType::Output, c, FALSE, TRUE);
            if (!f) continue;
            f->SetProgressFlag(1);
            f->SetProgressIndex(count);
            if (slot == kSlots && c == 11) f->SetReadEnd(1);
            m_view->Channel().AddFrame(f);
            ++count;
        }
    BulkTransferActive = 1;
    m_view->ShowProgress(kPresetReads, TRUE);
}
