/*
 * Defines the application's shared globals and creates or releases its GDI objects as one set;
 * DialogBrush is only a borrowed copy of the handle dialogBrushObject owns.
 */
#include "AppGlobals.h"

#include "ControlGlobals.h"

CFont SharedFont14;
CFont SharedFont12;
CFont SharedFont16;
CFont SharedFont18;
// Owns the brush behind the controls' shared DialogBrush handle.
static CBrush dialogBrushObject;

int SystemLcid = 0;
std::int64_t PerfFrequency = 0;
int CurrentBlockType = 3;
int CurrentChannel = 0;
int DelayUnit = 0;
const CString WindowTitle = "VORN-TARSAPRO";

CTarselView* MainView = nullptr;
CKTVCommand* ReplyParser = nullptr;
CDisplayDlg* BusyPopup = nullptr;
CMyProgressCtrl* BusyProgress = nullptr;

void CreateSharedGdiObjects()
{
    // Releasing first lets a repeated call start from empty objects instead of creating over
    // handles still attached.
    DeleteSharedGdiObjects();
    for (auto [font, height] : {std::pair<CFont*, int>{&SharedFont14, 14}, {&SharedFont12, 12}, {&SharedFont16, 16},
                                {&SharedFont18, 18}})
        font->CreateFont(height, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 32, "Arial");
    // A COLORREF is laid out 0xBBGGRR, so this is red 227, green 228, blue 238.
    dialogBrushObject.CreateSolidBrush(0xEEE4E3);
    DialogBrush = static_cast<HBRUSH>(dialogBrushObject.m_hObject);
}

void DeleteSharedGdiObjects()
{
    for (CGdiObject* object : {static_cast<CGdiObject*>(&SharedFont14), static_cast<CGdiObject*>(&SharedFont12),
                               static_cast<CGdiObject*>(&SharedFont16), static_cast<CGdiObject*>(&SharedFont18),
                               static_cast<CGdiObject*>(&dialogBrushObject)})
        object->DeleteObject();
    // The copied handle is dead once its brush is deleted, so it is cleared here too.
    DialogBrush = nullptr;
}
