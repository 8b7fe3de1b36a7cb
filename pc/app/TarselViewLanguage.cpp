// The main view's texts in the current language: the form's pictures that carry words, the lists'
// entries and the speaker-type captions. A switch reuses every window the form has; it creates none.
#include "TarselView.h"

#include "dialogs/MessageBox.h"

#include "ParameterImage.h"

void CTarselView::ApplyLanguage()
{
    LanguageMirror = LanguageFlag;
    ui::SetUiLanguage(LanguageFlag == 1 ? res::Language::Chinese : res::Language::English);
    ApplyLanguageSkins();
    ApplyLanguageLists();
    Invalidate(FALSE);
}

void CTarselView::ApplyLanguageSkins() {}

void CTarselView::ApplyLanguageLists() {}
