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
    CString name;
    int on, polarity, gain, delay, threshold, valueC, valueD, valueE;
    ar >> name >> on >> polarity >> gain >> delay >> threshold >> valueC >> valueD >> valueE;
    eq_.Serialize(ar); // all or nothing; throws before anything below is applied
    name_ = name;
    on_ = on;
    polarity_ = polarity;
    gain_ = gain;
    gainOff_ = gain == 0;
    delay_ = delay;
    threshold_ = threshold;
    valueC_ = valueC;
    valueD_ = valueD;
    valueE_ = valueE;
}
