/*
 * Moves the microphone block's values between its members, the parameter image and an archive.
 * PushMain writes level and flag into the image before it asks for the frame slot, and LoadOwnMain
 * reads the same two bytes back. Serialize exchanges the members with the archive in one fixed
 * field order.
 */
#include "MIC_InData.h"

#include "Archive.h"
#include "FrameBuilder.h"

CMIC_InData::CMIC_InData() : CInputBlock(BlockType::Mic, TRUE, 40) {}

void CMIC_InData::SetName(const CString& name)
{
    // At most 8 GBK bytes; a character cut in half at the end is dropped.
    name_ = CString::FromGbk(name.ToGbk().substr(0, kInNameBytes));
    stamps_[kStampName] = DataSynced.load();
}

CSendData* CMIC_InData::PushMain(BOOL send)
{
    // When ImageBytes gives null the copy is skipped, but the slot is still asked for.
    if (BYTE* bytes = ImageBytes()) {
        bytes[kInLevel] = static_cast<BYTE>(level_);
        bytes[kInFlag] = static_cast<BYTE>(flag_);
        WriteCommonMain(bytes);
    }
    return Slot(send, kMainSlot);
}

void CMIC_InData::LoadOwnMain(const BYTE* bytes)
{
    level_ = bytes[kInLevel];
    flag_ = bytes[kInFlag];
}

CString CMIC_InData::FormatLevel() const
{
    if (level_ == 0)
        return LanguageFlag == 1 ? " 关 " : " OFF ";
    return FormatString(LanguageFlag == 1 ? " %d级" : " %dLevel", level_);
}

void CMIC_InData::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << name_ << level_ << on_ << polarity_ << flag_ << gain_ << delay_ << threshold_
           << static_cast<WORD>(valueC_) << valueD_ << valueE_ << allBypassed_;
        eq_.Serialize(ar);
        return;
    }
    CString name;
    int level, flag, allBypassed;
    ArchivedValues v;
    WORD valueC;
    // Order and width must match the store above: value C takes two bytes, so reading it as an int
    // would shift every later field. The locals keep the old state whole if the archive throws
    // midway.
    ar >> name >> level >> v.on >> v.polarity >> flag >> v.gain >> v.delay >> v.threshold >> valueC >> v.valueD
        >> v.valueE >> allBypassed;
    v.valueC = valueC;
    eq_.Serialize(ar); // all or nothing; throws before anything below is applied
    name_ = CString::FromGbk(name.ToGbk().substr(0, kInNameBytes));
    level_ = level;
    flag_ = flag;
    ApplyArchived(v);
    allBypassed_ = allBypassed;
}
