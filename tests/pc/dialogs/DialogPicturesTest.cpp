// Every window drawn on a background picture, opened from the main view as the user opens it: its
// client area is the whole picture (the noise window shows the part of it its size is given), in
// both languages, with a screenshot of each, and the custom-source picture names each tick box
// level with it; the captions that vary, the role names on the view's role buttons, the slot names
// of the sound-effect dialogs and the entries picked from lists, fit their buttons as drawn.
#include "SoungPhase.h"
#include "SourceChangeDlg.h"
#include "SourceLoadDlg.h"

#include "ValueCodes.h"

#include "BlockWindowTestKit.h"
#include "ViewMessages.h"

#include "Resources.h"

#include <QImage>
#include <QString>

#include <string>
#include <utility>
#include <vector>

namespace blocktest {
namespace {

enum class Reach {
    Popup,       // an item of the main popup (button 2065)
    EffectMenu,  // an item of the sound-effect popup (button 3415)
    Button,      // a button of the view
    Command,     // a command no control of the view carries
};

struct PictureCase {
    const char* name;
    Reach reach;
    UINT chinese, english;  // the command, or the button (the same in both languages)
    UINT picture;           // the Chinese background picture, whose size the window takes
    int lessX, lessY;       // how much narrower and lower than the picture the window is given
    bool modal;
};

const PictureCase kCases[] = {
    {"About", Reach::Popup, 32776, 32776, 529, 0, 0, true},
    {"CustomSource", Reach::Popup, 32868, 32869, 983, 0, 0, true},
    {"SourceVolume", Reach::Popup, 32864, 32865, 979, 0, 0, true},
    {"FirmwareUpdate", Reach::Popup, 32777, 32777, 488, 0, 0, true},
    {"SourceLoad", Reach::EffectMenu, 32771, 32826, 457, 0, 0, true},
    {"SourceSave", Reach::EffectMenu, 32772, 32827, 480, 0, 0, true},
    {"Password", Reach::Button, 3419, 3419, 950, 0, 0, true},
    {"ChannelTypeReset", Reach::Button, 3417, 3417, 933, 0, 0, true},
    {"PairLink", Reach::Button, 2247, 2247, 557, 0, 0, true},
    {"ChannelLinkChoice", Reach::Command, 5715, 5715, 925, 0, 0, true},
    {"SelectModel", Reach::Command, 32775, 32775, 555, 0, 0, true},
    {"Phase", Reach::Button, 1944, 1944, 875, 0, 0, false},
    {"Delay", Reach::Button, 3416, 3416, 841, 0, 0, false},
    {"Mix", Reach::Button, 3418, 3418, 737, 0, 0, false},
    {"Fir", Reach::Button, 5714, 5714, 839, 0, 0, false},
    {"Noise", Reach::Command, 32859, 32860, 836, 100, 50, false},
    {"Genre", Reach::Command, 8805, 8805, 401, 0, 0, false},
};

class DialogPicturesTest : public BlockWindowTest {
protected:
    void TearDown() override
    {
        LanguageFlag = 1;
        BlockWindowTest::TearDown();
    }
    void Open(const PictureCase& c, UINT id)
    {
        switch (c.reach) {
        case Reach::Popup: ClickPopup(2065, id); break;
        case Reach::EffectMenu: ClickPopup(3415, id); break;
        case Reach::Button: ClickControl(*View(), id); break;
        case Reach::Command: View()->SendMessage(WM_COMMAND, id, 0); break;
        }
        env.pump();
    }
    // The window's client size against its picture's, and its screenshot.
    void Check(const PictureCase& c, CWnd& w, const char* language)
    {
        const res::Picture* picture = res::FindBitmap(c.picture);
        ASSERT_NE(picture, nullptr);
        CRect client;
        w.GetClientRect(&client);
        EXPECT_EQ(client.Size(), CSize(picture->width - c.lessX, picture->height - c.lessY));
        env.snapshot(w.m_hWnd).save(
            QString::fromStdString(SnapshotPath(std::string("Picture-") + c.name + "-" + language)));
        if (c.picture == 983) CheckSourceNamesBesideTheirBoxes(w);
    }
    // The custom-source picture names the sources right of the seven tick boxes (2856..2862): the
    // rows of light text pixels there fall into seven names, each centred on its own box.
    void CheckSourceNamesBesideTheirBoxes(CWnd& w)
    {
        CRect boxes[7];
        for (int b = 0; b < 7; ++b) {
            CWnd* box = w.GetDlgItem(2856 + b);
            ASSERT_NE(box, nullptr);
            box->GetWindowRect(&boxes[b]);
            w.ScreenToClient(&boxes[b]);
        }
        CRect client;
        w.GetClientRect(&client);
        std::vector<std::pair<int, int>> names;  // first and last row of each run of text rows
        bool inName = false;
        for (int y = boxes[0].top - 4; y < client.bottom; ++y) {
            bool ink = false;
            for (int x = boxes[0].right + 4; x < client.right && !ink; ++x)
                ink = qGray(env.pixel(w.m_hWnd, {x, y})) > 0x70;
            if (ink && !inName) names.emplace_back(y, y);
            if (ink) names.back().second = y;
            inName = ink;
        }
        ASSERT_EQ(names.size(), 7u) << "one name per box";
        for (int b = 0; b < 7; ++b) {
            // Rounding, and a descender ("Optical", "Player") lowering a name's middle by a pixel.
            const double name = (names[b].first + names[b].second) / 2.0;
            const double box = (boxes[b].top + boxes[b].bottom - 1) / 2.0;
            EXPECT_NEAR(name, box, 2.5) << "the name beside box " << b;
        }
    }
};

class DialogPicturesInLanguage : public DialogPicturesTest, public ::testing::WithParamInterface<int> {};

TEST_P(DialogPicturesInLanguage, EveryPictureWindowShowsItsWholePicture)
{
    {
        const int language = GetParam();
        LanguageFlag = language;
        View()->ApplyLanguage();
        env.pump();
        const char* lang = language ? "zh" : "en";
        for (const PictureCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " " + lang);
            const UINT id = language ? c.chinese : c.english;
            if (c.modal) {
                bool seen = false;
                env.whenIdle([&] {
                    CWnd* dlg = CWnd::FromHandle(::GetActiveWindow());
                    ASSERT_NE(dlg, nullptr);
                    ASSERT_NE(dlg, Main());
                    seen = true;
                    Check(c, *dlg, lang);
                    env.requestClose(dlg->m_hWnd);
                });
                Open(c, id);
                EXPECT_TRUE(seen) << "the dialog ran";
            } else {
                Open(c, id);
                CWnd* w = nullptr;
                for (UINT notice : {WM_PHASE_WINDOW_CLOSED, WM_DELAY_WINDOW_CLOSED, WM_LIMITER_WINDOW_CLOSED,
                                    WM_FIR_WINDOW_CLOSED, WM_NOISE_WINDOW_CLOSED})
                    if (!w) w = View()->ModelessWindow(notice);
                if (!w) w = View()->SourceWindow;
                ASSERT_NE(w, nullptr);
                Check(c, *w, lang);
                for (UINT notice : {WM_PHASE_WINDOW_CLOSED, WM_DELAY_WINDOW_CLOSED, WM_LIMITER_WINDOW_CLOSED,
                                    WM_FIR_WINDOW_CLOSED, WM_NOISE_WINDOW_CLOSED, WM_SOURCE_WINDOW_CLOSED})
                    View()->SendMessage(notice, 0, 0);
                env.pump();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogPicturesInLanguage, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "Chinese" : "English"; });

// Whether a button drawn with a caption shows its bare picture in columns [from, to): the caption
// left them alone.
bool ColumnsUntouched(const QImage& shown, const QImage& picture, int from, int to)
{
    if (shown.size() != picture.size()) return false;
    for (int x = from; x < to; ++x)
        for (int y = 0; y < shown.height(); ++y)
            if ((shown.pixel(x, y) & 0xFFFFFF) != (picture.pixel(x, y) & 0xFFFFFF)) return false;
    return true;
}

TEST_F(DialogPicturesTest, RoleNamesOfBothLanguagesFitLeftOfTheListArrow)
{
    CBitButton& role = View()->m_roleButtons[0];
    const QImage picture = testsupport::SkinPicture(240);
    // The arrow is drawn in the picture's last 10 columns; a caption leaves one more column clear.
    const int arrow = picture.width() - 11;
    for (const char* const* table : {kRoleNameTableEn, kRoleNameTableCn})
        for (int code = 0; code < 27; ++code) {
            role.SetWindowText(table[code]);
            role.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            env.pump();
            const QImage shown = env.snapshot(role.m_hWnd);
            EXPECT_TRUE(ColumnsUntouched(shown, picture, arrow, picture.width())) << table[code] << " reaches the arrow";
            EXPECT_TRUE(ColumnsUntouched(shown, picture, 0, 1)) << table[code] << " is cut at the left";
            if (code == 8 || code == 22)
                shown.save(QString::fromStdString(SnapshotPath(std::string("RoleButton-") + table[code])));
        }
    // The tool buttons beside them carry their captions in their pictures, shrunk to fit.
    LanguageFlag = 0;
    View()->ApplyLanguage();
    env.pump();
    env.snapshot(View()->m_hWnd).save(QString::fromStdString(SnapshotPath("MainView-roles-en")));
}

TEST_F(DialogPicturesTest, SlotNamesOfFifteenCharactersFitTheirButtons)
{
    // Default captions, and the longest names a slot keeps (15 bytes: 7 Chinese characters and a letter).
    const char* const names[] = {"Source1", "音效6", "Concert Hall 15", "BoardPreset-One",
                                 "音效预设第一组A", "WWWWWWWWWWWWWWW"};
    const QImage picture = testsupport::SkinPicture(463);
    bool ran = false;
    env.whenIdle([&] {
        auto* dlg = dynamic_cast<CSourceLoadDlg*>(CWnd::FromHandle(::GetActiveWindow()));
        ASSERT_NE(dlg, nullptr);
        ran = true;
        CBitButton& slot = dlg->m_slots[0];
        for (const char* name : names) {
            slot.SetWindowText(name);
            slot.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            const QImage shown = env.snapshot(slot.m_hWnd);
            EXPECT_TRUE(ColumnsUntouched(shown, picture, 0, 2)) << name << " is cut at the left";
            EXPECT_TRUE(ColumnsUntouched(shown, picture, picture.width() - 2, picture.width()))
                << name << " is cut at the right";
        }
        slot.SetWindowText("Concert Hall 15");
        dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        env.snapshot(dlg->m_hWnd).save(QString::fromStdString(SnapshotPath("SourceLoad-long-name")));
        env.requestClose(dlg->m_hWnd);
    });
    ClickPopup(3415, 32771);
    EXPECT_TRUE(ran);
}

TEST_F(DialogPicturesTest, EntriesPickedFromAListStayLeftOfItsArrow)
{
    LanguageFlag = 0;
    View()->ApplyLanguage();
    env.pump();
    ClickControl(*View(), 1944);
    ASSERT_NE(View()->PhaseWindow, nullptr);
    const QImage normal = testsupport::SkinPicture(240), hover = testsupport::SkinPicture(241);
    struct Case {
        CComBoxBtn* list;
        int entry;
        const char* caption;
    };
    for (const Case& c : {Case{&View()->m_inputSource, 6, "USB Audio"}, Case{&View()->PhaseWindow->m_type, 2, "2nd Order"}}) {
        SCOPED_TRACE(c.caption);
        Pick(*c.list, c.entry);
        EXPECT_EQ(Text(*c.list), c.caption);
        c.list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        env.pump();
        const QImage shown = env.snapshot(c.list->m_hWnd);
        // Under the pointer or not, the list shows one of its two pictures around the caption.
        const QImage& picture = ColumnsUntouched(shown, normal, 0, 1) ? normal : hover;
        // The arrow: the leftmost light pixel of the picture's right half.
        int arrow = picture.width();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = picture.width() / 2; x < arrow; ++x)
                if (qGray(picture.pixel(x, y)) >= 0xC0) arrow = x;
        ASSERT_LT(arrow, picture.width());
        EXPECT_TRUE(ColumnsUntouched(shown, picture, 0, 2)) << "cut at the left";
        // A gap of 3 columns at least between the caption and the arrow.
        EXPECT_TRUE(ColumnsUntouched(shown, picture, arrow - 3, picture.width())) << "runs into the arrow at " << arrow;
        EXPECT_FALSE(ColumnsUntouched(shown, picture, 2, arrow - 3)) << "no caption drawn";
        shown.save(QString::fromStdString(SnapshotPath(std::string("ListCaption-") + c.caption)));
    }
    View()->SendMessage(WM_PHASE_WINDOW_CLOSED, 0, 0);
    env.pump();
}

}  // namespace
}  // namespace blocktest
