// The toolkit's own file dialog on a Chinese desktop: its labels and buttons are Chinese, whatever
// language the program itself shows. A program of its own, so the desktop's language is set before
// the application starts.
#include "afx/CommonDialogs.h"
#include "dialogs/MessageBox.h"
#include "dialogs/ModalDrivers.h"
#include "SpyWindow.h"
#include "UiTestEnv.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

bool HasChinese(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
    return false;
}

TEST(ToolkitLanguageTest, TheFileDialogSpeaksTheDesktopsLanguage)
{
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    qputenv("LANG", "zh_CN.UTF-8");
    ui::test::UiTestEnv env;
    ui::test::SpyWindow owner{nullptr, {50, 50, 450, 350}, WS_OVERLAPPEDWINDOW | WS_VISIBLE};
    ui::SetUiLanguage(res::Language::English);  // the program's own texts in English

    QStringList texts;
    env.whenIdle([&] {
        QFileDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
        ASSERT_NE(dialog, nullptr);
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            auto* label = dialog->findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr) << name;
            texts << label->text();
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        for (QAbstractButton* b : buttons->buttons()) texts << b->text();
        QMetaObject::invokeMethod(dialog, "reject");
    });
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, "Presets|*.dsps||",
                     CWnd::FromHandle(owner));
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    ASSERT_EQ(texts.size(), 5) << texts.join(" | ").toStdString();
    for (const QString& text : texts) EXPECT_TRUE(HasChinese(text)) << text.toStdString();
    ui::SetUiLanguage(res::Language::Chinese);
}

}  // namespace
