// The main view's texts in the current language: the form's pictures that carry words, the lists'
// entries and the speaker-type captions. A switch reuses every window the form has; it creates none.
#include "TarselView.h"

#include "AppGlobals.h"

#include "dialogs/MessageBox.h"

#include "Lock.h"
#include "ParameterImage.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The lower bound is applied first and the upper one last, so the upper bound wins if the two ever
// cross. Clamp(9, 0, 6) gives 6 and Clamp(-1, 0, 6) gives 0.
int Clamp(int value, int lower, int upper) { return std::min(std::max(value, lower), upper); }

// Replaces a list's entries. The entries are a parameter, so they live for the whole call (a list
// chosen by a conditional inside a range-for would end with the condition's full-expression).
void Fill(CComBoxBtn& list, std::initializer_list<const char*> entries)
{
    // Emptying the list also drops its selection, so whoever calls Fill has to select an entry
    // again afterwards.
    list.ResetContent();
    for (const char* entry : entries) list.AddString(entry);
}

// Refills a list with the entries of the language, keeping its selection.
void Refill(CComBoxBtn& list, std::initializer_list<const char*> entries)
{
    // The index must be read before Fill empties the list. The selection is kept by position and
    // not by text, so both languages have to list their entries in the same order: index 1 is
    // "贝塞尔" in one and "Bessel" in the other. A negative index means nothing was selected, and the
    // list then stays that way.
    const int selected = list.GetCurSel();
    Fill(list, entries);
    if (selected >= 0) list.SetCurSel(selected);
}

}  // namespace

// Brings the form into line with LanguageFlag. The lists must be refilled before the block below
// selects the sources, because ApplyLanguageLists leaves both source lists without a selection.
void CTarselView::ApplyLanguage()
{
    LanguageMirror = LanguageFlag;
    // Any flag value other than 1 means English. The skins and lists use the same test, so an
    // unexpected value cannot mix the two languages.
    ui::SetUiLanguage(LanguageFlag == 1 ? res::Language::Chinese : res::Language::English);
    ApplyLanguageSkins();
    ApplyLanguageLists();
    ShowRoleNames();
    ShowPositionLabel(SelectedListeningPosition());
    {
        // The link worker writes these records as replies arrive.
        CSingleLock lock(&ModelLock, TRUE);
        // The record's value serves directly as a list index, so it is clamped first: a number
        // past the end selects the last source instead of none. Only the display is limited; the
        // record keeps its value.
        m_inputSource.SetCurSel(Clamp(SystemBlock[kSysInputSource], 0, kInputSources - 1));
        m_auxSource.SetCurSel(Clamp(AuxSettingsBlock[kAuxSecondSource], 0, kAuxSources - 1));
        // The level is shown within 0 to 100, so a record holding 130 appears as 100.
        m_auxValueSpin.SetPos(Clamp(AuxSettingsBlock[kAuxNoiseLevel], 0, 100));
    }
    m_outputPanel.SetLanguageTexts();
    Invalidate();
}

