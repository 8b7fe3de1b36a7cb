/*
 * Carries the music input's shared values to the image and to an archive. PushMain refreshes the
 * image before it asks for the frame slot, and Serialize uses one fixed field order for both
 * directions.
 */
#include "Music_InData.h"

#include "Archive.h"
#include "FrameBuilder.h"

CMusic_InData::CMusic_InData() : CInputBlock(BlockType::Music, FALSE, 60) {}

void CMusic_InData::SetName(const CString& name)
{
    name_ = name;
    stamps_[kStampName] = DataSynced.load();
}

CSendData* CMusic_InData::PushMain(BOOL send)
{
    if (BYTE* bytes = ImageBytes())
        WriteCommonMain(bytes);
    return Slot(send, kMainSlot);
}

void CMusic_InData::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << name_ << on_ << polarity_ << gain_ << delay_ << threshold_ << valueC_ << valueD_ << valueE_;
        eq_.Serialize(ar);
        return;
    }
    // Locals take the fields first, so an archive that throws midway leaves the old name and
    // values in place.
    CString name;
    ArchivedValues v;
    ar >> name >> v.on >> v.polarity >> v.gain >> v.delay >> v.threshold >> v.valueC >> v.valueD >> v.valueE;
    eq_.Serialize(ar); // all or nothing; throws before anything below is applied
    name_ = name;
    ApplyArchived(v);
}
