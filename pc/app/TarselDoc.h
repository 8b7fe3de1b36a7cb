// The editor document: the class library's document around the parameter model and its files.
// The standard open and save go through Serialize, which neither reads nor writes anything: the
// preset and device files have commands of their own on the view.
#pragma once

#include "afx/Document.h"

#include "TarselDocModel.h"

class CTarselDoc : public CDocument, public CTarselDocModel {
    DECLARE_DYNCREATE(CTarselDoc)
public:
    CTarselDoc() = default;
    ~CTarselDoc() override = default;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;

protected:
    DECLARE_MESSAGE_MAP()
};
