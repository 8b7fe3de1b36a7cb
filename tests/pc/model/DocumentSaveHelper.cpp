// Saves a fresh document's working preset ("preset") or whole device ("device") as the file named
// on the command line, through the document's own save. Exit status 0 when saved, 1 when not. The
// save tests run it as another user (setpriv) to see what that user's save does to real files.
#include "ParameterImage.h"
#include "TarselDocModel.h"

#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    InitData();
    CTarselDocModel doc;
    const bool saved = std::string(argv[1]) == "device" ? doc.SaveDeviceFile(argv[2]) : doc.SavePresetFile(argv[2]);
    return saved ? 0 : 1;
}
