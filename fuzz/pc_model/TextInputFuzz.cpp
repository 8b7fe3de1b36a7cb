// Feeds arbitrary bytes to the readers of outside text: an archive read as a run of texts and numbers
// (a preset file), the GBK decoder, and the name-field reader over fields of every width.

#include "Archive.h"
#include "TextCodec.h"
#include "ValueCodes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMemFile file(data, static_cast<UINT>(size));
    CArchive ar(&file, CArchive::load);
    try {
        for (;;) {
            CString text;
            ar >> text;
            WORD w;
            ar >> w;
        }
    } catch (CArchiveException&) {
    }

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = TextCodec::GbkToUtf8(bytes);
    TextCodec::GbkLength(utf8);

    // The field is copied into a buffer of exactly its size, so a read past it is caught.
    const int n = size ? data[0] % 40 : 0;
    std::vector<char> field(static_cast<std::size_t>(n));
    for (int i = 0; i < n && static_cast<std::size_t>(i + 1) < size; ++i)
        field[static_cast<std::size_t>(i)] = static_cast<char>(data[i + 1]);
    FixedFieldToString(field.data(), n);
    return 0;
}
