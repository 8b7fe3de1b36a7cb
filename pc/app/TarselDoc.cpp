/*
 * Lets the document template create documents, with CDocument doing the set-up.
 */
#include "TarselDoc.h"

IMPLEMENT_DYNCREATE(CTarselDoc, CDocument)

BEGIN_MESSAGE_MAP(CTarselDoc, CDocument)
END_MESSAGE_MAP()

BOOL CTarselDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void CTarselDoc::Serialize(CArchive&) {}
