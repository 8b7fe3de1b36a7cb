#include "FileNames.h"

#include <QTextCodec>

namespace mirrun {

namespace {

constexpr char16_t kRawBase = 0xDC00; // a kept byte b (0x80..0xFF) is U+DC00 + b

bool isRawUnit(char16_t u)
{
    return u >= kRawBase + 0x80 && u <= kRawBase + 0xFF;
}

// The length of the valid UTF-8 sequence at bytes[at], 0 when there is none (a stray or truncated
// sequence, an overlong form, a surrogate, a code point above U+10FFFF).
int validSequence(const QByteArray& bytes, int at, char32_t& point)
{
    const auto byte = [&](int i) { return quint8(bytes.at(i)); };
    const quint8 lead = byte(at);
    int length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, point = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, point = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, point = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byte(at + i) & 0x3F);
    }
    if (point < min || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
        return 0;
    return length;
}

QString decodeKeepingBytes(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (int at = 0; at < bytes.size();) {
        char32_t point = 0;
        const int length = validSequence(bytes, at, point);
        if (length == 0) {
            text.append(QChar(char16_t(kRawBase + quint8(bytes.at(at)))));
            ++at;
            continue;
        }
        if (point >= 0x10000) {
            text.append(QChar::highSurrogate(point));
            text.append(QChar::lowSurrogate(point));
        } else {
            text.append(QChar(char16_t(point)));
        }
        at += length;
    }
    return text;
}

// UTF-8 that keeps the bytes of file names; registered by name on construction, as Qt's codecs are.
class FileNameCodec final : public QTextCodec {
public:
    QByteArray name() const override { return QByteArrayLiteral("UTF-8 file names"); }
    int mibEnum() const override { return -1106; } // private: not to be found as an IANA codec

protected:
    QString convertToUnicode(const char* in, int length, ConverterState*) const override
    {
        return decodeFileName(QByteArray::fromRawData(in, length));
    }
    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState*) const override
    {
        return encodeFileName(QString::fromRawData(in, length));
    }
};

} // namespace

QString decodeFileName(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // The usual decoding is exact unless it had to replace something.
    if (!text.contains(QChar::ReplacementCharacter))
        return text;
    return decodeKeepingBytes(bytes);
}

bool hasRawBytes(const QString& name)
{
    for (int i = 0; i < name.size(); ++i) {
        if (isRawUnit(name.at(i).unicode()) && !(i > 0 && name.at(i - 1).isHighSurrogate()))
            return true;
    }
    return false;
}

QByteArray encodeFileName(const QString& name)
{
    if (!hasRawBytes(name))
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    int from = 0;
    for (int i = 0; i < name.size(); ++i) {
        const char16_t u = name.at(i).unicode();
        // A low surrogate after a high one is half of a pair, not a kept byte.
        if (!isRawUnit(u) || (i > 0 && name.at(i - 1).isHighSurrogate()))
            continue;
        bytes.append(name.mid(from, i - from).toUtf8());
        bytes.append(char(u - kRawBase));
        from = i + 1;
    }
    bytes.append(name.mid(from).toUtf8());
    return bytes;
}

QString shownName(const QString& name)
{
    return hasRawBytes(name) ? QString::fromUtf8(encodeFileName(name)) : name;
}

void useFileNameCodecForLocale()
{
    static FileNameCodec* codec = new FileNameCodec; // Qt keeps its codecs for the life of the process
    QTextCodec::setCodecForLocale(codec);
}

} // namespace mirrun