// Language alone does not settle every picture. The connect button also depends on DataSynced and
// m_toolButtons[4] on dataUnlocked_, so each has four possible sets, and a new picture for either
// must be added to both branches.
void CTarselView::ApplyLanguageSkins()
{
    const bool chinese = LanguageFlag == 1;
    if (chinese) {
        m_eqModeButton.SetBitmaps(3318, 3319, 3319, 3316, 3317, 3317);
        m_eqButton2228.SetBitmaps(3302, 3303, 3303, 3302, 3303, 3303);
        m_bypassAllButton.SetBitmaps(430, 429, 429, 422, 421, 421);
        m_eqButton2299.SetBitmaps(8812, 8813, 8813, 8810, 8811, 8811);
        m_eqResetButton.SetBitmaps(390, 389, 389);
        m_toolButtons[2].SetBitmaps(694, 695, 695);  // 3417
        m_toolButtons[1].SetBitmaps(783, 781, 781);  // 3416
        m_editDelayButton.SetBitmaps(3352, 3353, 3353, 3352, 3353, 3353);
        // Channels 7..12 keep the pictures they have.
        for (int i = 0; i < 6; ++i)
            m_channelButtons[i].SetBitmaps(423 + i, 423 + i, 423 + i, 403 + i, 413 + i, 413 + i);
        for (CBitButton& phase : m_phaseButtons) phase.SetBitmaps(886, 885, 885);
        for (CXPButton& polarity : m_polarity) polarity.SetBitmaps(3324, 3327, 3327, 3326, 3325, 3325);
        for (CXPButton& mute : m_muteRow) mute.SetBitmaps(891, 889, 889, 893, 895, 895);
        m_firButton.SetBitmaps(990, 990, 990, 990, 989, 989);
        // The sync state is read again here so that a language switch keeps the button's meaning:
        // synced data starts from picture 8741, unsynced data from 8751.
        if (DataSynced.load() != 0) m_connect.SetBitmaps(8741, 8750, 8750, 0, 0, 0);
        else m_connect.SetBitmaps(8751, 8740, 8740, 0, 0, 0);
        m_linkButtons[0].SetBitmaps(755, 698, 698, 699, 698, 698);  // 2247
        m_toolButtons[3].SetBitmaps(696, 697, 697);  // 3418
        m_toolButtons[0].SetBitmaps(692, 693, 693);  // 3415
        m_popupButton.SetBitmaps(451, 443, 443);
        // The lock state picks the set, 780 when the data is unlocked and 970 when it is locked,
        // so switching language does not hide a lock.
        if (dataUnlocked_) m_toolButtons[4].SetBitmaps(780, 778, 778);  // 3419
        else m_toolButtons[4].SetBitmaps(970, 969, 969);
    } else {
        m_eqModeButton.SetBitmaps(3312, 3313, 3313, 3310, 3311, 3311);
        m_eqButton2228.SetBitmaps(3300, 3301, 3301, 3300, 3301, 3301);
        m_bypassAllButton.SetBitmaps(549, 550, 550, 551, 552, 552);
        m_eqButton2299.SetBitmaps(8822, 8823, 8823, 8820, 8821, 8821);
        m_eqResetButton.SetBitmaps(553, 554, 554);
        m_toolButtons[2].SetBitmaps(771, 766, 766);
        m_toolButtons[1].SetBitmaps(784, 782, 782);
        m_editDelayButton.SetBitmaps(3350, 3351, 3351, 3350, 3351, 3351);
        // Picture numbers run in step with the channel index: i = 2 uses 658, 642 and 617. The
        // runs from 640 and 656 stay apart for up to 16 channels; beyond that they would overlap.
        for (int i = 0; i < kChannels; ++i)
            m_channelButtons[i].SetBitmaps(656 + i, 656 + i, 656 + i, 640 + i, 615 + i, 615 + i);
        for (CBitButton& phase : m_phaseButtons) phase.SetBitmaps(888, 887, 887);
        for (CXPButton& polarity : m_polarity) polarity.SetBitmaps(3320, 3323, 3323, 3322, 3321, 3321);
        for (CXPButton& mute : m_muteRow) mute.SetBitmaps(892, 890, 890, 894, 896, 896);
        // The FIR designer's button has one picture set for both languages.
        if (DataSynced.load() != 0) m_connect.SetBitmaps(8743, 8752, 8752, 0, 0, 0);
        else m_connect.SetBitmaps(8753, 8742, 8742, 0, 0, 0);
        m_linkButtons[0].SetBitmaps(764, 765, 765, 763, 765, 765);
        m_toolButtons[3].SetBitmaps(767, 768, 768);
        m_toolButtons[0].SetBitmaps(775, 774, 774);
        m_popupButton.SetBitmaps(777, 776, 776);
        if (dataUnlocked_) m_toolButtons[4].SetBitmaps(961, 960, 960);
        else m_toolButtons[4].SetBitmaps(972, 971, 971);
    }
}

// The lists regain their selections in three ways: the crossover lists keep their own through
// Refill, the delay unit comes from DelayUnit, and the two source lists are left for ApplyLanguage
// to set from the device records.
void CTarselView::ApplyLanguageLists()
{
    const bool chinese = LanguageFlag == 1;
    if (chinese) {
        Refill(m_crossoverLists[0], {"宁克", "贝塞尔", "巴特沃斯"});
        Refill(m_crossoverLists[2], {"宁克", "贝塞尔", "巴特沃斯"});
        // Index k stands for (k + 1) * 6 dB/Oct up to k = 7, and index 8 is off; index 3, for
        // example, is 24dB/Oct. The English list must keep this order.
        Refill(m_crossoverLists[3], {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct",
                                     "42dB/Oct", "48dB/Oct", "关闭"});
    } else {
        Refill(m_crossoverLists[0], {"Link_Ril", "Bessel", "Butter_W"});
        Refill(m_crossoverLists[2], {"Link_Ril", "Bessel", "Butter_W"});
        Refill(m_crossoverLists[3], {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct",
                                     "42dB/Oct", "48dB/Oct", "OFF"});
    }

    if (chinese) Fill(m_delayUnitList, {"毫秒", "厘米"});
    else Fill(m_delayUnitList, {"Ms", "Cm"});
    // DelayUnit is itself the index, 0 for milliseconds and 1 for centimetres, so the old
    // selection need not be saved before the refill.
    m_delayUnitList.SetCurSel(DelayUnit);

    if (chinese) {
        // The drop lists made at set-up are kept (CreateDropList keeps its window when called again).
        m_inputSource.SetBitmaps(240, 241);
        m_inputSource.CreateDropList(this, 3965);
        m_auxSource.SetBitmaps(240, 241);
        m_auxSource.CreateDropList(this, 3967);
        // ApplyLanguage selects by the number in the record, so an entry's position is its meaning
        // and must match the English list. The two source lists number their entries differently:
        // 5 is the player here but USB Audio in the auxiliary list.
        Fill(m_inputSource, {"高电平", "低电平", "蓝牙", "光纤", "同轴", "播放器", "USB Audio"});
        Fill(m_auxSource, {"高电平", "低电平", "蓝牙", "数字", "播放器", "USB Audio", "关闭"});
    } else {
        Fill(m_inputSource, {"High level", "RCA", "Bluetooth", "Optical", "Coaxial", "Player", "USB Audio"});
        Fill(m_auxSource, {"High level", "RCA", "Bluetooth", "Digit", "Player", "USB Audio", "OFF"});
    }
    m_inputSource.SetHoverFocus(TRUE);
    m_auxSource.SetHoverFocus(TRUE);
}
